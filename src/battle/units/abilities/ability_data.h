#pragma once

#include "core/save/passive_ability_types.h"
#include "core/save/save_data.h"

#include <cstdint>
#include <string>
#include <vector>

/// One passive ability: its price and bonus per level, bound to the saved level of its type. The saved
/// record is looked up at each use, so a reloaded or replaced save record is followed.
class AbilityData {
public:
	AbilityData() = default;
	/// Binds the ability to the saved record of its type; a saved level outside 0 to `maxLevel` is brought
	/// back into it (in the record).
	AbilityData(PassiveAbilityTypes type, std::vector<std::int32_t> prices, std::vector<float> bonuses,
				std::int32_t maxLevel);

	PassiveAbilityTypes abilityType = PassiveAbilityTypes::AttackSpeed;
	/// price[L] = gems to go from level L to L + 1.
	std::vector<std::int32_t> price;
	/// bonus[0] = 0, bonus[L] = the bonus at level L.
	std::vector<float> bonus;

	/// The saved record of the ability, or nullptr without a save record; borrow for the current call.
	SaveData::PassiveAbilityData* savedAbility() const;
	/// The saved level (0 without a record).
	std::int32_t level() const;

	bool IsOpened() const { return level() > 0; }
	/// 0 past the table's end.
	std::int32_t GetCurrentPrice() const;
	/// 0 at level 0; for the critical hit a roll: 1 with the level's chance, else 0.
	float GetCurrentBonus() const;
	/// bonus[level], the last value past the end, 0 below 0 or with no values.
	float GetBonusBylevel(std::int32_t bonusLevel) const;
	bool IsMaxLevel() const { return level() >= maxAbilityLevel; }
	std::string GetLocalizedName() const;

	std::int32_t maxAbilityLevel = 0;
};
