/*
 * Carries a soldier from search to shot and shares the parts its subclasses reuse. A frame without
 * reload left picks targetZombie, hands it to the body as targetRotation and fires once the body
 * looks at it. A shot has two halves: takeShot places the projectile and rolls its damage,
 * finishShot launches it with flash, sound and pose, and a subclass may alter it in between. The
 * search goes from cheap to costly: the held target, a squad-mate's, then a physics query with one
 * ray per candidate.
 */
#include "battle/units/heroes/soldier_survivor.h"

#include "battle/flow/game_manager.h"
#include "battle/units/heroes/hero_bonuses.h"
#include "battle/units/heroes/squad_targets.h"
#include "battle/units/projectiles/base_bullet.h"
#include "battle/units/projectiles/mine.h"
#include "battle/units/projectiles/projectile_pool.h"
#include "battle/units/projectiles/shot_gun_bullet.h"
#include "battle/units/unit_context.h"
#include "core/sound/sound_manager.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

using platform::field;

const platform::RegisterKind<SoldierSurvivor>
	kSoldierSurvivor("SoldierSurvivor", "SurvivorHuman",
					 {
						 field("bulletsSpawn", &SoldierSurvivor::bulletsSpawn),
						 field("bulletTemplate", &SoldierSurvivor::bulletTemplate),
						 field("aimDistance", &SoldierSurvivor::aimDistance),
						 field("maskAimSurvivors", &SoldierSurvivor::maskAimSurvivors),
						 field("refindTargetTime", &SoldierSurvivor::refindTargetTime),
					 });

constexpr const char* kRotateForward = "RotateForward";
constexpr const char* kAddBullet = "AddBullet";

} // namespace

void SoldierSurvivor::Prepare() {
	SurvivorHuman::Prepare();
	findShootMask = platform::physics().mask({kZombieLayer});
	// With the default of 1.5 s, each soldier ends up with an interval between 1.3 and 1.7 s.
	refindTargetTime += platform::random().range(-kRefindJitterSeconds, kRefindJitterSeconds);
	SetWeapon();
}

void SoldierSurvivor::update() {
	// No search happens during reload, and the frame that brings it to zero or below still only
	// counts down; the next one searches.
	if (reload > 0.0f) {
		reload -= platform::gameTime().deltaTime();
	} else {
		searchAimAndFire();
	}
	// The qualified call runs the base step itself, whatever a subclass overrides. It runs in
	// reloading frames too, so the body goes on moving between shots.
	BaseHuman::FrameStep();
}

void SoldierSurvivor::searchAimAndFire() {
	FindTargetShoot();
	if (platform::Transform* target = targetZombie.get()) {
		targetRotation = target;
		// Cancelled here and scheduled again below, so each searching frame with a target restarts
		// the countdown of the turn back.
		cancelInvoke(kRotateForward);
		if (isLookAtTarget) {
			// Reload starts with the decision to fire, so a delayed throw does not lengthen the
			// time between shots.
			reload = shootDelay;
			fire();
		}
	} else {
		AnimRun();
	}
	scheduleRotateForward();
}

void SoldierSurvivor::fire() {
	// The miner's throw follows its swing; in PvP it throws at once.
	if (heroType == HeroType::MINER && !inPvpMode()) {
		// The projectile is taken and its damage rolled when the delay ends, from the muzzle's
		// place at that moment.
		invoke(kAddBullet, kMinerThrowDelaySeconds, [this] { AddBullet(); });
	} else {
		AddBullet();
	}
}

void SoldierSurvivor::scheduleRotateForward() {
	// Every searching frame asks for it; the earliest pending call stands for them all, since they all
	// turn the body the same way.
	if (!isInvoking(kRotateForward)) {
		// The delay must outlast the reload, during which nothing restarts it: a shootDelay of 2
		// gives 2.3 s, one of 0.5 gives the minimum of 1 s.
		invoke(kRotateForward, std::max(1.0f, shootDelay + 0.3f), [this] { RotateForward(); });
	}
}

// Firing.

void SoldierSurvivor::AddBullet() {
	platform::ParticleEffect* muzzle = bulletsSpawn.get();
	if (platform::GameObject* shot = takeShot(muzzle)) {
		finishShot(*shot, muzzle);
	}
}

platform::GameObject* SoldierSurvivor::takeShot(const platform::ParticleEffect* muzzle) {
	platform::GameObject* projectileTemplate = bulletTemplate.get();
	if (projectileTemplate == nullptr) {
		return nullptr;
	}
	const platform::Transform& at = muzzle != nullptr ? muzzle->transform() : bodyTransform();
	platform::GameObject* shot = takeProjectile(*projectileTemplate, at.position(), at.rotation());
	if (shot != nullptr) {
		// Each taken shot gets its own roll here, before launch, so no damage left from an earlier
		// use of the object remains.
		SetBulletDamage(*shot);
	}
	return shot;
}

void SoldierSurvivor::finishShot(platform::GameObject& shot, platform::ParticleEffect* muzzle) {
	// Any change to the shot's direction must come before this; BaseBullet::Prepare, for one,
	// reads its velocity from the transform.
	launchProjectile(shot);
	if (muzzle != nullptr) {
		// The flash bursts the way the shot flies.
		muzzle->setDirection(muzzle->transform().right());
		muzzle->play();
	}
	playShotSound();
	AnimAttack();
}

