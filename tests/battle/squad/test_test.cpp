/*
 * Checks the point the squad steers toward: the camera target's position plus the steering
 * direction times ten. Keys or joystick axes are set, one frame runs, and the offset between the
 * two objects is compared. Input persists between frames, so a case has to clear what the previous
 * one left.
 */
#include "battle/squad/test.h"
#include "battle/squad/camera_target.h"
#include "platform/input/input_system.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <vector>

// Inside a gtest fixture the bare name Test means testing::Test, so the move target is spelt ::Test.
namespace {

using platform::Key;
using platform::Vec2;
using platform::Vec3;

class MoveTargetTest : public testing_support::HeadlessWorldTest {
protected:
	MoveTargetTest() {
		platform::GameObject& target = world().createObject("CameraTarget");
		target.transform().setPosition(Vec3(3.0f, 0.0f, -2.0f));
		target.addComponent<CameraTarget>();
		moveTarget = &world().createObject("Test").addComponent<::Test>();
		moveTarget->cameraTarget = &target.transform();
	}

	// Measuring from the camera target removes its starting position of (3, 0, -2) from the
	// expected values.
	Vec3 offsetFromCameraTarget() const {
		return moveTarget->transform().position() - CameraTarget::instance->transform().position();
	}

	::Test* moveTarget = nullptr;
};

struct SteerCase {
	const char* name;
	std::vector<Key> keys;
	Vec2 joystick;
	Vec3 expectedOffset;
};

TEST_F(MoveTargetTest, StandsAheadOfTheCameraTargetByTheAxesTimesTen) {
	// Each component of a diagonal of length ten: 10 / 1.414 is about 7.07.
	const float d = 10.0f / std::sqrt(2.0f);
	const SteerCase cases[] = {
		{"released: on the camera target", {}, {0, 0}, {0, 0, 0}},
		{"W: ten ahead", {Key::W}, {0, 0}, {0, 0, 10}},
		{"left arrow: ten to the left", {Key::Left}, {0, 0}, {-10, 0, 0}},
		{"diagonal keys limited to length one", {Key::W, Key::D}, {0, 0}, {d, 0, d}},
		{"full joystick corner limited to length one", {}, {1, -1}, {d, 0, -d}},
		{"half joystick: five ahead", {}, {0, 0.5f}, {0, 0, 5}},
	};
	for (const SteerCase& c : cases) {
		SCOPED_TRACE(c.name);
		platform::Input& input = platform::input();
		// Every steering key is released first, since a key held in the previous case would still
		// count in this one.
		for (const Key key : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right}) {
			input.feedKey(key, false);
		}
		for (const Key key : c.keys) {
			input.feedKey(key, true);
		}
		// Set for each case, zero included, so that an earlier joystick value cannot add to the
		// keys.
		input.setJoystickAxes(c.joystick);
		step();
		const Vec3 offset = offsetFromCameraTarget();
		EXPECT_NEAR(offset.x, c.expectedOffset.x, 1e-4f);
		EXPECT_NEAR(offset.y, c.expectedOffset.y, 1e-4f);
		EXPECT_NEAR(offset.z, c.expectedOffset.z, 1e-4f);
		EXPECT_LE(glm::length(moveTarget->joystickDirection), 1.0f + 1e-5f);
	}
}

TEST_F(MoveTargetTest, FollowsTheCameraTargetAsTheSquadMoves) {
	platform::input().setJoystickAxes(Vec2(1.0f, 0.0f));
	step();
	CameraTarget::instance->transform().setPosition(Vec3(-7.0f, 0.0f, 4.0f));
	step();
	const Vec3 position = moveTarget->transform().position();
	// The offset is applied to the new position: -7 + 10 = 3, while z stays at the camera target's
	// 4.
	EXPECT_NEAR(position.x, 3.0f, 1e-4f);
	EXPECT_NEAR(position.z, 4.0f, 1e-4f);
}

} // namespace
