/*
 * Drives an Input object by hand, with no window or world: the tests feed raw key, mouse, focus or
 * text events and read back the state. beginFrame marks a frame's start; it ends one-frame facts
 * such as a key press, typed text or wheel motion, while held keys, joystick values and the pause
 * state carry on.
 */
#include "platform/base/log.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace platform {
namespace {

class InputTest : public ::testing::Test {
protected:
	void frame() { input.beginFrame(); }
	void press(std::initializer_list<Key> keys) {
		for (const Key key : keys) {
			input.feedKey(key, true);
		}
	}
	Input input;
};

struct AxisCase {
	const char* name;
	std::vector<Key> keys;
	Vec2 expected;
};

TEST_F(InputTest, KeysDriveAxesWithinLengthOne) {
	// W and D give (1, 1), which is scaled to length 1, so each part is 1 / sqrt(2), about 0.707.
	const float d = 1.0f / std::sqrt(2.0f);
	const AxisCase cases[] = {
		{"W up", {Key::W}, {0, 1}},
		{"S down", {Key::S}, {0, -1}},
		{"A left", {Key::A}, {-1, 0}},
		{"arrow right", {Key::Right}, {1, 0}},
		{"diagonal is clamped", {Key::W, Key::D}, {d, d}},
		{"arrow diagonal", {Key::Down, Key::Left}, {-d, -d}},
		{"opposites cancel", {Key::A, Key::D}, {0, 0}},
		{"letter and arrow together still one", {Key::W, Key::Up}, {0, 1}},
	};
	for (const AxisCase& c : cases) {
		SCOPED_TRACE(c.name);
		// A new Input per case, so keys held in one case do not leak into the next.
		Input fresh;
		for (const Key key : c.keys) {
			fresh.feedKey(key, true);
		}
		EXPECT_NEAR(fresh.axis("Horizontal"), c.expected.x, 1e-5f);
		EXPECT_NEAR(fresh.axis("Vertical"), c.expected.y, 1e-5f);
		EXPECT_LE(glm::length(fresh.axes()), 1.0f + 1e-5f);
	}
}

TEST_F(InputTest, JoystickValueStaysAcrossFramesAndCombinesWithKeysClamped) {
	input.setJoystickAxes(Vec2(0.0f, 0.6f));
	frame();
	EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.6f);
	press({Key::D});
	EXPECT_LE(glm::length(input.axes()), 1.0f + 1e-5f);
	EXPECT_GT(input.axis("Horizontal"), 0.0f);
	input.setAxis("Horizontal", -3.0f);
	input.feedKey(Key::D, false);
	// The -3 is cut to -1 and the released D adds nothing, leaving (-1, 0.6); its length of about
	// 1.166 scales the horizontal part to about -0.857.
	EXPECT_FLOAT_EQ(input.axis("Horizontal"), -1.0f / glm::length(Vec2(1.0f, 0.6f)));
}

TEST_F(InputTest, UnknownAxisReadsZeroWithAWarning) {
	std::vector<std::string> lines;
	const int sink = addLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
	press({Key::W});
	EXPECT_EQ(input.axis("Jump"), 0.0f);
	// Removed before the first ASSERT, which could return early and leave a sink holding a
	// reference to a dead local.
	removeLogSink(sink);
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_NE(lines[0].find("Jump"), std::string::npos);
}

TEST_F(InputTest, TouchGoesThroughItsPhases) {
	frame();
	input.feedMouseButton(MouseButton::Left, true, Vec2(100, 200));
	ASSERT_TRUE(input.touch());
	EXPECT_EQ(input.touch()->phase, TouchPhase::Began);
	EXPECT_EQ(input.touchCount(), 1);

	frame();
	EXPECT_EQ(input.touch()->phase, TouchPhase::Stationary);

	frame();
	input.feedMouseMove(Vec2(110, 190));
	EXPECT_EQ(input.touch()->phase, TouchPhase::Moved);
	// The change since the press at (100, 200): 110 - 100 = 10 and 190 - 200 = -10.
	EXPECT_EQ(input.touch()->deltaPosition, Vec2(10, -10));

	frame();
	input.feedMouseButton(MouseButton::Left, false, Vec2(110, 190));
	EXPECT_EQ(input.touch()->phase, TouchPhase::Ended);

	frame();
	EXPECT_FALSE(input.touch().has_value());
	EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, ClickWithinOneFrameStillBeginsThenEnds) {
	frame();
	input.feedMouseButton(MouseButton::Left, true, Vec2(5, 5));
	input.feedMouseButton(MouseButton::Left, false, Vec2(5, 5));
	ASSERT_TRUE(input.touch());
	// Both edges came in one frame, so the end of the touch is held over to the next frame, where
	// the release is seen too; otherwise a quick click would never show its start.
	EXPECT_EQ(input.touch()->phase, TouchPhase::Began);
	frame();
	ASSERT_TRUE(input.touch());
	EXPECT_EQ(input.touch()->phase, TouchPhase::Ended);
	EXPECT_TRUE(input.mouseReleased(MouseButton::Left));
	frame();
	EXPECT_FALSE(input.touch().has_value());
}

TEST_F(InputTest, BackKeyFiresOnceWhileHeld) {
	frame();
	press({Key::Escape});
	EXPECT_TRUE(input.backPressed());
	frame();
	input.feedKey(Key::Escape, true); // auto-repeat or a duplicate event
	EXPECT_FALSE(input.backPressed());
	EXPECT_TRUE(input.keyDown(Key::Escape));
	frame();
	input.feedKey(Key::Escape, false);
	EXPECT_TRUE(input.keyReleased(Key::Escape));
	EXPECT_FALSE(input.backPressed());
}

TEST_F(InputTest, FocusAndMinimiseGiveOnePauseAndOneResume) {
	frame();
	input.feedFocus(false);
	input.feedMinimised(true);
	ASSERT_EQ(input.appEvents().size(), 1u);
	EXPECT_EQ(input.appEvents()[0], AppEvent::Pause);
	frame();
	// Lost focus and being minimised each keep the app paused, so regaining one of them is not
	// enough and Resume waits for the second.
	input.feedFocus(true);
	EXPECT_TRUE(input.appEvents().empty()) << "still minimised";
	EXPECT_TRUE(input.paused());
	input.feedMinimised(false);
	ASSERT_EQ(input.appEvents().size(), 1u);
	EXPECT_EQ(input.appEvents()[0], AppEvent::Resume);
	frame();
	input.feedQuit();
	input.feedQuit();
	ASSERT_EQ(input.appEvents().size(), 1u);
	EXPECT_EQ(input.appEvents()[0], AppEvent::Quit);
	EXPECT_TRUE(input.quitRequested());
}

TEST_F(InputTest, TextAndWheelLastOneFrame) {
	input.feedText("h");
	input.feedText("\xc3\xa9");
	input.feedWheel(Vec2(0, 2));
	EXPECT_EQ(input.textInput(), "h\xc3\xa9");
	EXPECT_EQ(input.wheel(), Vec2(0, 2));
	frame();
	EXPECT_TRUE(input.textInput().empty());
	EXPECT_EQ(input.wheel(), Vec2(0));
}

} // namespace
} // namespace platform
