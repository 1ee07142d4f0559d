/*
 * Checks how Camera maps between world, viewport and screen, how rays meet the ground, and how a
 * rig carries a camera after a target. The CameraTest cases start from one pose set in SetUp(),
 * project world points, cast viewport points back to the ground, and compare. FollowRigTest drives
 * a rig by hand: setTarget() gives the goal, update() moves it, recordPhysicsStep() samples it and
 * apply() passes the result to a camera.
 */
#include "platform/render/camera.h"
#include "platform/render/follow_rig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

constexpr float kTolerance = 1e-3f;

class CameraTest : public ::testing::Test {
protected:
	void SetUp() override {
		camera.setViewportSize(540, 960);
		camera.setFieldOfView(60.0f);
		// Puts the camera 18 above the ground and 18 / tan 55°, about 12.6, back from the target,
		// so near (2, 18, -7.6).
		camera.lookAtGround(target, 55.0f, 18.0f);
	}

	const Vec3 target{2.0f, 0.0f, 5.0f};
	Camera camera;
};

TEST_F(CameraTest, LookAtPointProjectsToViewportCentreInFront) {
	const Vec3 v = camera.worldToViewport(target);
	EXPECT_NEAR(v.x, 0.5f, kTolerance);
	EXPECT_NEAR(v.y, 0.5f, kTolerance);
	// Viewport z is the depth ahead of the camera. For the point looked at that is the straight
	// distance, the hypotenuse of 18 and 12.6: about 21.97.
	EXPECT_NEAR(v.z, std::sqrt(18.0f * 18.0f + std::pow(18.0f / std::tan(55.0f * kDegToRad), 2.0f)), 1e-2f);
	EXPECT_TRUE(camera.isInFront(target));
}

TEST_F(CameraTest, RayThroughViewportCentreHitsGroundUnderLookAtPoint) {
	const auto hit = camera.viewportToGround(Vec2(0.5f, 0.5f));
	ASSERT_TRUE(hit.has_value());
	EXPECT_NEAR(hit->x, target.x, kTolerance);
	EXPECT_NEAR(hit->y, 0.0f, kTolerance);
	EXPECT_NEAR(hit->z, target.z, kTolerance);
}

TEST_F(CameraTest, GroundPointsRoundTripThroughViewport) {
	// Even the nearest of these, at z = -1, is still ahead of the camera at z = -7.6; a point
	// behind it could not come back along a forward ray.
	const Vec3 points[] = {{2, 0, 5}, {-3, 0, 2}, {6, 0, 12}, {0, 0, -1}, {4.5f, 0, 8.25f}};
	for (const Vec3& p : points) {
		SCOPED_TRACE(testing::Message() << p.x << "," << p.z);
		const Vec3 v = camera.worldToViewport(p);
		const auto back = camera.viewportToGround(Vec2(v.x, v.y));
		ASSERT_TRUE(back.has_value());
		EXPECT_NEAR(back->x, p.x, 1e-2f);
		EXPECT_NEAR(back->z, p.z, 1e-2f);
	}
}

TEST_F(CameraTest, RightOfTargetIsRightOnScreenAndFartherIsHigher) {
	// +x is right and +z leads away from the viewer: the handedness the game's yaw relies on.
	EXPECT_GT(camera.worldToViewport(target + Vec3(1, 0, 0)).x, 0.5f);
	EXPECT_GT(camera.worldToViewport(target + Vec3(0, 0, 1)).y, 0.5f);
	const Vec3 screen = camera.worldToScreen(target + Vec3(0, 0, 1));
	EXPECT_LT(screen.y, 480.0f) << "screen y runs down";
	EXPECT_NEAR(camera.worldToScreen(target).x, 270.0f, 0.1f);
}

TEST_F(CameraTest, ViewportEdgesFollowFieldOfViewAndAspect) {
	camera.setPosition(Vec3(0.0f));
	camera.setRotation(kIdentityRotation);
	// At depth 1 the top edge lies at tan 30°, about 0.577. Times the aspect of 540 / 960 that
	// puts the side edge at 0.325, and at 1.026 once the viewport is turned to landscape.
	const float half = 30.0f * kDegToRad;
	// Top edge of the vertical field of view, and the side edge widened by the aspect.
	EXPECT_NEAR(camera.worldToViewport(Vec3(0, std::tan(half), 1)).y, 1.0f, kTolerance);
	EXPECT_NEAR(camera.worldToViewport(Vec3(std::tan(half) * camera.aspect(), 0, 1)).x, 1.0f, kTolerance);
	camera.setViewportSize(960, 540);
	EXPECT_NEAR(camera.aspect(), 960.0f / 540.0f, kTolerance);
	EXPECT_NEAR(camera.worldToViewport(Vec3(std::tan(half) * camera.aspect(), 0, 1)).x, 1.0f, kTolerance);
	// A narrower lens pushes an off-centre point outward.
	const float before = camera.worldToViewport(Vec3(0, 0.2f, 1)).y;
	camera.setFieldOfView(30.0f);
	EXPECT_GT(camera.worldToViewport(Vec3(0, 0.2f, 1)).y, before);
}

