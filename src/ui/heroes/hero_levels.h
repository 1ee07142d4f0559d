#pragma once

#include "core/data/date_time.h"
#include "core/data/survivors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What the hero screens read from one hero's level table. A level counts from 1 and entry n of the
/// table describes level n + 1; a level at or above the record's top level is the top (a stored level
/// past it is shown as the top, never rewritten), and a level below 1 reads as level 1.
class HeroLevelTable {
public:
	HeroLevelTable(const std::vector<Survivors::SurvivorLevels>& levels, std::int32_t maxLevel);

	bool IsTop(std::int32_t level) const { return level >= m_maxLevel; }
	/// Gold for the step from `level` to the next: entry `level`'s cost. None at the top, or when the
	/// table has no such entry.
	std::optional<std::int32_t> Cost(std::int32_t level) const;
	/// The shown base power: 10 x the table power of that level (0 without a table).
	float GetLevelPower(std::int32_t level) const;
	/// What the next level adds to the base power; none at the top.
	std::optional<float> Gain(std::int32_t level) const;

private:
	const std::vector<Survivors::SurvivorLevels>& m_levels;
	std::int32_t m_maxLevel;
};

/// The passive abilities' share in the shown power: (1 + crit chance) x (1 + attack speed) x (1 + damage).
float heroPowerMultiplier(float criticalHitChance, float attackSpeedBonus, float damageBonus);

/// The cell's power text: the power in white, then "+" and the gain when there is one.
std::string heroPowerText(double power, std::optional<double> gain);

/// Where a hero stands toward its next perk.
struct PerkProgress {
	/// Share of the way to the next perk, 0 to below 1.
	float fill = 0.0f;
	/// Levels past the last perk.
	std::int32_t step = 0;
	/// The last perk reached (0 for the first), -1 before the first.
	std::int32_t lastPerk = -1;
};
PerkProgress heroPerkProgress(std::int32_t level, std::int32_t levelsPerPerk, std::int32_t perkCount);

/// The perk list's content offset that keeps the last reached row in sight: none until `fromRow` is
/// reached, then rowHeight x row - offset.
std::optional<float> perkListOffset(std::int32_t lastRow, std::int32_t fromRow, float rowHeight, float offset);

/// Gems for `missingGold` when one gem buys `goldPerGem`: the smallest whole count not below their
/// quotient (single precision), at least 1 and at most the largest 32-bit value. None when a gem buys
/// nothing, so the trade cannot be offered.
std::optional<std::int32_t> tradeGemsFor(double missingGold, float goldPerGem);

/// A countdown as the locked heroes show it: "d hh:mm:ss" with at least a day left, else "hh:mm:ss".
std::string heroCountdownText(TimeSpan remaining);

/// Time left until a day-locked hero opens. None while the clock does not know the time or the first
/// entry is not dated yet: nothing can be counted then.
std::optional<TimeSpan> heroOpensIn(DateTime firstEnterDate, std::int32_t daysToOpen, bool clockKnown, DateTime now);
