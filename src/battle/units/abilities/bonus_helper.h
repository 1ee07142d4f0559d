#pragma once

#include "battle/units/abilities/ability_data.h"

#include <vector>

/// Turns the saved ability levels into the bonuses the rest of the game multiplies in.
class BonusHelper {
public:
	/// Takes the record of each type from `abilities`; a missing type gives 0 for its bonus.
	explicit BonusHelper(const std::vector<AbilityData>& abilities);

	AbilityData attackSpeedAbility;
	AbilityData criticalHitAbility;
	AbilityData damageAbility;
	AbilityData goldAbility;

	float AttackSpeedBonus() const { return attackSpeedAbility.GetCurrentBonus(); }
	/// The damage multiplier of one shot: 2 with the critical chance (a fresh roll), else 1.
	float CriticalHitBonus() const { return 1.0f + criticalHitAbility.GetCurrentBonus(); }
	float DamageBonus() const { return damageAbility.GetCurrentBonus(); }
	/// The gold ability's bonus + (the live money multiplier - 1).
	float GoldBonus() const;
	/// The chance itself, no roll.
	float GetCriticalHitChance() const { return criticalHitAbility.GetBonusBylevel(criticalHitAbility.level()); }
	/// The factor by which the menus scale a hero's shown power.
	float GetHeroAddedPower() const;
};
