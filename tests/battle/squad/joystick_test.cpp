/*
 * Feeds pointer input to the two joysticks and checks the axes they write, the knob and the
 * background. For the fixed and loose joystick, and for most floating cases, a gesture goes
 * through the input system and the UI for one frame. The two-finger and stray-release cases call
 * the pointer handlers directly. Lifting the finger or disabling the joystick must bring the axes
 * back to zero, because the squad would otherwise keep moving.
 */
#include "battle/squad/joystick_f.h"
#include "battle/squad/single_joystick.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_fixture.h"

#include <gtest/gtest.h>

namespace {

using platform::Input;
using platform::MouseButton;
using platform::Vec2;

constexpr Vec2 kBackgroundSize{400.0f, 400.0f};
constexpr Vec2 kKnobSize{150.0f, 150.0f};

// Shared gestures for both joystick kinds; each one takes exactly one frame, so its effect can be
// read as soon as it returns.
class JoystickTest : public testing_support::UiTest {
protected:
	/// The axes the joystick wrote (the world's input, which the squad reads).
	Vec2 axes() { return platform::input().axes(); }

	void press(Vec2 p) {
		frame([p](Input& in) {
			in.feedMouseMove(p);
			in.feedMouseButton(MouseButton::Left, true, p);
		});
	}
	void moveTo(Vec2 p) {
		frame([p](Input& in) { in.feedMouseMove(p); });
	}
	void release(Vec2 p) {
		frame([p](Input& in) { in.feedMouseButton(MouseButton::Left, false, p); });
	}
	// The order matters: beginFrame opens the input frame, the feed adds its events to it, and
	// step lets the UI react to them.
	void frame(const std::function<void(Input&)>& feed) {
		input.beginFrame();
		feed(input);
		step();
	}

	static void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
		EXPECT_NEAR(actual.x, expected.x, tolerance);
		EXPECT_NEAR(actual.y, expected.y, tolerance);
	}
};

class SingleJoystickTest : public JoystickTest {
protected:
	// The joystick's image fields are not assigned here. The tests read them after the first
	// frame, so the joystick has to find its own image and the child knob by then.
	SingleJoystickTest() {
		platform::Image& background = addImage("Joystick", Vec2(0.0f, -600.0f), kBackgroundSize);
		addImage("Knob", Vec2(0.0f), kKnobSize, &background.rectTransform());
		joystick = &background.gameObject().addComponent<SingleJoystick>();
		step();
	}

	platform::RectTransform& backgroundRect() { return joystick->bgImage->rectTransform(); }
	Vec2 knobPosition() { return joystick->joystickKnobImage->rectTransform().anchoredPosition(); }
	/// A point of the background at fractions (0..1 from its lower-left corner), in window pixels.
	Vec2 screenPoint(Vec2 fraction) {
		// Corner 0 is the lower left and corner 2 the upper right. Window y grows downwards, so
		// the difference has a negative y, and a larger y fraction still means higher on the
		// screen.
		const auto corners = backgroundRect().screenCorners();
		const Vec2 lowerLeft = corners[0];
		const Vec2 upperRight = corners[2];
		return lowerLeft + (upperRight - lowerLeft) * fraction;
	}

	SingleJoystick* joystick = nullptr;
};

// The input before limiting is kept apart from the limited one: the upper-right corner gives (1,
// 1), of length 1.41, while the axes get about (0.71, 0.71).
struct CornerCase {
	const char* name;
	Vec2 fraction;
	Vec2 unlimited;
};

TEST_F(SingleJoystickTest, CornersMapToPlusMinusOneAndTheInputIsLimitedToLengthOne) {
	const CornerCase cases[] = {
		{"lower-left", {0, 0}, {-1, -1}}, {"upper-left", {0, 1}, {-1, 1}},	{"upper-right", {1, 1}, {1, 1}},
		{"lower-right", {1, 0}, {1, -1}}, {"centre", {0.5f, 0.5f}, {0, 0}}, {"right edge", {1, 0.5f}, {1, 0}},
	};
	for (const CornerCase& c : cases) {
		SCOPED_TRACE(c.name);
		const Vec2 p = screenPoint(c.fraction);
		press(p);
		expectNear(Vec2(joystick->unNormalizedInput), c.unlimited);
		const Vec2 limited = Vec2(joystick->GetInputDirection());
		EXPECT_LE(glm::length(limited), 1.0f + 1e-5f);
		expectNear(axes(), limited);
		// The knob travels a quarter of the background's size at full input: 400 / 4 = 100 units
		// at the right edge, and about 71 on each axis in a corner.
		expectNear(knobPosition(), limited * kBackgroundSize / 4.0f, 1e-2f);
		release(p);
		expectNear(axes(), Vec2(0.0f));
		expectNear(knobPosition(), Vec2(0.0f));
	}
}

