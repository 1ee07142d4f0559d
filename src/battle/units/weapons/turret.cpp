/*
 * Drives an automatic gun: each frame it either counts down its reload or picks a zombie, turns
 * toward it and fires once aimed. The search sets targetZombie, which update copies to
 * targetRotation; the turning step reads that copy and sets isLookAtTarget, which gates the shot.
 * Shots come from pooled projectiles, launched as bullets or started as chain lightning.
 */
#include "battle/units/weapons/turret.h"

#include "battle/units/projectiles/base_bullet.h"
#include "battle/units/projectiles/lightning.h"
#include "battle/units/projectiles/projectile_pool.h"
#include "battle/units/unit_angles.h"
#include "battle/units/unit_context.h"
#include "battle/units/weapon_links.h"
#include "core/common/link_ref.h"
#include "core/sound/sound_field.h"
#include "core/sound/sound_manager.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace {

using platform::field;

const platform::RegisterKind<Turret> kTurret("Turret", {
														   field("bulletsSpawns", &Turret::bulletsSpawns),
														   field("bulletTemplate", &Turret::bulletTemplate),
														   field("aimDistance", &Turret::aimDistance),
														   field("spread", &Turret::spread),
														   field("maskAimSurvivors", &Turret::maskAimSurvivors),
														   field("isLightning", &Turret::isLightning),
														   field("damageScale", &Turret::damageScale),
														   field("refindTargetTime", &Turret::refindTargetTime),
														   field("damage", &Turret::damage),
														   field("shotSounds", &Turret::shotSounds),
														   field("shootDelay", &Turret::shootDelay),
													   });

} // namespace

// A turret damage source found in the scenes replaces the damage loaded from the scene file;
// without one the loaded value stays.
void Turret::start() {
	if (const TurretDamageLink* arena = findLink<TurretDamageLink>()) {
		damage = arena->currentTurretDamage();
	}
}

void Turret::update() {
	// While reloading, the body keeps turning but no target is sought. The frame that brings
	// reload to zero or below still returns here, so the next shot comes a frame later at the
	// earliest.
	if (reload > 0.0f) {
		reload -= platform::gameTime().deltaTime();
		CalculateBodyRotation();
		return;
	}
	FindTargetShoot();
	// targetRotation is only overwritten by a new target, so with no zombie in sight the body goes
	// on turning toward the last one while it exists.
	if (platform::Transform* target = targetZombie.get()) {
		targetRotation = target;
	}
	CalculateBodyRotation();
	if (targetZombie && isLookAtTarget) {
		reload = shootDelay;
		AddBullet();
	}
}

void Turret::FindTargetShoot() {
	const double now = platform::gameTime().time();
	// The old target is kept while the search is recent and the ray toward it still meets a
	// zombie, even a different one standing in front.
	if (const platform::Transform* target = targetZombie.get();
		target != nullptr && now - lastFindTime < refindTargetTime && seenZombie(target->position()) != nullptr) {
		return;
	}
	targetZombie = nullptr;
	const platform::Vec3 here = transform().position();
	float nearest = 0.0f;
	platform::PhysicsSystem& physics = platform::physics();
	physics.overlapSphere(here, aimDistance, {physics.mask({kZombieLayer}), false}, m_candidates);
	for (const platform::Collider* candidate : m_candidates) {
		platform::GameObject* seen = seenZombie(candidate->transform().position());
		if (seen == nullptr) {
			continue;
		}
		// The ray may stop at another zombie than the candidate, so the distance is measured to
		// the one actually seen, which is the one a bullet would reach first.
		const float distance = glm::distance(here, seen->transform().position());
		if (!targetZombie || distance < nearest) {
			targetZombie = &seen->transform();
			nearest = distance;
		}
	}
	lastFindTime = now;
}

