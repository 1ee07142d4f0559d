#pragma once

#include <cstdint>

/// One day of the daily bonus streak; only its reward kinds exist so far.
struct DailyBonusData {
	enum class RewardType : std::int32_t { Money = 0, Multiplier = 1, Booster = 2 };
};
