/*
 * Adds a leap to the ordinary chase. Each physics step runs the base movement first, then tests
 * cool-down, distance and a clear way before handing an arc to Fly. A delayed call makes the
 * zombie ready again.
 */
#include "battle/units/zombies/jumping_zombie.h"

#include "battle/units/survivor_human.h"
#include "battle/units/zombies/zombie_arc.h"
#include "platform/physics/physics_components.h"
#include "platform/scenefile/kind_registry.h"

namespace {

using platform::field;

const platform::RegisterKind<JumpingZombie> kJumpingZombie("JumpingZombie", "ZombieHuman",
														   {
															   field("jumpDelay", &JumpingZombie::jumpDelay),
															   field("jumpDistance", &JumpingZombie::jumpDistance),
															   field("maskJumpZombie", &JumpingZombie::maskJumpZombie),
														   });

/// A jump never starts this near the target, metres.
constexpr float kMinJumpDistance = 3.0f;
/// Metres per second along the ground and the height of the leap.
constexpr float kJumpSpeed = 15.0f;
constexpr float kJumpHeight = 2.0f;

} // namespace

void JumpingZombie::PhysicsStep() {
	ZombieHuman::PhysicsStep();
	const SurvivorHuman* chased = target();
	// isFlying() matters when jumpDelay is shorter than the flight: 9 metres at 15 m/s take 0.6 s,
	// so a delay of 0.5 s would otherwise allow a new leap in mid-air.
	if (chased == nullptr || !readyToThrow || isFlying()) {
		return;
	}
	const float distance = targetDistance();
	if (distance <= kMinJumpDistance || distance >= jumpDistance) {
		return;
	}
	const platform::Vec3 from = transform().position();
	const platform::Vec3 to = chased->transform().position();
	platform::Vec3 along = to - from;
	along.y = 0.0f;
	if (platform::physics().raycast(from, along, distance, {maskJumpZombie.mask, false})) {
		return;
	}
	ZombieArc arc;
	arc.start = from;
	// The leap aims at where the survivor stands now; moving away during the flight avoids it.
	arc.end = to;
	arc.speed = kJumpSpeed;
	arc.peakHeight = kJumpHeight;
	arc.landingHeight = 0.0f;
	Fly(arc);
	readyToThrow = false;
	invoke("ReadyToThrow", jumpDelay, [this] { ReadyToThrow(); });
}

void JumpingZombie::ReadyToThrow() {
	readyToThrow = true;
}
