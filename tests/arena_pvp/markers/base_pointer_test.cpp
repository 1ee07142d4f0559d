/*
 * Places targets around a squad at the origin and checks where the marker on the canvas ends up,
 * when its arrow and distance text show, and when it stays hidden. The fixture builds the camera,
 * canvas and marker by hand and links them to the pointer before the first frame. Tests then
 * replace the target list, let a few frames run and read the marker's state.
 */
#include "arena_pvp/markers/base_pointer.h"
#include "core/data/static_constants.h"
#include "platform/render/camera_components.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_rect.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Vec2;
using platform::Vec3;

constexpr Vec2 kCanvas{1080.0f, 1920.0f};
constexpr float kMarkerSide = 100.0f;

/// A portrait camera over the squad at the origin and a marker on a 1080 x 1920 canvas.
class BasePointerTest : public testing_support::HeadlessWorldTest {
protected:
	BasePointerTest() {
		// The pointer shows nothing without this preference, as the last test proves, so it is set
		// before anything else.
		platform::prefs().setString(std::string(StaticConstants::AbilityTutorialCompleted), "1");
		platform::GameObject& rig = world().createObject("Camera");
		auto& camera = rig.addComponent<platform::CameraComponent>();
		camera.setView(60.0f, 19.0f);
		camera.setFieldOfView(60.0f);
		// The viewport has the canvas's 9:16 shape at half its size, so one pixel covers two
		// canvas units in both directions.
		camera.setViewportSize(540, 960);

		platform::GameObject& squad = world().createObject("CameraTarget");
		platform::GameObject& canvas = world().createObject("Canvas");
		canvas.addComponent<platform::RectTransform>().setSizeDelta(kCanvas);
		platform::GameObject& image = world().createObject("Marker", &canvas.transform());
		image.addComponent<platform::RectTransform>().setSizeDelta(Vec2(kMarkerSide));
		image.setActive(false);
		platform::GameObject& arrow = world().createObject("Arrow", &image.transform());
		arrowRect = &arrow.addComponent<platform::RectTransform>();
		platform::GameObject& distance = world().createObject("Distance", &image.transform());
		distance.addComponent<platform::RectTransform>();
		text = &distance.addComponent<platform::Text>();
		text->setEnabled(false);

		// The pointer sits on the canvas and not on the marker, so hiding the marker does not
		// switch off the component that has to show it again.
		pointer = &canvas.addComponent<BasePointer>();
		pointer->arrow = arrowRect;
		pointer->CanvasRect = canvas.getComponent<platform::RectTransform>();
		pointer->distanceText = text;
		pointer->cameraTarget = &squad.transform();
		marker = image.getComponent<platform::RectTransform>();
		// The first frame comes only after every link is set.
		step();
	}

	// Adds a second target about 99 m from the squad, so the nearer one has to be picked. With the
	// show distance raised to 100 both are in range, and the expected "50m" then proves the
	// choice.
	void aimAt(Vec3 target) {
		pointer->targets = {Vec3(70.0f, 0.0f, 70.0f), target};
		step(3);
	}
	bool markerShown() const { return marker->gameObject().activeSelf(); }
	bool arrowShown() const { return arrowRect->gameObject().activeSelf(); }

	BasePointer* pointer = nullptr;
	platform::RectTransform* marker = nullptr;
	platform::RectTransform* arrowRect = nullptr;
	platform::Text* text = nullptr;
};

TEST_F(BasePointerTest, ShowsOnlyWithinItsDistanceOverTheTargetOrOnTheEdgeWithArrowAndMetres) {
	// Half the canvas less half the marker: 540 - 50 = 490, which keeps the whole marker on
	// screen. The bottom edge is worked out the same way, 960 - 50 = 910 below the centre, then
	// raised by `bottomOffset`.
	const float edgeX = kCanvas.x / 2.0f - kMarkerSide / 2.0f;
	const float bottomEdge = -(kCanvas.y / 2.0f - kMarkerSide / 2.0f - BasePointer::bottomOffset);

	aimAt(Vec3(0.0f, 0.0f, 21.0f));
	EXPECT_FALSE(markerShown()) << "21 m is beyond the default 20";

	aimAt(Vec3(2.0f, 0.0f, 2.0f));
	ASSERT_TRUE(markerShown());
	EXPECT_FALSE(arrowShown()) << "on screen the marker stands over the target";
	EXPECT_GT(marker->anchoredPosition().x, 0.0f);
	EXPECT_LT(marker->anchoredPosition().x, edgeX);
	EXPECT_FALSE(text->enabled()) << "the metres come half a second later";
	// Just past the half second, so the text is due but the wait stays short.
	advance(0.6);
	EXPECT_TRUE(text->enabled());

	// 18 m is inside the default range of 20 but outside the camera's view, which separates the
	// edge case from the hidden one.
	aimAt(Vec3(18.0f, 0.0f, 0.0f));
	EXPECT_TRUE(arrowShown()) << "off screen to the right: on the edge";
	EXPECT_FLOAT_EQ(marker->anchoredPosition().x, edgeX);
	EXPECT_NEAR(arrowRect->rotationDegrees(), 0.0f, 15.0f) << "pointing right";
	EXPECT_EQ(text->text(), "18m");

	// Behind the camera the projection lands in the upper half; the marker goes to the bottom instead.
	pointer->showDistance = 100.0f;
	aimAt(Vec3(0.0f, 0.0f, -50.0f));
	EXPECT_TRUE(arrowShown());
	EXPECT_FLOAT_EQ(marker->anchoredPosition().y, bottomEdge);
	EXPECT_EQ(text->text(), "50m");

	// With no targets left, the marker and the metres must both go, even though they were showing
	// a moment ago.
	pointer->targets.clear();
	step(3);
	EXPECT_FALSE(markerShown());
	EXPECT_FALSE(text->enabled());
}

TEST_F(BasePointerTest, WithoutTheAbilityTutorialDoneOutsideTheTutorialItNeverShows) {
	platform::prefs().deleteKey(std::string(StaticConstants::AbilityTutorialCompleted));
	// The same target brings the marker up in the test above, so the missing preference is what
	// keeps it hidden here.
	aimAt(Vec3(2.0f, 0.0f, 2.0f));
	EXPECT_FALSE(markerShown());
}

} // namespace
