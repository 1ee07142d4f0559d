#pragma once

#include <cstdint>
#include <string>

/// Kills of one boss, by its display name as the wave tables give it; `rewarded` and `rewardedStage`
/// belong to the wanted list.
struct KilledBosses {
	std::string name;
	std::int32_t count = 0;
	bool rewarded = false;
	std::int32_t rewardedStage = 0;

	bool IsKilled() const { return count > 0; }
};
