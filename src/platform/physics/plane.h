#pragma once

#include "platform/base/math.h"

#include <cmath>

namespace platform {

// The ground plane that physics and navigation work in. World x maps to plane x and world z to plane y;
// height (world y) stays with the transform. A yaw is a turn about world +y in radians, positive from +z
// toward +x (clockwise seen from above). Local offsets on a body map the same way (local x -> x, local z -> y),
// so the physics angle of a body is the negated yaw.

/// A world position or direction on the plane (its height dropped).
inline Vec2 toPlane(Vec3 world) {
	return Vec2(world.x, world.z);
}

/// A plane point back in the world at `height` metres.
inline Vec3 fromPlane(Vec2 plane, float height = 0.0f) {
	return Vec3(plane.x, height, plane.y);
}

/// The angle in (-pi, pi], radians.
inline float wrapAngle(float radians) {
	float wrapped = std::remainder(radians, 2.0f * kPi);
	if (wrapped <= -kPi) {
		wrapped += 2.0f * kPi;
	}
	return wrapped;
}

/// The physics body angle (counter-clockwise from plane +x) for a world yaw in radians.
inline float planeAngleFromYaw(float yawRadians) {
	return -yawRadians;
}

/// The world yaw in (-pi, pi] for a physics body angle.
inline float yawFromPlaneAngle(float planeAngle) {
	return wrapAngle(-planeAngle);
}

/// The forward axis (local +z) of a yaw, on the plane: (sin yaw, cos yaw).
inline Vec2 planeForward(float yawRadians) {
	return Vec2(std::sin(yawRadians), std::cos(yawRadians));
}

/// The right axis (local +x) of a yaw, on the plane: (cos yaw, -sin yaw).
inline Vec2 planeRight(float yawRadians) {
	return Vec2(std::cos(yawRadians), -std::sin(yawRadians));
}

/// A local plane offset (x right, y forward) turned by a yaw into world plane axes.
inline Vec2 rotateOnPlane(Vec2 local, float yawRadians) {
	return local.x * planeRight(yawRadians) + local.y * planeForward(yawRadians);
}

/// The yaw in (-pi, pi] whose forward axis points along `direction`; 0 for a zero direction.
inline float yawOfPlaneDirection(Vec2 direction) {
	if (direction.x == 0.0f && direction.y == 0.0f) {
		return 0.0f;
	}
	return std::atan2(direction.x, direction.y);
}

/// Rate of yaw change (radians per second) to and from a physics angular velocity.
inline float planeAngularVelocityFromYawRate(float yawRate) {
	return -yawRate;
}
inline float yawRateFromPlaneAngularVelocity(float angularVelocity) {
	return -angularVelocity;
}

} // namespace platform
