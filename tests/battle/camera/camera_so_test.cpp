/*
 * Turns a simulated device and checks how the camera's field of view follows. The fixture replaces
 * the orientation source with a member that tests can set, and changes the viewport along with it.
 * Enough frames then run for the easing to finish before the angle is read.
 */
#include "battle/camera/camera_so.h"
#include "platform/render/camera_components.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CameraSOTest : public testing_support::HeadlessWorldTest {
protected:
	CameraSOTest() {
		platform::GameObject& rig = world().createObject("Camera");
		camera = &rig.addComponent<platform::CameraComponent>();
		camera->setFieldOfView(60.0f);
		camera->setViewportSize(540, 960);
		auto& so = rig.addComponent<CameraSO>();
		// The source reads the fixture's member at each call, so setting `orientation` takes
		// effect without touching the component again.
		so.orientationSource = [this] { return orientation; };
		step();
	}

	// Orientation and window shape change together before any frame runs, so the component never
	// sees a mixed state.
	void hold(DeviceOrientation held, int width, int height) {
		orientation = held;
		camera->setViewportSize(width, height);
		step(60);
	}

	DeviceOrientation orientation = DeviceOrientation::Portrait;
	platform::CameraComponent* camera = nullptr;
};

TEST_F(CameraSOTest, LandscapeWidensTheViewByTheAspectAndPortraitBringsItBack) {
	EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f);
	hold(DeviceOrientation::LandscapeLeft, 960, 540);
	// 60 * 960 / 540 is about 106.67. Comparing whole degrees leaves room for the easing to end
	// slightly off the exact angle.
	EXPECT_EQ(std::floor(camera->fieldOfView()), std::floor(60.0f * 960.0f / 540.0f));
	hold(DeviceOrientation::Portrait, 540, 960);
	EXPECT_EQ(std::floor(camera->fieldOfView()), 60.0f);
}

TEST_F(CameraSOTest, FaceUpLeavesTheFieldOfViewWhereItIs) {
	hold(DeviceOrientation::LandscapeRight, 960, 540);
	const float landscape = camera->fieldOfView();
	for (const DeviceOrientation held : {DeviceOrientation::FaceUp, DeviceOrientation::FaceDown}) {
		// The window is back in portrait shape here, so only the flat orientation can be what
		// holds the landscape angle.
		hold(held, 540, 960);
		EXPECT_FLOAT_EQ(camera->fieldOfView(), landscape);
	}
}

TEST_F(CameraSOTest, AWindowWiderThanTheCameraCanShowEndsAtTheCameraLimit) {
	// 60 x 4 would be 240 degrees; the easing must still end instead of chasing it forever.
	hold(DeviceOrientation::LandscapeLeft, 1920, 480);
	EXPECT_FLOAT_EQ(std::floor(camera->fieldOfView()), 179.0f);
}

// Only a window wider than it is high counts as landscape; a square one is portrait, and one with
// no width has no orientation.
TEST(DeviceOrientationTest, TheWindowShapeStandsForTheOrientation) {
	EXPECT_EQ(orientationOfWindow({540, 960}), DeviceOrientation::Portrait);
	EXPECT_EQ(orientationOfWindow({960, 540}), DeviceOrientation::LandscapeLeft);
	EXPECT_EQ(orientationOfWindow({600, 600}), DeviceOrientation::Portrait);
	EXPECT_EQ(orientationOfWindow({0, 600}), DeviceOrientation::Unknown);
}

} // namespace
