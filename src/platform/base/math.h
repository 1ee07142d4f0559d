#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace platform {

/// The engine's vector types: y is up, +z is forward, +x is right; units are metres and radians
/// unless a name says degrees.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

/// A rotation about +y by `degrees`; positive turns +z toward +x.
inline Quat fromYawDegrees(float degrees) {
	return glm::angleAxis(degrees * kDegToRad, Vec3(0.0f, 1.0f, 0.0f));
}

/// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game-editor order).
inline Quat fromEulerDegrees(Vec3 degrees) {
	const Quat qy = glm::angleAxis(degrees.y * kDegToRad, Vec3(0, 1, 0));
	const Quat qx = glm::angleAxis(degrees.x * kDegToRad, Vec3(1, 0, 0));
	const Quat qz = glm::angleAxis(degrees.z * kDegToRad, Vec3(0, 0, 1));
	return qy * qx * qz;
}

/// The yaw in degrees of a rotation's forward axis, in (-180, 180].
inline float yawDegrees(const Quat& q) {
	const Vec3 f = q * Vec3(0.0f, 0.0f, 1.0f);
	return std::atan2(f.x, f.z) * kRadToDeg;
}

/// Euler angles in degrees (x pitch, y yaw, z roll, each in [0, 360)) of a rotation; inverse of fromEulerDegrees.
Vec3 eulerDegreesOf(const Quat& q);

inline const Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

} // namespace platform
