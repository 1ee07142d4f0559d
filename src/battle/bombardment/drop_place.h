#pragma once

#include "battle/battle_links.h"
#include "platform/audio/audio.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

#include <cstdint>
#include <vector>

namespace platform {
class Collider;
class ParticleEffect;
} // namespace platform

class ZombieHuman;

/// A bomb's mark on the ground: it looks for a spot free of obstacles, drops a bomb from above and, when
/// the bomb comes down in it, blows up with a blast that grows for a few frames and hurts every zombie it
/// reaches by its distance. A return to the idle world removes it with its bomb.
class DropPlace : public platform::Component, public ClearedOnResetLink {
public:
	void start() override;
	void update() override;
	void onDestroy() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Starts the spot search.
	void ReadyToCheck();

	/// Damage of a blast at `distance` from its centre to a zombie of `maxHealth`: the whole part of
	/// maxHealth / distance x 4. A distance of (nearly) 0 kills; the result never goes below 0 or past
	/// the largest 32-bit value, so a hit never heals.
	static float BlastDamage(float maxHealth, float distance);

	/// Obstacles inside the mark, counted at each search frame.
	std::int32_t countEntries = 0;
	/// The falling bomb (tag "Cage").
	platform::Ref<platform::GameObject> bombTemplate;
	/// Frames the blast grows.
	std::int32_t bangSize = 5;
	std::int32_t bombStartHeight = 50;
	platform::AudioClip explosionSound;
	/// The visible target mark on the ground.
	platform::Ref<platform::GameObject> spriteObject;
	/// The mark's volume, later the blast; found on the object when unset.
	platform::Ref<platform::Collider> sphereCollider;
	/// Found among the children when unset.
	platform::Ref<platform::ParticleEffect> bangFx;
	/// Seconds the mark may look for a free spot.
	float tryTime = 5.0f;
	/// Seconds before the search starts.
	float checkDelay = 0.5f;
	/// The push that starts the bomb's fall, and the bomb's mass when it has no body.
	float dropForce = 5000.0f;
	/// Downward acceleration of the falling bomb.
	float gravity = 9.81f;
	/// A bomb that has not come down by then is removed with its mark.
	float bombTimeout = 5.0f;
	/// The mark stays this long after its blast.
	float afterBlastLifetime = 1.0f;

private:
	void search();
	void dropBomb();
	void stepBomb(float dt);
	void bang();
	platform::Routine blast();
	void hit(ZombieHuman& zombie, float distance);

	bool m_searching = false;
	double m_searchStarted = 0.0;
	platform::Ref<platform::GameObject> m_bomb;
	float m_bombSpeed = 0.0f;
	float m_bombAge = 0.0f;
	bool m_exploded = false;
	/// Each zombie is hit once per blast, however often the growing blast reaches it.
	std::vector<platform::Ref<ZombieHuman>> m_hit;
};
