/*
 * Checks the conversions between yaw angles, directions and positions on the ground plane, and the
 * angle the physics engine uses. One table of headings with their expected forward and right axes
 * drives the first three tests, so the plane helpers, the 3D rotation and the physics angle are
 * all held to the same convention. Conversions back from a direction and between 2D and 3D
 * positions are tested on their own.
 */
#include "platform/physics/plane.h"

#include "platform/base/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Vec2;
using platform::Vec3;

constexpr float kTolerance = 1e-5f;

void expectNear(Vec2 actual, Vec2 expected) {
	EXPECT_NEAR(actual.x, expected.x, kTolerance);
	EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

// Plane vectors hold world x in their first component and world z in their second. The rows for
// -90 and 270 degrees share their axes, which covers a yaw outside the half-turn range.
struct YawCase {
	float yawDegrees;
	Vec2 forward; // plane (x, z)
	Vec2 right;
};

// A positive yaw turns +z toward +x: clockwise seen from above.
const YawCase kYawCases[] = {
	{0.0f, {0.0f, 1.0f}, {1.0f, 0.0f}},
	{90.0f, {1.0f, 0.0f}, {0.0f, -1.0f}},
	{180.0f, {0.0f, -1.0f}, {-1.0f, 0.0f}},
	{-90.0f, {-1.0f, 0.0f}, {0.0f, 1.0f}},
	{270.0f, {-1.0f, 0.0f}, {0.0f, 1.0f}},
	{45.0f, {std::sqrt(0.5f), std::sqrt(0.5f)}, {std::sqrt(0.5f), -std::sqrt(0.5f)}},
};

TEST(Plane, YawTableGivesForwardAndRightAxes) {
	for (const YawCase& c : kYawCases) {
		SCOPED_TRACE(c.yawDegrees);
		const float yaw = c.yawDegrees * platform::kDegToRad;
		expectNear(platform::planeForward(yaw), c.forward);
		expectNear(platform::planeRight(yaw), c.right);
		expectNear(platform::rotateOnPlane(Vec2(0.0f, 1.0f), yaw), c.forward);
		expectNear(platform::rotateOnPlane(Vec2(1.0f, 0.0f), yaw), c.right);
	}
}

TEST(Plane, AgreesWithTheTransformRotationOfTheSameYaw) {
	for (const YawCase& c : kYawCases) {
		SCOPED_TRACE(c.yawDegrees);
		const platform::Quat rotation = platform::fromYawDegrees(c.yawDegrees);
		expectNear(platform::toPlane(rotation * Vec3(0.0f, 0.0f, 1.0f)), c.forward);
		expectNear(platform::toPlane(rotation * Vec3(1.0f, 0.0f, 0.0f)), c.right);
	}
}

TEST(Plane, PhysicsAngleIsCounterClockwiseAndRoundTrips) {
	for (const YawCase& c : kYawCases) {
		SCOPED_TRACE(c.yawDegrees);
		const float yaw = c.yawDegrees * platform::kDegToRad;
		const float angle = platform::planeAngleFromYaw(yaw);
		// Box2D turns its local x axis by the angle counter-clockwise: it must land on the yaw's right axis.
		expectNear(Vec2(std::cos(angle), std::sin(angle)), c.right);
		const float back = platform::yawFromPlaneAngle(angle);
		// A yaw of 270 degrees comes back as -90. The difference is a full turn, which the
		// remainder reduces to zero.
		EXPECT_NEAR(std::remainder(back - yaw, 2.0f * platform::kPi), 0.0f, kTolerance);
		EXPECT_GT(back, -platform::kPi);
		EXPECT_LE(back, platform::kPi);
	}
}

TEST(Plane, YawOfDirectionInvertsForwardAndZeroDirectionIsZero) {
	for (const float degrees : {0.0f, 30.0f, 90.0f, 135.0f, -45.0f, -170.0f}) {
		const float yaw = degrees * platform::kDegToRad;
		// Scaling by 3 shows that the length of the direction does not matter. The angles stay
		// within half a turn, so they can be compared directly.
		EXPECT_NEAR(platform::yawOfPlaneDirection(platform::planeForward(yaw) * 3.0f), yaw, kTolerance) << degrees;
	}
	EXPECT_EQ(platform::yawOfPlaneDirection(Vec2(0.0f)), 0.0f);
}

TEST(Plane, PositionsDropAndRestoreHeight) {
	expectNear(platform::toPlane(Vec3(1.0f, 7.0f, -2.0f)), Vec2(1.0f, -2.0f));
	const Vec3 back = platform::fromPlane(Vec2(1.0f, -2.0f), 3.0f);
	// Compared exactly, since the components are only moved and not computed.
	EXPECT_EQ(back, Vec3(1.0f, 3.0f, -2.0f));
}

} // namespace
