/*
 * Picks four abilities out of a list by type and turns their current levels into bonuses. The
 * helper keeps its own copies of the records, yet sees upgrades at once because each record reads
 * its level from the save.
 */
#include "battle/units/abilities/bonus_helper.h"

#include "core/data/data_loader.h"

#include <algorithm>

namespace {

AbilityData find(const std::vector<AbilityData>& abilities, PassiveAbilityTypes type) {
	const auto it = std::find_if(abilities.begin(), abilities.end(),
								 [type](const AbilityData& ability) { return ability.abilityType == type; });
	if (it != abilities.end()) {
		return *it;
	}
	// A record without tables gives bonus 0, so callers need no check for a missing type.
	AbilityData none;
	none.abilityType = type;
	return none;
}

} // namespace

BonusHelper::BonusHelper(const std::vector<AbilityData>& abilities)
	: attackSpeedAbility(find(abilities, PassiveAbilityTypes::AttackSpeed)),
	  criticalHitAbility(find(abilities, PassiveAbilityTypes::CriticalHit)),
	  damageAbility(find(abilities, PassiveAbilityTypes::Damage)),
	  goldAbility(find(abilities, PassiveAbilityTypes::Gold)) {}

float BonusHelper::GoldBonus() const {
	const DataLoader* hub = DataLoader::Instance();
	const float multiplier = hub != nullptr ? static_cast<float>(hub->moneyMultiplier - 1) : 0.0f;
	return goldAbility.GetCurrentBonus() + multiplier;
}

float BonusHelper::GetHeroAddedPower() const {
	// Chance 0.1, attack speed 0.2 and damage 0.5 give 1.1 * 1.2 * 1.5 = 1.98; the plain chance
	// keeps the shown power steady between calls.
	return (1.0f + GetCriticalHitChance()) * (1.0f + AttackSpeedBonus()) * (1.0f + DamageBonus());
}
