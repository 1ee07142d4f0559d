/*
 * Turns a hero's level table and a few saved values into the numbers and texts of the hero
 * screens, without touching the hub or the screen. HeroLevelTable answers for cost, power and gain
 * at one level, and the free functions beside it cover the perk bar, the gold trade and the
 * countdown. A result that does not exist comes back as an empty optional, so callers must check
 * before using it.
 */
#include "ui/heroes/hero_levels.h"

#include "ui/common/abbreviation_utility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

// Keeps a reference to the levels, so the vector must outlive this view; a temporary would leave
// it dangling.
HeroLevelTable::HeroLevelTable(const std::vector<Survivors::SurvivorLevels>& levels, std::int32_t maxLevel)
	: m_levels(levels), m_maxLevel(maxLevel) {}

std::optional<std::int32_t> HeroLevelTable::Cost(std::int32_t level) const {
	const std::int32_t from = std::max(level, 1);
	if (IsTop(from) || static_cast<std::size_t>(from) >= m_levels.size()) {
		return std::nullopt;
	}
	return m_levels[static_cast<std::size_t>(from)].cost;
}

float HeroLevelTable::GetLevelPower(std::int32_t level) const {
	if (m_levels.empty()) {
		return 0.0f;
	}
	const std::size_t last = m_levels.size() - 1;
	// Levels past the table reuse its last entry: with 3 entries and a top level of 5, Gain(3) is
	// 0 while Cost(3) is none.
	const std::size_t entry = std::min(static_cast<std::size_t>(std::max(level - 1, 0)), last);
	return 10.0f * m_levels[entry].power;
}

std::optional<float> HeroLevelTable::Gain(std::int32_t level) const {
	const std::int32_t from = std::max(level, 1);
	if (IsTop(from)) {
		return std::nullopt;
	}
	return GetLevelPower(from + 1) - GetLevelPower(from);
}

float heroPowerMultiplier(float criticalHitChance, float attackSpeedBonus, float damageBonus) {
	return (1.0f + criticalHitChance) * (1.0f + attackSpeedBonus) * (1.0f + damageBonus);
}

std::string heroPowerText(double power, std::optional<double> gain) {
	std::string text = "<color=#ffffff>" + AbbreviationUtility::AbbreviateNumber(power, 2) + "</color>";
	if (gain) {
		text += "+" + AbbreviationUtility::AbbreviateNumber(*gain, 2);
	}
	return text;
}

PerkProgress heroPerkProgress(std::int32_t level, std::int32_t levelsPerPerk, std::int32_t perkCount) {
	PerkProgress progress;
	if (levelsPerPerk <= 0) {
		return progress;
	}
	const std::int32_t reached = std::max(level, 0);
	progress.step = reached % levelsPerPerk;
	progress.fill = static_cast<float>(progress.step) / static_cast<float>(levelsPerPerk);
	// With 5 levels per perk and 3 perks, level 7 gives step 2, fill 0.4 and lastPerk 0; level 23
	// gives step 3 and lastPerk 2, held there by the perk count.
	progress.lastPerk = std::min(reached / levelsPerPerk, perkCount) - 1;
	return progress;
}

std::optional<float> perkListOffset(std::int32_t lastRow, std::int32_t fromRow, float rowHeight, float offset) {
	if (lastRow < fromRow) {
		return std::nullopt;
	}
	return rowHeight * static_cast<float>(lastRow) - offset;
}

std::optional<std::int32_t> tradeGemsFor(double missingGold, float goldPerGem) {
	if (!(goldPerGem > 0.0f) || !std::isfinite(goldPerGem)) {
		return std::nullopt;
	}
	const float gems = std::ceil(static_cast<float>(missingGold) / goldPerGem);
	constexpr float kMost = static_cast<float>(std::numeric_limits<std::int32_t>::max());
	// The largest 32-bit value rounds up to 2147483648 as a float, so the strict comparison keeps
	// the cast below in range, and its negated form also sends NaN to the cap.
	if (!(gems < kMost)) {
		return std::numeric_limits<std::int32_t>::max();
	}
	return std::max(static_cast<std::int32_t>(gems), 1);
}

std::string heroCountdownText(TimeSpan remaining) {
	const TimeSpan left = std::max(remaining, TimeSpan::Zero());
	char text[48];
	if (left.Days() >= 1) {
		std::snprintf(text, sizeof text, "%d %02d:%02d:%02d", left.Days(), left.Hours(), left.Minutes(),
					  left.Seconds());
	} else {
		std::snprintf(text, sizeof text, "%02d:%02d:%02d", left.Hours(), left.Minutes(), left.Seconds());
	}
	return text;
}

std::optional<TimeSpan> heroOpensIn(DateTime firstEnterDate, std::int32_t daysToOpen, bool clockKnown, DateTime now) {
	if (!clockKnown || firstEnterDate.isUnset()) {
		return std::nullopt;
	}
	// Goes negative once the opening day has passed; heroCountdownText shows that as 00:00:00.
	return firstEnterDate.Add(TimeSpan::FromDays(daysToOpen)) - now;
}