TEST_F(SingleJoystickTest, DraggingChangesTheAxesUntilTheFingerLifts) {
	const Vec2 centre = screenPoint(Vec2(0.5f));
	press(centre);
	expectNear(axes(), Vec2(0.0f));
	// A fraction of 0.75 is halfway from the centre to the right edge, so x = (0.75 - 0.5) * 2 =
	// 0.5.
	moveTo(screenPoint(Vec2(0.75f, 0.5f)));
	expectNear(axes(), Vec2(0.5f, 0.0f));
	// Beyond the background the input stays at length one and the fixed background does not move.
	const auto before = backgroundRect().screenCorners();
	// A y fraction of 3 would be an input of 5 before limiting.
	moveTo(screenPoint(Vec2(0.5f, 3.0f)));
	expectNear(axes(), Vec2(0.0f, 1.0f));
	expectNear(backgroundRect().screenCorners()[0], before[0]);
	release(screenPoint(Vec2(0.5f, 3.0f)));
	expectNear(axes(), Vec2(0.0f));
}

TEST_F(SingleJoystickTest, ALooseBackgroundFollowsAFingerOutsideTheCircleAndStaysOnTheCanvas) {
	joystick->joystickStaysInFixedPosition = false;
	const Vec2 centre = screenPoint(Vec2(0.5f));
	press(centre);
	const auto before = backgroundRect().canvasCorners();
	// Window y points down and canvas y points up, so this negative offset moves the finger up.
	// The half height is 200, which makes 150 an input of 0.75.
	moveTo(centre + Vec2(0.0f, -150.0f)); // inside: 0.75 up, no move
	expectNear(backgroundRect().canvasCorners()[0], before[0]);
	// The shift is this event's own movement, from 150 to 300, and not the 100 by which the finger
	// is past the edge. On the canvas it shows as plus 150.
	moveTo(centre + Vec2(0.0f, -300.0f)); // outside: the background follows this event's 150
	expectNear(backgroundRect().canvasCorners()[0], before[0] + Vec2(0.0f, 150.0f));
	// A finger far outside the window must not pull the background along: its corners have to stay
	// within the canvas reference size.
	moveTo(Vec2(5000.0f, -5000.0f));
	const auto corners = backgroundRect().canvasCorners();
	EXPECT_LE(corners[2].x, platform::kCanvasReferenceSize.x + 1e-3f);
	EXPECT_LE(corners[2].y, platform::kCanvasReferenceSize.y + 1e-3f);
	EXPECT_GE(corners[0].x, -1e-3f);
	EXPECT_GE(corners[0].y, -1e-3f);
}

TEST_F(JoystickTest, MissingImagesAreLoggedAndTheJoystickStaysSilent) {
	// The first object has no image at all and the second has an image but no child for the knob,
	// so each triggers a different log line, once.
	platform::RectTransform& bare = platform::createUiObject(world(), "Bare", canvasRect(), kBackgroundSize);
	bare.gameObject().addComponent<SingleJoystick>();
	platform::Image& noKnob = addImage("NoKnob", Vec2(0.0f), kBackgroundSize);
	noKnob.gameObject().addComponent<SingleJoystick>();
	step();
	EXPECT_EQ(log().count(JoystickBase::kNoImageLine), 1u);
	EXPECT_EQ(log().count(JoystickBase::kNoHandleLine), 1u);
}

