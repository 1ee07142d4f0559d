#pragma once

#include <algorithm>

namespace platform {

/// The one ease curve of every tween in the game: quadratic ease-out (fast start, gentle stop).
/// `t` is the share of the duration that has passed, clamped to [0, 1]; returns the share of the way covered.
inline float easeOut(float t) {
	const float c = std::clamp(t, 0.0f, 1.0f);
	return 1.0f - (1.0f - c) * (1.0f - c);
}

} // namespace platform
