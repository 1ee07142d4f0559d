#include "core/common/no_rotatable.h"

#include <algorithm>
#include <cmath>

namespace {

// Euler angles in degrees of a rotation, in the order fromEulerDegrees builds them (z, then x, then y),
// each in [0, 360). The transform offers this only for world rotations.
platform::Vec3 eulerDegreesOf(const platform::Quat& q) {
	const glm::mat3 m = glm::mat3_cast(q);
	const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
	const float ax = std::asin(sx);
	float ay = 0.0f;
	float az = 0.0f;
	if (std::abs(sx) < 0.9999f) {
		ay = std::atan2(m[2][0], m[2][2]);
		az = std::atan2(m[0][1], m[1][1]);
	} else {
		ay = std::atan2(-m[0][2], m[0][0]);
	}
	auto wrap = [](float degrees) { return degrees < 0.0f ? degrees + 360.0f : degrees; };
	return {wrap(ax * platform::kRadToDeg), wrap(ay * platform::kRadToDeg), wrap(az * platform::kRadToDeg)};
}

} // namespace

void NoRotatable::update() {
	const platform::Transform* parent = transform().parent();
	if (parent == nullptr) {
		// Nothing turns it.
		return;
	}
	const platform::Vec3 parentAngles = parent->eulerAngles();
	platform::Vec3 local = eulerDegreesOf(transform().localRotation());
	if (x) {
		local.x = -parentAngles.x;
	}
	if (y) {
		local.y = -parentAngles.y;
	}
	if (z) {
		local.z = -parentAngles.z;
	}
	transform().setLocalRotation(platform::fromEulerDegrees(local));
}
