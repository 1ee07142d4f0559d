#pragma once

#include "battle/units/layer_set.h"
#include "platform/audio/audio.h"
#include "platform/scene/object.h"

#include <vector>

class BaseBullet;

namespace platform {
class Collider;
class ParticleEffect;
} // namespace platform

/// The car's turret in the car mode: it turns toward the nearest zombie it can see (sight rays from 1 m
/// above its base, across the ground) and fires from its muzzles in turn, bullets scattered by up to
/// `spread` degrees or, as a lightning turret, chain lightning. Its damage comes from the current arena
/// stage.
class Turret : public platform::Component {
public:
	// Virtual operations added, in this order.
	/// One shot from the muzzle whose turn it is.
	virtual void AddBullet();

	/// Keeps a target it still sees for refindTargetTime, else takes the nearest zombie it sees.
	void FindTargetShoot();
	/// Turns half the way toward the rotation target each frame and tells whether it looks at it.
	void CalculateBodyRotation();

	void start() override;
	void update() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	std::vector<platform::Ref<platform::ParticleEffect>> bulletsSpawns;
	platform::Ref<BaseBullet> bulletTemplate;
	float aimDistance = 10.0f;
	/// Degrees either way a bullet may stray.
	float spread = 10.0f;
	LayerSet maskAimSurvivors;
	bool isLightning = false;
	/// Factor of a lightning turret's damage.
	float damageScale = 1.0f;
	float reload = 0.0f;
	float refindTargetTime = 1.5f;
	double lastFindTime = 0.0;
	platform::Ref<platform::Transform> targetZombie;
	int currentSpawnNum = 0;
	float damage = 10.0f;
	platform::Ref<platform::Transform> targetRotation;
	std::vector<platform::AudioClip> shotSounds;
	bool isLookAtTarget = false;
	float shootDelay = 0.3f;

	/// Height of the sight rays above the turret's base, metres.
	static constexpr float kSightHeight = 1.0f;

private:
	/// The unit the sight ray toward `candidate` first hits when it is a zombie, else none.
	platform::GameObject* seenZombie(platform::Vec3 candidate) const;

	std::vector<platform::Collider*> m_candidates;
};
