#pragma once

#include "battle/units/layer_set.h"
#include "battle/units/zombies/zombie_human.h"

namespace platform {
class Collider;
class ParticleEffect;
class TrailRenderer;
} // namespace platform

/// A zombie that throws another zombie standing in its reach (its trigger volume) at its target.
/// Big zombies are never thrown.
class ClownZombie : public ZombieHuman {
public:
	/// Ends the cool-down after a throw (a delayed call by name).
	void ReadyToThrow();
	/// Hides the trail (a delayed call by name).
	void DisableZombieTrail();

	void onTriggerStay(platform::Collider& other) override;
	void onDestroy() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	bool readyToThrow = true;
	/// Seconds before the next throw may start.
	float throwDelay = 1.0f;
	/// Throws start only while the clown is nearer than this to its target (and farther than 3), metres.
	float throwDistance = 10.0f;
	/// Layers that block a throw.
	LayerSet maskThrowZombie;
	/// Made from GameManager.zombieTrailTemplate and flyEndFxTemplate on first use, one of each per clown.
	platform::Ref<platform::TrailRenderer> zombieTrail;
	platform::Ref<platform::ParticleEffect> flyEndFx;

private:
	void startThrow(ZombieHuman& thrown, platform::Vec3 point);
	platform::Routine followThrow(platform::Ref<ZombieHuman> thrown);
	/// Moves the trail to the thrown zombie; false once it is gone or has landed.
	bool trailFollows(const platform::Ref<ZombieHuman>& thrown) const;
};
