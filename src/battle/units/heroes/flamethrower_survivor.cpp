/*
 * Keeps a flame zone lit while a target is held, in place of firing single shots. Each frame the
 * inherited search picks the target, FrameStep runs, and the zone is switched to match.
 */
#include "battle/units/heroes/flamethrower_survivor.h"

#include "battle/units/projectiles/flame.h"
#include "battle/units/unit_context.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/random.h"
#include "platform/scenefile/kind_registry.h"

namespace {

using platform::field;

const platform::RegisterKind<FlamethrowerSurvivor>
	kFlamethrowerSurvivor("FlamethrowerSurvivor", "SoldierSurvivor",
						  {field("flame", &FlamethrowerSurvivor::flame),
						   field("addedRotationAngle", &FlamethrowerSurvivor::addedRotationAngle)});

// Must stay the name under which SoldierSurvivor::scheduleRotateForward schedules its call, or
// cancelInvoke would miss the pending turn.
constexpr const char* kRotateForward = "RotateForward";

} // namespace

void FlamethrowerSurvivor::Prepare() {
	SoldierSurvivor::Prepare();
	findShootMask = platform::physics().mask({kZombieLayer});
	refindTargetTime += platform::random().range(-kRefindJitterSeconds, kRefindJitterSeconds);
	SetFlame(false);
}

void FlamethrowerSurvivor::update() {
	FindTargetShoot();
	platform::Transform* target = targetZombie.get();
	if (target != nullptr) {
		targetRotation = target;
	}
	FrameStep();
	SetFlame(target != nullptr);
	if (target != nullptr) {
		// Dropping the pending turn before asking for it again restarts its countdown, so it comes
		// due only once the target has been gone for the whole delay.
		cancelInvoke(kRotateForward);
	}
	scheduleRotateForward();
}

void FlamethrowerSurvivor::CalculateBodyRotation() {
	turnTowardRotationTarget(addedRotationAngle);
}

void FlamethrowerSurvivor::SetFlame(bool on) {
	if (Flame* zone = flame.get(); zone != nullptr && zone->gameObject().activeSelf() != on) {
		zone->gameObject().setActive(on);
	}
}
