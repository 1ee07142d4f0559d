/*
 * Builds the text of one ability row, in one of three forms chosen by the saved level, and writes
 * it through the row's text reference.
 */
#include "battle/units/abilities/ability_upgrade.h"

#include "battle/units/abilities/passive_abilities_manager.h"
#include "platform/ui/text/ui_text.h"

#include <sstream>

namespace {

std::string number(float value) {
	// Default stream formatting drops trailing zeros: 0.5 gives "0.5", where std::to_string would
	// give "0.500000".
	std::ostringstream out;
	out << value;
	return out.str();
}

} // namespace

std::string AbilityUpgrade::RowText(const AbilityData& ability) {
	const std::int32_t level = ability.level();
	// The chance itself, not a roll of it, so the critical row reads like the others.
	const std::string bonus = number(ability.GetBonusBylevel(level));
	// Tested before the level itself, so a capped ability never shows a price; with a cap of 0
	// even level 0 reads MAX.
	if (ability.IsMaxLevel()) {
		return "Level: " + std::to_string(ability.maxAbilityLevel) + " Bonus: " + bonus + " Price: MAX";
	}
	if (level >= 1) {
		return "Level: " + std::to_string(level) + " Bonus: " + bonus +
			   " Price: " + std::to_string(ability.GetCurrentPrice());
	}
	return "CLOSED OPEN FOR: " + std::to_string(ability.GetCurrentPrice());
}

void AbilityUpgrade::UpdateText() const {
	PassiveAbilitiesManager* manager = PassiveAbilitiesManager::instance.get();
	const AbilityData* ability = manager != nullptr ? manager->GetAbility(abilityType) : nullptr;
	platform::Text* text = dataText.get();
	if (ability != nullptr && text != nullptr) {
		text->setText(RowText(*ability));
	}
}
