#pragma once

#include "battle/units/abilities/passive_abilities_manager.h"
#include "core/data/data_loader.h"
#include "core/data/time_manager.h"
#include "platform/storage/files.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace abilities_test {

/// Cap 3; lines in the order critical hit, gold, attack speed, damage; four cells each.
inline constexpr std::string_view kPrices = "5,10,20,40\n6,12,24,48\n7,14,28,56\n8,16,32,64";
inline constexpr std::string_view kBonuses = "0.25,0.5,0.75,1\n0.2,0.4,0.6,0.8\n0.1,0.2,0.3,0.4\n0.15,0.3,0.45,0.6";

/// The data hub on the shipped content with the ability manager beside it, as the loading scene has
/// them, then read again on the small tables above.
class AbilitiesTest : public testing_support::HeadlessWorldTest {
protected:
	void SetUp() override {
		platform::setContentFolder(std::filesystem::path(ZG_SOURCE_DIR) / "content");
		DataLoader::playerData.reset();
		manager = &world().createObject("PassiveAbilitiesManager").addComponent<PassiveAbilitiesManager>();
		world().createObject("TimeManager").addComponent<TimeManager>();
		hub = &world().createObject("DataLoader").addComponent<DataLoader>();
		ASSERT_TRUE(DataLoader::playerData.has_value());
		manager->maxAbilityLevel = 3;
		ASSERT_TRUE(manager->InitializeFrom(kPrices, kBonuses));
	}

	void TearDown() override {
		HeadlessWorldTest::TearDown();
		PassiveAbilitiesManager::bonusHelper.reset();
		DataLoader::playerData.reset();
		DataLoader::gui = nullptr;
		DataLoader::initialized = false;
	}

	static void setLevel(PassiveAbilityTypes type, std::int32_t level) {
		DataLoader::playerData->GetPassiveAbilityByType(type)->abilityLevel = level;
	}
	static std::int32_t savedLevel(PassiveAbilityTypes type) {
		return DataLoader::playerData->GetPassiveAbilityByType(type)->abilityLevel;
	}

	PassiveAbilitiesManager* manager = nullptr;
	DataLoader* hub = nullptr;
};

} // namespace abilities_test
