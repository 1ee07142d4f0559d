#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace platform {

/// The game's one source of randomness; seedable (`--seed`) and replaceable in tests.
class Random {
public:
	explicit Random(std::uint64_t seed = std::random_device{}()) : m_engine(seed) {}
	void seed(std::uint64_t value) { m_engine.seed(value); }
	/// Uniform float in [min, max] (either order).
	float range(float min, float max);
	/// Uniform integer in [min, maxExclusive); min when the range is empty.
	int range(int min, int maxExclusive);
	/// Uniform float in [0, 1].
	float value() { return range(0.0f, 1.0f); }

private:
	std::mt19937_64 m_engine;
};

Random& random();

} // namespace platform
