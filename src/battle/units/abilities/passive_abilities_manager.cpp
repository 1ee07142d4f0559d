/*
 * Loads the price and bonus tables, builds one record per ability from them, and sells level
 * upgrades for gems. Initialize reads the two text assets and hands them to InitializeFrom, which
 * fills abilityDatas and then the shared bonusHelper. The bonus getters go through that helper and
 * fall back to neutral values while it is empty. UpgradeAbility changes only the saved level; the
 * tables stay as loaded.
 */
#include "battle/units/abilities/passive_abilities_manager.h"

#include "core/data/csv_loader.h"
#include "core/data/data_loader.h"
#include "core/save/enum_fields.h"
#include "platform/base/log.h"
#include "platform/scene/loop.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/storage/files.h"

#include <algorithm>

namespace {

const platform::RegisterKind<PassiveAbilitiesManager>
	kPassiveAbilitiesManager("PassiveAbilitiesManager",
							 {platform::field("maxAbilityLevel", &PassiveAbilitiesManager::maxAbilityLevel),
							  platform::field("abilityPrice", &PassiveAbilitiesManager::abilityPrice),
							  platform::field("abilityBonus", &PassiveAbilitiesManager::abilityBonus)});

void stopStart(const std::string& problem) {
	platform::logError("The game cannot start: " + problem);
	platform::requestQuit(1);
}

} // namespace

void PassiveAbilitiesManager::awake() {
	// A second copy leaves before it can replace the shared instance or be kept across scenes.
	if (PassiveAbilitiesManager* first = instance.get(); first != nullptr && first != this) {
		platform::destroy(gameObject());
		return;
	}
	instance = this;
	world().keepAcrossScenes(gameObject());
}

void PassiveAbilitiesManager::onDestroy() {
	// A destroyed duplicate also comes through here and must not clear the reference to the first
	// one.
	if (instance.get() == this) {
		instance = nullptr;
	}
}

void PassiveAbilitiesManager::Initialize() {
	const auto prices = platform::loadTextAsset(abilityPrice);
	const auto bonuses = platform::loadTextAsset(abilityBonus);
	if (!prices || !bonuses) {
		abilityDatas.clear();
		bonusHelper.reset();
		// Names the price table when both are unreadable.
		stopStart("table '" + (prices ? abilityBonus : abilityPrice) + "' cannot be read");
		return;
	}
	InitializeFrom(*prices, *bonuses);
}

bool PassiveAbilitiesManager::InitializeFrom(std::string_view priceText, std::string_view bonusText) {
	// Emptied before any check, so a failed load leaves no records or bonuses of an earlier one
	// behind.
	abilityDatas.clear();
	bonusHelper.reset();
	if (maxAbilityLevel < 0) {
		stopStart("maxAbilityLevel is below 0");
		return false;
	}
	const int rows = static_cast<int>(sequence.size());
	// One column more than the cap: a cap of 10 asks for 4 lines of 11 cells.
	const int columns = maxAbilityLevel + 1;
	const auto prices = CsvLoader::SplitText<std::int32_t>(abilityPrice, priceText, ',', rows, columns);
	if (!prices) {
		stopStart(prices.error().text());
		return false;
	}
	const auto bonuses = CsvLoader::SplitText<float>(abilityBonus, bonusText, ',', rows, columns);
	if (!bonuses) {
		stopStart(bonuses.error().text());
		return false;
	}
	for (int row = 0; row < rows; ++row) {
		std::vector<std::int32_t> price;
		// The leading 0 stands for level 0 and shifts the table by one: the first bonus cell of a
		// line is level 1, while the first price cell is the step from level 0 to 1.
		std::vector<float> bonus{0.0f};
		for (int column = 0; column < columns; ++column) {
			price.push_back(prices.value().at(row, column));
			bonus.push_back(bonuses.value().at(row, column));
		}
		abilityDatas.emplace_back(sequence[static_cast<std::size_t>(row)], std::move(price), std::move(bonus),
								  maxAbilityLevel);
	}
	// Built last, since the helper copies the records it finds at this moment.
	bonusHelper.emplace(abilityDatas);
	return true;
}

AbilityData* PassiveAbilitiesManager::GetAbility(PassiveAbilityTypes type) {
	const auto it = std::find_if(abilityDatas.begin(), abilityDatas.end(),
								 [type](const AbilityData& ability) { return ability.abilityType == type; });
	// Points into abilityDatas, so it is valid only until the next InitializeFrom clears that
	// list.
	return it != abilityDatas.end() ? &*it : nullptr;
}

bool PassiveAbilitiesManager::UpgradeAbility(PassiveAbilityTypes type) {
	const AbilityData* ability = GetAbility(type);
	DataLoader* hub = DataLoader::Instance();
	if (ability == nullptr || hub == nullptr || ability->IsMaxLevel() || ability->savedAbility() == nullptr) {
		return false;
	}
	// The price must be read before the level rises, as it belongs to the step out of the current
	// level; a refused payment leaves the level as it was.
	if (!hub->RefreshGems(-ability->GetCurrentPrice(), false)) {
		return false;
	}
	// Raised before the two calls below, so that the save and the recomputed shot delays see the
	// new level.
	ability->savedAbility()->abilityLevel += 1;
	hub->SavePlayerData();
	hub->UpdateIdleHeroShootDelay();
	return true;
}

float PassiveAbilitiesManager::GoldBonus() const {
	if (bonusHelper) {
		return bonusHelper->GoldBonus();
	}
	const DataLoader* hub = DataLoader::Instance();
	// A money multiplier of 3 counts as a bonus of 2, the same share BonusHelper adds to the gold
	// ability.
	return hub != nullptr ? static_cast<float>(hub->moneyMultiplier - 1) : 0.0f;
}

float PassiveAbilitiesManager::DamageBonus() const {
	return bonusHelper ? bonusHelper->DamageBonus() : 0.0f;
}

float PassiveAbilitiesManager::AttackSpeedBonus() const {
	return bonusHelper ? bonusHelper->AttackSpeedBonus() : 0.0f;
}

float PassiveAbilitiesManager::GetCriticalHitChance() const {
	return bonusHelper ? bonusHelper->GetCriticalHitChance() : 0.0f;
}
