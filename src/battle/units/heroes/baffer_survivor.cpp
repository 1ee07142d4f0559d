/*
 * Runs the laser hero's cycle of search, turn, fire and reload around a single beam object that is
 * made once and reused. update goes through the stages in order and returns early while the beam
 * shows or the reload runs, so no new target is sought then.
 */
#include "battle/units/heroes/baffer_survivor.h"

#include "battle/units/projectiles/laser.h"
#include "platform/render/effect_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace {

const platform::RegisterKind<BafferSurvivor>
	kBafferSurvivor("BafferSurvivor", "SoldierSurvivor", {platform::field("laserDelay", &BafferSurvivor::laserDelay)});

constexpr const char* kRotateForward = "RotateForward";

} // namespace

void BafferSurvivor::update() {
	// 1. While the beam shows only the body turns; after it, the turn back toward the move target.
	Laser* beam = laser.get();
	if (beam != nullptr && beam->shown()) {
		FrameStep();
		return;
	}
	if (beam != nullptr && readyToRotateForward) {
		// Waits at least a second: a shootDelay of 0.5 gives 1 s, one of 1.2 gives 1.5 s. The flag
		// cleared below keeps the reload frames from scheduling it again.
		invoke(kRotateForward, std::max(1.0f, shootDelay + 0.3f), [this] { RotateForward(); });
		readyToRotateForward = false;
	}
	// 2. Reloading.
	if (reload > 0.0f) {
		reload -= platform::gameTime().deltaTime();
		FrameStep();
		return;
	}
	// 3-5. Search, turn, fire once it looks at its target.
	FindTargetShoot();
	platform::Transform* target = targetZombie.get();
	if (target != nullptr) {
		targetRotation = target;
	}
	FrameStep();
	if (target != nullptr) {
		// A new target calls off the pending turn back, which would otherwise pull the body away
		// while aiming.
		cancelInvoke(kRotateForward);
		if (isLookAtTarget) {
			// Counts down only once the beam has gone, since update returns before the reload step
			// while it shows.
			reload = laserDelay;
			fire();
		}
	}
	readyToRotateForward = true;
}

void BafferSurvivor::AddBullet() {
	platform::ParticleEffect* muzzle = bulletsSpawn.get();
	platform::Transform& at = muzzle != nullptr ? muzzle->transform() : bodyTransform();
	if (!laser) {
		platform::GameObject* projectileTemplate = bulletTemplate.get();
		if (projectileTemplate == nullptr) {
			return;
		}
		platform::GameObject& copy = world().instantiate(*projectileTemplate, at.position(), at.rotation());
		laser = copy.getComponent<Laser>();
		// One roll for the hero's life.
		SetBulletDamage(copy);
		copy.setActive(false);
	}
	if (Laser* beam = laser.get()) {
		beam->DoIt(shootDelay, aimDistance, targetZombie.get(), &at);
	}
	playShotSound();
	AnimAttack();
}

void BafferSurvivor::onDestroy() {
	if (Laser* beam = laser.get()) {
		// The beam was made without a parent, so it does not go with the hero's object and is
		// removed here, after shootDelay.
		world().destroy(beam->gameObject(), shootDelay);
	}
}
