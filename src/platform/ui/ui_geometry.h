#pragma once

#include "platform/base/math.h"

#include <glm/mat3x3.hpp>

#include <array>

namespace platform {

/// A rectangle in interface units, y up: `position` is its lower-left corner.
struct UiRect {
	Vec2 position{0.0f};
	Vec2 size{0.0f};

	Vec2 min() const { return position; }
	Vec2 max() const { return position + size; }
	Vec2 centre() const { return position + size * 0.5f; }
	/// Edges count as inside.
	bool contains(Vec2 point) const {
		return point.x >= position.x && point.y >= position.y && point.x <= position.x + size.x &&
			   point.y <= position.y + size.y;
	}
	bool operator==(const UiRect&) const = default;
};

/// A 2D affine map (rotation, scale, translation) as a 3x3 matrix acting on (x, y, 1).
using UiMatrix = glm::mat3;

inline Vec2 applyMatrix(const UiMatrix& m, Vec2 p) {
	const glm::vec3 r = m * glm::vec3(p, 1.0f);
	return {r.x, r.y};
}

/// Translation, then a counter-clockwise rotation in degrees, then a scale (applied to points in that reverse order).
inline UiMatrix makeUiMatrix(Vec2 translation, float rotationDegrees, Vec2 scale) {
	const float a = rotationDegrees * kDegToRad;
	const float c = std::cos(a);
	const float s = std::sin(a);
	// Column-major: columns are the images of the x and y axes and the translation.
	return UiMatrix(glm::vec3(c * scale.x, s * scale.x, 0.0f), glm::vec3(-s * scale.y, c * scale.y, 0.0f),
					glm::vec3(translation, 1.0f));
}

/// The counter-clockwise angle in degrees of a matrix's x axis.
inline float matrixRotationDegrees(const UiMatrix& m) {
	return std::atan2(m[0][1], m[0][0]) * kRadToDeg;
}

/// Lengths of a matrix's axes (its scale, sign lost).
inline Vec2 matrixScale(const UiMatrix& m) {
	return {glm::length(Vec2(m[0][0], m[0][1])), glm::length(Vec2(m[1][0], m[1][1]))};
}

} // namespace platform
