#pragma once

#include <cstdint>
#include <vector>

/// The weighted choice of the waves: sum the weights, draw r uniformly from [0, sum), take the first
/// index whose running total exceeds r. Weights below 0 count as 0. With no weight above 0 (or no
/// weights) the answer is 0.
std::int32_t weightedIndex(const std::vector<std::int32_t>& weights, std::int64_t r);

/// weightedIndex with r drawn from the game's random source.
std::int32_t drawWeightedIndex(const std::vector<std::int32_t>& weights);