class FloatingJoystickTest : public JoystickTest {
protected:
	FloatingJoystickTest() {
		// The whole lower half takes the fingers; its image is invisible.
		platform::Image& area = addImage("JoystickArea", Vec2(0.0f, -480.0f), Vec2(1080.0f, 960.0f));
		area.setAlpha(0.0f);
		platform::Image& background = addImage("Background", Vec2(0.0f), kBackgroundSize, &area.rectTransform());
		// Background and knob lie over the area and would catch the pointer themselves; with
		// raycasts off, presses reach the area that owns the joystick.
		background.setRaycastTarget(false);
		platform::Image& knob = addImage("Knob", Vec2(0.0f), kKnobSize, &background.rectTransform());
		knob.setRaycastTarget(false);
		// The area is inactive while the joystick is added and its images are assigned, so both
		// are already set when it becomes active.
		area.gameObject().setActive(false);
		joystick = &area.gameObject().addComponent<JoystickF>();
		joystick->bgImage = &background;
		joystick->joystickKnobImage = &knob;
		area.gameObject().setActive(true);
		step();
	}

	bool backgroundShown() const { return joystick->bgImage->gameObject().activeInHierarchy(); }
	// Builds an event whose press position equals its current position, for calling the handlers
	// without the input system.
	platform::PointerEvent at(Vec2 p) const {
		platform::PointerEvent event;
		event.position = p;
		event.pressPosition = p;
		return event;
	}

	JoystickF* joystick = nullptr;
};

TEST_F(FloatingJoystickTest, ShowsUnderTheFingerAndHidesWhenItLifts) {
	EXPECT_FALSE(backgroundShown());
	const Vec2 finger(300.0f, 1500.0f);
	press(finger);
	ASSERT_TRUE(backgroundShown());
	expectNear(joystick->bgImage->rectTransform().screenCentre(), finger);
	expectNear(axes(), Vec2(0.0f));
	moveTo(finger + Vec2(200.0f, 0.0f)); // half the background's width: input 0.5
	expectNear(axes(), Vec2(0.5f, 0.0f));
	release(finger + Vec2(200.0f, 0.0f));
	EXPECT_FALSE(backgroundShown());
	expectNear(axes(), Vec2(0.0f));
	EXPECT_EQ(joystick->touchCounter, 0);
}

TEST_F(FloatingJoystickTest, ASecondFingerChangesNothingAndLiftingTheFirstOfTwoKeepsItShown) {
	const Vec2 first(300.0f, 1500.0f);
	// The mouse feed has a single pointer, so two overlapping touches are made by calling the
	// handlers directly.
	joystick->onPointerDown(at(first));
	// Dragging 100 up over a half height of 200 gives (0, 0.5), a non-zero input that a wrongly
	// handled second press would disturb.
	joystick->onDrag(at(first + Vec2(0.0f, -100.0f)));
	const Vec2 heldInput = axes();
	const Vec2 centre = joystick->bgImage->rectTransform().screenCentre();
	joystick->onPointerDown(at(Vec2(800.0f, 1700.0f)));
	EXPECT_EQ(joystick->touchCounter, 2);
	expectNear(axes(), heldInput);
	expectNear(joystick->bgImage->rectTransform().screenCentre(), centre);
	// The counter goes from 2 to 1 here, and the background hides only when it reaches 0.
	joystick->onPointerUp(at(first));
	EXPECT_TRUE(backgroundShown());
	joystick->onPointerUp(at(Vec2(800.0f, 1700.0f)));
	EXPECT_FALSE(backgroundShown());
	expectNear(axes(), Vec2(0.0f));
}

TEST_F(FloatingJoystickTest, AReleaseWithoutAPressNeverTakesTheCounterBelowZero) {
	// If the counter went to -2, the next press would bring it to -1 instead of 1.
	joystick->onPointerUp(at(Vec2(300.0f, 1500.0f)));
	joystick->onPointerUp(at(Vec2(300.0f, 1500.0f)));
	EXPECT_EQ(joystick->touchCounter, 0);
	// The next press still shows it.
	press(Vec2(300.0f, 1500.0f));
	EXPECT_TRUE(backgroundShown());
	EXPECT_EQ(joystick->touchCounter, 1);
}

TEST_F(FloatingJoystickTest, DisablingMidTouchResetsEverything) {
	press(Vec2(300.0f, 1500.0f));
	// The finger is now 300 to the right, past the 200 half width, so there is a real input for
	// the disabling to clear.
	moveTo(Vec2(600.0f, 1500.0f));
	joystick->setEnabled(false);
	EXPECT_FALSE(backgroundShown());
	EXPECT_EQ(joystick->touchCounter, 0);
	expectNear(axes(), Vec2(0.0f));
}

} // namespace
