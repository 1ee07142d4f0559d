/*
 * Draws uniform numbers from a seeded engine, accepting swapped float bounds and empty integer
 * ranges.
 */
#include "platform/scene/random.h"

#include <utility>

namespace platform {

float Random::range(float min, float max) {
	if (max < min) {
		std::swap(min, max);
	}
	// The distribution excludes its upper bound, so stepping to the next float lets max come up.
	return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(m_engine);
}

int Random::range(int min, int maxExclusive) {
	if (maxExclusive <= min) {
		return min;
	}
	return std::uniform_int_distribution<int>(min, maxExclusive - 1)(m_engine);
}

Random& random() {
	static Random r;
	return r;
}

} // namespace platform
