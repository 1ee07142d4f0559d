#pragma once

#include "core/data/table_result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The two tables of the waves, text assets content/text/<name>.txt read when the waves manager starts
// (lines split on line feed, cells on ","; every number strict: a cell that is not one is an error).

inline constexpr std::string_view kBossInfoTable = "BossInfoCSV";
inline constexpr std::string_view kStartPointsToGoTable = "StartPointsToGoByLevelCSV";

/// One line of "BossInfoCSV".
struct BossInfoRow {
	/// BossZombie.myNameIs of the boss entries it fills.
	std::string name;
	/// Read and checked, not used (the table writes the boss's world here).
	std::int32_t unused = 0;
	float health = 0.0f;
	std::int32_t pointsToGo = 0;
	std::int32_t gemsReward = 0;
};
TableResult<std::vector<BossInfoRow>> readBossInfo(std::string_view text);

/// "StartPointsToGoByLevelCSV" as one list per world (element world - 1): the k-th line of a world is
/// the value for player level k. A world number outside 1 to `worldCount` is an error naming its line.
TableResult<std::vector<std::vector<std::int32_t>>> readStartPointsToGo(std::string_view text, std::size_t worldCount);
