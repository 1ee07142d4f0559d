/*
 * Runs a spinning, bobbing pickup for a fixed number of frames and checks the range it covers and
 * the yaw it ends on.
 */
#include "battle/pickups/loot_rotator.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::HeadlessWorldTest;

TEST_F(HeadlessWorldTest, LootSpinsAndBobsBetweenBothEndsAroundWhereItStarted) {
	platform::GameObject& coin = world().createObject("Coin");
	coin.transform().setLocalPosition(platform::Vec3(2.0f, 1.0f, 3.0f));
	auto& rotator = coin.addComponent<LootRotator>();
	rotator.rotationSpeed = 90.0f;
	rotator.upDownSpeed = 1.0f;
	rotator.upDownOffset = platform::Vec3(0.0f, 0.5f, 0.0f);
	// Both start outside the possible range, so the first frame replaces them.
	float lowest = 10.0f;
	float highest = -10.0f;
	// At 60 frames a second this is four seconds. The coin starts at height 1 with an offset of
	// 0.5, so it must reach 1.5 and 0.5 and never drift sideways.
	for (int frame = 0; frame < 240; ++frame) {
		step();
		const platform::Vec3 p = coin.transform().localPosition();
		lowest = std::min(lowest, p.y);
		highest = std::max(highest, p.y);
		EXPECT_FLOAT_EQ(p.x, 2.0f);
		EXPECT_FLOAT_EQ(p.z, 3.0f);
	}
	EXPECT_NEAR(highest, 1.5f, 1e-4f);
	EXPECT_NEAR(lowest, 0.5f, 1e-4f);
	// Four seconds at 90 degrees a second: a whole turn and back to the start yaw.
	EXPECT_NEAR(std::abs(platform::yawDegrees(coin.transform().rotation())), 0.0f, 1.0f);
}

} // namespace
