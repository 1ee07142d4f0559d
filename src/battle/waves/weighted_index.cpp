/*
 * Picks a list index at random in proportion to its weight, adding in 64 bits so that large
 * weights cannot overflow the sum.
 */
#include "battle/waves/weighted_index.h"

#include "platform/scene/random.h"

#include <algorithm>
#include <limits>

namespace {

std::int64_t weightSum(const std::vector<std::int32_t>& weights) {
	std::int64_t sum = 0;
	for (const std::int32_t weight : weights) {
		sum += std::max(weight, 0);
	}
	return sum;
}

} // namespace

// Weights {2, -1, 3} give running totals 2, 2, 5: r of 1 picks index 0 and r of 2 picks index 2,
// while index 1 never wins.
std::int32_t weightedIndex(const std::vector<std::int32_t>& weights, std::int64_t r) {
	std::int64_t total = 0;
	for (std::size_t i = 0; i < weights.size(); ++i) {
		total += std::max(weights[i], 0);
		if (total > r) {
			return static_cast<std::int32_t>(i);
		}
	}
	return 0;
}

std::int32_t drawWeightedIndex(const std::vector<std::int32_t>& weights) {
	const std::int64_t sum = weightSum(weights);
	// The sum of 32-bit weights can pass the random source's int range only with absurd content.
	const int bound = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
	return weightedIndex(weights, platform::random().range(0, bound));
}
