/*
 * Answers what a passive ability costs, gives and is called at the player's current level. The
 * level is not stored here: it is looked up in the player's save data on each call, and the price
 * and bonus tables passed to the constructor are indexed by it. Without save data the level counts
 * as 0.
 */
#include "battle/units/abilities/ability_data.h"

#include "core/data/data_loader.h"
#include "core/language/language_manager.h"
#include "platform/base/log.h"
#include "platform/scene/random.h"

#include <algorithm>
#include <utility>

AbilityData::AbilityData(PassiveAbilityTypes type, std::vector<std::int32_t> prices, std::vector<float> bonuses,
						 std::int32_t maxLevel)
	: abilityType(type), price(std::move(prices)), bonus(std::move(bonuses)), maxAbilityLevel(maxLevel) {
	// The level comes from the save file: keep it inside the tables.
	if (SaveData::PassiveAbilityData* saved = savedAbility()) {
		// Writes into the save record itself: with a maximum of 5, a saved level of 9 becomes 5.
		// It happens only if the player data exists when the ability is constructed.
		saved->abilityLevel = std::clamp(saved->abilityLevel, 0, maxAbilityLevel);
	}
}

SaveData::PassiveAbilityData* AbilityData::savedAbility() const {
	return DataLoader::playerData ? DataLoader::playerData->GetPassiveAbilityByType(abilityType) : nullptr;
}

std::int32_t AbilityData::level() const {
	const SaveData::PassiveAbilityData* saved = savedAbility();
	return saved != nullptr ? saved->abilityLevel : 0;
}

// The entry at the current level, so price[0] applies at level 0. With three prices, level 3 is
// past the table and gives 0.
std::int32_t AbilityData::GetCurrentPrice() const {
	const std::int32_t current = level();
	return current >= 0 && static_cast<std::size_t>(current) < price.size() ? price[static_cast<std::size_t>(current)]
																			: 0;
}

float AbilityData::GetCurrentBonus() const {
	const std::int32_t current = level();
	// Level 0 gives no bonus, whatever the table's first entry holds.
	if (current <= 0) {
		return 0.0f;
	}
	const float value = GetBonusBylevel(current);
	if (abilityType == PassiveAbilityTypes::CriticalHit) {
		// For critical hits the table holds a chance, rolled anew on each call: 0.25 returns 1
		// about once in four calls. Two calls may differ; GetBonusBylevel gives the chance itself.
		return platform::random().value() < value ? 1.0f : 0.0f;
	}
	return value;
}

float AbilityData::GetBonusBylevel(std::int32_t bonusLevel) const {
	if (bonus.empty() || bonusLevel < 0) {
		return 0.0f;
	}
	// Levels past the table use its last entry: with four bonuses, level 7 reads index 3.
	return bonus[std::min(static_cast<std::size_t>(bonusLevel), bonus.size() - 1)];
}

std::string AbilityData::GetLocalizedName() const {
	LanguageKeysEnum key{};
	switch (abilityType) {
		case PassiveAbilityTypes::AttackSpeed:
			key = LanguageKeysEnum::Quick_shot;
			break;
		case PassiveAbilityTypes::CriticalHit:
			key = LanguageKeysEnum::Critical_shot;
			break;
		case PassiveAbilityTypes::Damage:
			key = LanguageKeysEnum::Amplified_shot;
			break;
		case PassiveAbilityTypes::Gold:
			key = LanguageKeysEnum::Bonus_to_gold;
			break;
		default:
			// A type without a case here yields an error line and an empty name; a new ability
			// type needs its own case.
			platform::logError("Unknown ability type: " + std::to_string(static_cast<std::int32_t>(abilityType)));
			return {};
	}
	const LanguageManager* language = LanguageManager::instance.get();
	// Without a language manager the key's own name stands in for the translation.
	return language != nullptr ? language->GetLocalizedText(key) : std::string(languageKeyName(key));
}
