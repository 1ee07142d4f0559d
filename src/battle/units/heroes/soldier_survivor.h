#pragma once

#include "battle/units/layer_set.h"
#include "battle/units/survivor_human.h"

#include <optional>
#include <vector>

namespace platform {
class Collider;
class ParticleEffect;
struct RaycastHit;
} // namespace platform

/// A survivor that shoots: it searches a zombie, turns toward it and fires a projectile copied from its
/// template at its muzzle. Each frame it reloads, or searches and, once it looks at its target, fires.
/// After the last target is lost its body turns back toward the move target, at the earliest one second
/// later (RotateForward).
///
/// The search keeps a visible target within reach, else borrows the nearest target of a squad-mate, else
/// looks at every zombie within aimDistance along a sight ray; while it holds a target it does that full
/// search at most once per refindTargetTime.
class SoldierSurvivor : public SurvivorHuman {
public:
	// Virtual operations added, in this order.
	/// Fires one projectile from the muzzle (the MINER's 0.3 s late outside PvP).
	virtual void AddBullet();
	/// Chooses targetZombie.
	virtual void FindTargetShoot();
	/// Takes a sight-ray hit as the new target when it is a zombie and nearer than the current one.
	virtual bool CheckHitTarget(const platform::RaycastHit& hit);
	/// The soldier's start, then the layer of its search, its own search offset and its weapon number.
	void Prepare() override;

	/// Gives a fired projectile its damage and critical flag (a fresh roll): the first of its BaseBullet,
	/// Mine or ShotGunBullet components takes them.
	void SetBulletDamage(platform::GameObject& projectile);

	/// The soldier's frame step in place of the base one: reload, search, aim, fire, then turn the body.
	void update() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Its position and rotation place the projectile; it plays as the muzzle flash.
	platform::Ref<platform::ParticleEffect> bulletsSpawn;
	/// The projectile copied for each shot.
	platform::Ref<platform::GameObject> bulletTemplate;
	/// Reach of the search and of the sight ray, metres.
	float aimDistance = 10.0f;
	/// Layers the sight ray may hit (zombies and whatever blocks the view).
	LayerSet maskAimSurvivors;
	float reload = 0.0f;
	/// Seconds between full searches while a target is held.
	float refindTargetTime = 1.5f;
	/// Game time of the last full search.
	double lastFindTime = 0.0;
	/// The layers of the full search ("Dazuzi"), set when the soldier starts.
	platform::LayerMask findShootMask = 0;

	/// The random offset each soldier adds to its refindTargetTime, so that a squad's searches spread out.
	static constexpr float kRefindJitterSeconds = 0.2f;
	/// The MINER throws this long after it turned to its target (outside PvP).
	static constexpr float kMinerThrowDelaySeconds = 0.3f;

protected:
	/// Steps 2 to 5 of the frame step: search, aim and fire, or run; RotateForward scheduled.
	void searchAimAndFire();
	/// The shot or its delayed call.
	void fire();
	/// A projectile at `muzzle` (the body without one) with its damage, not launched yet; none without a
	/// template.
	platform::GameObject* takeShot(const platform::ParticleEffect* muzzle);
	/// Launches it and plays the muzzle flash, a shot clip and the shooting pose.
	void finishShot(platform::GameObject& shot, platform::ParticleEffect* muzzle);
	/// Schedules RotateForward unless one is pending (the later ones would do the same).
	void scheduleRotateForward();
	/// A random clip of shotSounds at the saved volume.
	void playShotSound();
	/// The first hit of the sight ray toward `candidate`, or none.
	std::optional<platform::RaycastHit> sightRay(platform::Vec3 candidate) const;
	/// Whether the sight ray toward `candidate` first hits a zombie.
	bool sees(platform::Vec3 candidate) const;
	/// The nearest target of a squad-mate within reach, or none.
	platform::Transform* borrowedTarget() const;

private:
	std::vector<platform::Collider*> m_candidates;
};