platform::GameObject* Turret::seenZombie(platform::Vec3 candidate) const {
	const platform::Vec3 base = transform().position();
	// The ray starts at world height kSightHeight whatever the base's own y, and runs level
	// because across has no y part.
	const platform::Vec3 origin(base.x, kSightHeight, base.z);
	const platform::Vec3 across(candidate.x - origin.x, 0.0f, candidate.z - origin.z);
	const auto hit = platform::physics().raycast(origin, across, aimDistance, {maskAimSurvivors.mask, false});
	const platform::Collider* collider = hit ? hit->collider.get() : nullptr;
	if (collider == nullptr) {
		return nullptr;
	}
	platform::GameObject& unit = unitObjectOf(*collider);
	return isZombieTagged(unit) ? &unit : nullptr;
}

void Turret::CalculateBodyRotation() {
	isLookAtTarget = false;
	const platform::Transform* target = targetRotation.get();
	if (target == nullptr) {
		return;
	}
	const platform::Vec3 offset = target->position() - transform().position();
	// Straight above or below there is no heading to take, so the turret holds its yaw and does
	// not count as aimed.
	if (offset.x == 0.0f && offset.z == 0.0f) {
		return;
	}
	// Yaw is measured from +z toward +x: an offset of (1, 0, 0) gives 90 degrees.
	const float goal = std::atan2(offset.x, offset.z) * platform::kRadToDeg;
	const float yaw = LerpAngle(platform::yawDegrees(transform().rotation()), goal, 0.5f);
	transform().setRotation(platform::fromYawDegrees(yaw));
	// The gap is tested after the half step. From 90 degrees off it shrinks to 45, 22.5, 11.25,
	// 5.6, 2.8 and 1.4, so the turret may fire on the sixth frame.
	isLookAtTarget = std::abs(DeltaAngle(yaw, goal)) < 2.0f;
}

void Turret::AddBullet() {
	BaseBullet* source = bulletTemplate.get();
	if (source == nullptr) {
		return;
	}
	const std::size_t muzzles = bulletsSpawns.size();
	// The modulo keeps the index valid if the list has become shorter. An empty list or an empty
	// entry makes the turret's own transform the muzzle.
	platform::ParticleEffect* muzzle =
		muzzles > 0 ? bulletsSpawns[static_cast<std::size_t>(currentSpawnNum) % muzzles].get() : nullptr;
	const platform::Transform& at = muzzle != nullptr ? muzzle->transform() : transform();
	platform::GameObject* shot = takeProjectile(source->gameObject(), at.position(), at.rotation());
	if (shot != nullptr) {
		if (isLightning) {
			if (Lightning* chain = shot->getComponent<Lightning>()) {
				chain->damage = damage * damageScale;
				chain->isCriticalDamage = false;
				// Each shot's copy goes back to its pool when its chain ends.
				chain->releaseWhenDone = true;
				chain->DoIt(targetZombie.get(), muzzle != nullptr ? &muzzle->transform() : &transform());
			}
		} else {
			// The stray is turned in before launchProjectile, once the pool has placed the shot at
			// the muzzle's rotation.
			shot->transform().rotateYawDegrees(platform::random().range(-spread, spread));
			if (BaseBullet* bullet = shot->getComponent<BaseBullet>()) {
				bullet->damage = damage;
				bullet->isCriticalDamage = false;
			}
			launchProjectile(*shot);
			if (muzzle != nullptr) {
				muzzle->setDirection(muzzle->transform().right());
				muzzle->play();
			}
		}
	}
	if (SoundManager* sounds = SoundManager::Instance(); sounds != nullptr && !shotSounds.empty()) {
		const int pick = platform::random().range(0, static_cast<int>(shotSounds.size()));
		sounds->PlaySound(shotSounds[static_cast<std::size_t>(pick)], -1.0f);
	}
	// The turn passes on even when the pool gave no shot: three muzzles go 0, 1, 2, 0.
	currentSpawnNum = muzzles > 0 ? (currentSpawnNum + 1) % static_cast<int>(muzzles) : 0;
}
