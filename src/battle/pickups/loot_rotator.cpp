/*
 * Turns a pick-up and bobs it in local space between two points either side of where it started.
 */
#include "battle/pickups/loot_rotator.h"

#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

void LootRotator::start() {
	startPosition = transform().localPosition();
}

void LootRotator::update() {
	const float dt = world().time().deltaTime();
	transform().rotateYawDegrees(rotationSpeed * dt);
	// The turn above carries on through a rest; just the bob skips this frame.
	if (m_resting) {
		m_resting = false;
		return;
	}
	const platform::Vec3 goal = startPosition + upDownOffset * m_heading;
	const platform::Vec3 here = transform().localPosition();
	const platform::Vec3 toGoal = goal - here;
	const float distance = glm::length(toGoal);
	const float reach = upDownSpeed * dt;
	// At 0.5 m/s and a 0.02 s frame the reach is 0.01 m. Snapping to a nearer goal prevents
	// overshoot and keeps a zero distance out of the division below.
	if (distance <= reach) {
		transform().setLocalPosition(goal);
		m_heading = -m_heading;
		m_resting = true;
		return;
	}
	transform().setLocalPosition(here + toGoal / distance * reach);
}

namespace {

const platform::RegisterKind<LootRotator> kLootRotator("LootRotator",
													   {platform::field("rotationSpeed", &LootRotator::rotationSpeed),
														platform::field("upDownSpeed", &LootRotator::upDownSpeed),
														platform::field("upDownOffset", &LootRotator::upDownOffset)});

} // namespace
