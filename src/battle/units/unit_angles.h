#pragma once

#include "platform/base/math.h"

#include <cmath>

// Yaw angles in degrees as the fighters turn: always the shortest way through 0/360.

/// How far `target` lies from `current`, wrapped into (-180, 180].
inline float DeltaAngle(float current, float target) {
	float delta = std::fmod(target - current, 360.0f);
	if (delta < 0.0f) {
		delta += 360.0f;
	}
	if (delta > 180.0f) {
		delta -= 360.0f;
	}
	return delta;
}

/// From `from` toward `to` by the share `t` (clamped to [0, 1]) of the shortest turn.
inline float LerpAngle(float from, float to, float t) {
	const float share = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
	return from + DeltaAngle(from, to) * share;
}

/// The signed angle on the ground plane from `forward` to `direction`, in degrees: positive toward `right`.
/// 0 when either vector has no length on the plane.
inline float SignedPlaneAngle(platform::Vec3 direction, platform::Vec3 forward, platform::Vec3 right) {
	const platform::Vec2 d(direction.x, direction.z);
	const platform::Vec2 f(forward.x, forward.z);
	const platform::Vec2 r(right.x, right.z);
	const float lengths = std::sqrt(glm::dot(d, d) * glm::dot(f, f));
	if (!(lengths > 0.0f)) {
		return 0.0f;
	}
	const float cosine = std::fmax(-1.0f, std::fmin(1.0f, glm::dot(d, f) / lengths));
	const float angle = std::acos(cosine) * platform::kRadToDeg;
	return glm::dot(d, r) < 0.0f ? -angle : angle;
}