TEST_F(CameraTest, PointBehindCameraIsNotInFrontAndComesOutMirrored) {
	// Dividing by a negative depth flips the offset from the centre: 1 up at depth -5 gives y near
	// 0.33 instead of 0.67. Hence x and y mean little until isInFront() has been asked.
	const Vec3 behind = camera.position() - camera.forward() * 5.0f + camera.up() * 1.0f;
	const Vec3 v = camera.worldToViewport(behind);
	EXPECT_LT(v.z, 0.0f);
	EXPECT_FALSE(camera.isInFront(behind));
	EXPECT_FALSE(camera.isInView(behind));
	EXPECT_LT(v.y, 0.5f) << "above the camera, behind it: mirrored below the centre";
}

TEST(GroundIntersection, MissesParallelAndUpwardRays) {
	EXPECT_FALSE(intersectGround(Ray{Vec3(0, 5, 0), Vec3(1, 0, 0)}).has_value());
	EXPECT_FALSE(intersectGround(Ray{Vec3(0, 5, 0), glm::normalize(Vec3(0, 1, 1))}).has_value());
	// With the plane at height 1 the ray falls 4 from y = 5 and gains as much in z. The exact
	// check on y needs the plane's own height, not a value rounded along the ray.
	const auto hit = intersectGround(Ray{Vec3(0, 5, 0), glm::normalize(Vec3(0, -1, 1))}, 1.0f);
	ASSERT_TRUE(hit.has_value());
	EXPECT_NEAR(hit->z, 4.0f, kTolerance);
	EXPECT_EQ(hit->y, 1.0f);
}

TEST(CameraSettingsContent, ShipsTheDefaultFieldOfView) {
	const CameraSettings settings = loadCameraSettings();
	EXPECT_FLOAT_EQ(settings.fieldOfViewDegrees, 60.0f);
	EXPECT_GT(settings.height, 0.0f);
	EXPECT_GT(settings.pitchDegrees, 0.0f);
}

class FollowRigTest : public ::testing::Test {
protected:
	FollowRigTest() : rig(settings()) {}
	static CameraSettings settings() {
		CameraSettings s;
		s.followLerp = 0.5f;
		return s;
	}
	FollowRig rig;
};

TEST_F(FollowRigTest, MoveAtOnceKeepsItsOwnHeight) {
	rig.setPosition(Vec3(0.0f, 1.5f, 0.0f));
	rig.moveAtOnce(Vec3(4.0f, 9.0f, -3.0f));
	EXPECT_EQ(rig.position(), Vec3(4.0f, 1.5f, -3.0f));
}

TEST_F(FollowRigTest, FollowsByItsLerpFactorAndThenSnapsAndStops) {
	rig.setTarget(Vec3(8.0f, 0.0f, 0.0f));
	rig.update();
	EXPECT_NEAR(rig.position().x, 4.0f, kTolerance);
	rig.recordPhysicsStep();
	rig.update();
	rig.recordPhysicsStep();
	EXPECT_TRUE(rig.movedBetweenPhysicsSteps());
	// The two samples so far were 4 and 6. After the rig has settled on 8 it takes two more,
	// because the first of them still differs from the 6 before it.
	for (int i = 0; i < 40; ++i) {
		rig.update();
	}
	EXPECT_EQ(rig.position(), Vec3(8.0f, 0.0f, 0.0f)) << "snaps exactly onto the target";
	rig.recordPhysicsStep();
	rig.recordPhysicsStep();
	EXPECT_FALSE(rig.movedBetweenPhysicsSteps());
}

TEST_F(FollowRigTest, AppliedCameraLooksAtTheRigPlusItsOffset) {
	rig.moveAtOnce(Vec3(3.0f, 0.0f, 7.0f));
	Camera camera;
	rig.apply(camera);
	const Vec3 v = camera.worldToViewport(Vec3(3.0f, 0.0f, 7.0f));
	EXPECT_NEAR(v.x, 0.5f, kTolerance);
	EXPECT_NEAR(v.y, 0.5f, kTolerance);
	const Vec3 before = camera.position();
	rig.setOffset(Vec3(0.0f, 4.0f, -2.0f));
	rig.apply(camera);
	EXPECT_NEAR(glm::length(camera.position() - before - Vec3(0.0f, 4.0f, -2.0f)), 0.0f, kTolerance);
}

} // namespace
} // namespace platform