void SoldierSurvivor::playShotSound() {
	SoundManager* sounds = SoundManager::Instance();
	if (sounds == nullptr || shotSounds.empty()) {
		return;
	}
	const int pick = platform::random().range(0, static_cast<int>(shotSounds.size()));
	sounds->PlaySound(shotSounds[static_cast<std::size_t>(pick)], -1.0f);
}

void SoldierSurvivor::SetBulletDamage(platform::GameObject& projectile) {
	// A heroDamage of 10 with a critical roll gives 20 and sets the flag. The flag follows from
	// the multiplier, so the two agree.
	const float multiplier = heroCriticalHitBonus();
	const float shotDamage = multiplier * heroDamage;
	const bool critical = multiplier > 1.0f;
	// The tests are exclusive and ordered: a projectile with several of these components has only
	// the first one set, and one with none is left as it was.
	if (auto* bullet = projectile.getComponent<BaseBullet>()) {
		bullet->damage = shotDamage;
		bullet->isCriticalDamage = critical;
	} else if (auto* mine = projectile.getComponent<Mine>()) {
		mine->damage = shotDamage;
		mine->isCriticalDamage = critical;
	} else if (auto* shell = projectile.getComponent<ShotGunBullet>()) {
		shell->damage = shotDamage;
		shell->isCriticalDamage = critical;
	}
}

// The target search.

void SoldierSurvivor::FindTargetShoot() {
	const platform::Vec3 here = transform().position();
	const double now = platform::gameTime().time();
	// 1. Soon after a full search: keep a visible target in reach, else borrow a squad-mate's.
	if (now - lastFindTime < refindTargetTime) {
		if (const platform::Transform* target = targetZombie.get()) {
			const platform::Vec3 at = target->position();
			if (glm::distance(here, at) < aimDistance && sees(at)) {
				return;
			}
		}
		// This also clears the held target when no mate offers one, so the full search below
		// starts without a distance to beat. A soldier left without a target therefore searches
		// fully in each searching frame.
		targetZombie = borrowedTarget();
		if (targetZombie) {
			return;
		}
	}
	// 2. Every zombie in reach, along the sight ray; the current target is not cleared first.
	platform::physics().overlapSphere(here, aimDistance, {findShootMask, false}, m_candidates);
	// The candidate only gives the ray its direction. What the ray strikes first is judged, which
	// may be another zombie or an obstacle in front.
	for (const platform::Collider* candidate : m_candidates) {
		if (const auto hit = sightRay(candidate->transform().position())) {
			CheckHitTarget(*hit);
		}
	}
	// 3.
	lastFindTime = now;
}

platform::Transform* SoldierSurvivor::borrowedTarget() const {
	// The nearest of the mates' targets within reach; the board files them by place, so a squad of any size
	// costs each soldier only its neighbourhood.
	return SquadTargets::nearestOfMates(*this, aimDistance);
}

bool SoldierSurvivor::CheckHitTarget(const platform::RaycastHit& hit) {
	const platform::Collider* collider = hit.collider.get();
	if (collider == nullptr) {
		return false;
	}
	platform::GameObject& unit = unitObjectOf(*collider);
	if (!isZombieTagged(unit)) {
		return false;
	}
	const platform::Vec3 here = transform().position();
	if (const platform::Transform* current = targetZombie.get()) {
		// Only a strictly nearer zombie replaces the current one, so a hit on the current target
		// itself changes nothing and equal distances cause no switching.
		if (glm::distance(here, unit.transform().position()) >= glm::distance(here, current->position())) {
			return false;
		}
	}
	targetZombie = &unit.transform();
	return true;
}

std::optional<platform::RaycastHit> SoldierSurvivor::sightRay(platform::Vec3 candidate) const {
	// The ray climbs one metre over the ground distance to the candidate: its reach on the ground is
	// aimDistance x h / sqrt(h^2 + 1).
	const platform::Vec3 origin = bodyTransform().position();
	// Height is left out, so only the candidate's place on the ground steers the ray.
	const platform::Vec3 across(candidate.x - origin.x, 0.0f, candidate.z - origin.z);
	const float ground = glm::length(across);
	// A candidate straight above or below gives no direction to cast in.
	if (!(ground > 0.0f)) {
		return std::nullopt;
	}
	// With an aimDistance of 10, a candidate 3 m away gives a reach of about 9.49 m, and one 1 m
	// away about 7.07 m.
	const float reach = aimDistance * ground / std::sqrt(ground * ground + 1.0f);
	return platform::physics().raycast(origin, across, reach, {maskAimSurvivors.mask, false});
}

bool SoldierSurvivor::sees(platform::Vec3 candidate) const {
	const auto hit = sightRay(candidate);
	const platform::Collider* collider = hit ? hit->collider.get() : nullptr;
	// Any zombie struck first counts, even if it is not the one at the given place.
	return collider != nullptr && isZombieTagged(unitObjectOf(*collider));
}
