/*
 * Carries a hero toward the camera target and lets it go. The hero is made at start; each fixed
 * step then adds to the flight time, checks the height and time limits, moves straight at the
 * target and turns toward it. Reaching a limit or the target itself wakes the hero and destroys
 * the parachute.
 */
#include "battle/survivors/parashute.h"

#include "battle/squad/camera_target.h"
#include "battle/survivors/survivor_templates.h"
#include "battle/units/survivor_human.h"
#include "platform/animation/animator.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <cmath>

void Parashute::start() {
	platform::Transform& place = survivorPlace ? *survivorPlace.get() : transform();
	survivor = createDormantHero(heroType, place, false);
	if (SurvivorHuman* hero = survivor.get()) {
		if (platform::Animator* animator = hero->animator.get()) {
			animator->setBool("Rest", false);
		}
	}
}

void Parashute::fixedUpdate() {
	// Counted even while there is no target, so the time limit still ends the flight.
	m_flown += world().time().fixedDeltaTime();
	const platform::Vec3 here = transform().position();
	if (here.y <= landingHeight || m_flown >= maxFlightSeconds) {
		release();
		return;
	}
	const CameraTarget* target = CameraTarget::instance.get();
	if (target == nullptr) {
		return;
	}
	const platform::Vec3 goal = target->transform().position();
	const platform::Vec3 toGoal = goal - here;
	const float distance = glm::length(toGoal);
	// This close there is no usable direction, and dividing by the distance could divide by 0.
	if (distance <= 1e-4f) {
		release();
		return;
	}
	// Capped at the distance left, so it cannot overshoot: speed 10 with a 0.02 s step moves 0.2.
	const float step = std::min(speed * world().time().fixedDeltaTime(), distance);
	transform().setPosition(here + toGoal / distance * step);
	// Half of the way toward facing the squad each step, the short way round.
	const float facing = std::atan2(toGoal.x, toGoal.z) * platform::kRadToDeg;
	const float current = platform::yawDegrees(transform().rotation());
	// From 170 to -170 the plain difference is -340; remainder makes it 20, so this step turns by
	// 10.
	const float turn = std::remainder(facing - current, 360.0f);
	transform().setRotation(platform::fromYawDegrees(current + turn * 0.5f));
}

void Parashute::release() {
	if (SurvivorHuman* hero = survivor.get()) {
		wakeHero(*hero);
	}
	world().destroy(gameObject());
	// Keeps a further fixed step from releasing the hero again.
	setEnabled(false);
}

namespace {

const platform::RegisterKind<Parashute> kParashute("Parashute",
												   {platform::field("survivorPlace", &Parashute::survivorPlace),
													platform::field("speed", &Parashute::speed),
													platform::field("landingHeight", &Parashute::landingHeight),
													platform::field("maxFlightSeconds", &Parashute::maxFlightSeconds)});

} // namespace
