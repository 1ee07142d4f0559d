/*
 * Checks how the price and bonus tables become ability records, how saved levels turn into
 * bonuses, and how upgrades are paid and stored. The fixture has already read its small tables
 * with a cap of 3, so tests set levels in the player data and then ask the manager, the static
 * bonus helper or the free functions used by heroes and payouts. Levels are looked up when a bonus
 * is asked for, so a changed level counts without reading the tables again.
 */
#include "abilities_fixture.h"

#include "battle/pickups/pickup_effects.h"
#include "battle/units/abilities/ability_upgrade.h"
#include "battle/units/heroes/hero_bonuses.h"
#include "core/data/static_constants.h"
#include "core/save/save_manager.h"
#include "platform/scene/loop.h"

#include <gtest/gtest.h>

namespace {

using abilities_test::AbilitiesTest;
using Type = PassiveAbilityTypes;

TEST_F(AbilitiesTest, TheHubFindsTheManagerAndEveryBonusIsZeroAtLevelZero) {
	EXPECT_EQ(hub->passiveAbilitiesManager.get(), manager);
	ASSERT_TRUE(PassiveAbilitiesManager::bonusHelper.has_value());
	const BonusHelper& bonus = *PassiveAbilitiesManager::bonusHelper;
	// The critical bonus is a roll, so a single call could give 1 by luck; 200 calls make a stray
	// chance at level 0 show up.
	for (int shot = 0; shot < 200; ++shot) {
		ASSERT_EQ(bonus.CriticalHitBonus(), 1.0f);
	}
	EXPECT_EQ(bonus.AttackSpeedBonus(), 0.0f);
	EXPECT_EQ(bonus.DamageBonus(), 0.0f);
	EXPECT_EQ(bonus.GoldBonus(), 0.0f);
	EXPECT_EQ(bonus.GetCriticalHitChance(), 0.0f);
	// This value is a product of factors of the form 1 + bonus, so having no bonuses gives 1, not
	// 0.
	EXPECT_EQ(bonus.GetHeroAddedPower(), 1.0f);
}

TEST_F(AbilitiesTest, TheRecordsFollowTheTableLinesInTheirFixedOrder) {
	ASSERT_EQ(manager->abilityDatas.size(), 4u);
	for (std::size_t k = 0; k < 4; ++k) {
		EXPECT_EQ(manager->abilityDatas[k].abilityType, PassiveAbilitiesManager::sequence[k]);
	}
	const AbilityData& gold = *manager->GetAbility(Type::Gold);
	EXPECT_EQ(gold.price, (std::vector<std::int32_t>{6, 12, 24, 48}));
	// The records put a 0 before the table's cells, so a bonus is indexed by the level itself.
	// Prices have no such entry: price[level] is the cost of the next level, which is 24 at level
	// 2.
	EXPECT_EQ(gold.bonus, (std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f, 0.8f}));
	setLevel(Type::Gold, 2);
	EXPECT_EQ(gold.GetCurrentPrice(), 24);
	EXPECT_FLOAT_EQ(gold.GetBonusBylevel(3), 0.6f);
	// Past the end the screens show the last value.
	EXPECT_FLOAT_EQ(gold.GetBonusBylevel(9), 0.8f);
}

// Each bonus reaches the place where the game multiplies it in, through the hub.
TEST_F(AbilitiesTest, EachLevelledBonusReachesTheHeroesAndTheGoldPayouts) {
	setLevel(Type::AttackSpeed, 2);
	setLevel(Type::Damage, 3);
	setLevel(Type::Gold, 1);
	setLevel(Type::CriticalHit, 1);
	EXPECT_FLOAT_EQ(heroAttackSpeedBonus(), 0.2f);
	EXPECT_FLOAT_EQ(heroDamageBonus(), 0.45f);
	EXPECT_FLOAT_EQ(goldBonus(), 0.2f);
	// A x2 money multiplier adds 1: gold payouts are multiplied by 2.2.
	hub->moneyMultiplier = 2;
	EXPECT_FLOAT_EQ(goldBonus(), 1.2f);
	EXPECT_FLOAT_EQ(PassiveAbilitiesManager::bonusHelper->GetCriticalHitChance(), 0.25f);
	// The factors are critical chance, attack speed and damage, about 2.175 in all; gold has no
	// part in it.
	EXPECT_FLOAT_EQ(PassiveAbilitiesManager::bonusHelper->GetHeroAddedPower(), 1.25f * 1.2f * 1.45f);
}

TEST_F(AbilitiesTest, AQuarterChanceDoublesAboutOneShotInFour) {
	setLevel(Type::CriticalHit, 1);
	int doubled = 0;
	// Each pass rolls twice, once through the helper and once through the hero function, hence
	// 8000 rolls in the division. The standard deviation is then about 0.005, so a tolerance of
	// 0.03 rarely fails by chance.
	constexpr int kShots = 4000;
	for (int shot = 0; shot < kShots; ++shot) {
		const float multiplier = PassiveAbilitiesManager::bonusHelper->CriticalHitBonus();
		ASSERT_TRUE(multiplier == 1.0f || multiplier == 2.0f);
		doubled += multiplier == 2.0f ? 1 : 0;
		if (heroCriticalHitBonus() == 2.0f) {
			++doubled;
		}
	}
	EXPECT_NEAR(doubled / (2.0 * kShots), 0.25, 0.03);
}

// The current level picks the price: level 1 costs 16, so 15 gems are refused, and level 2 costs
// 32, which leaves 68 of 100. At level 3 the table still has a 64, but the cap refuses it. A
// refusal must leave both level and gems as they were.
TEST_F(AbilitiesTest, AnUpgradeIsPaidInGemsSavedAndRefusedAtTheCapOrWithoutTheGems) {
	struct Case {
		const char* name;
		std::int32_t level;
		std::int32_t gems;
		bool upgraded;
		std::int32_t levelAfter;
		std::int32_t gemsAfter;
	};
	// Damage prices: 8, 16, 32, 64.
	const Case cases[] = {
		{"exact price from level 0", 0, 8, true, 1, 0},
		{"one gem too few", 1, 15, false, 1, 15},
		{"plenty at level 2", 2, 100, true, 3, 68},
		{"at the cap", 3, 1000, false, 3, 1000},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		setLevel(Type::Damage, c.level);
		DataLoader::playerData->gems = c.gems;
		EXPECT_EQ(manager->UpgradeAbility(Type::Damage), c.upgraded);
		EXPECT_EQ(savedLevel(Type::Damage), c.levelAfter);
		EXPECT_EQ(DataLoader::playerData->gems, c.gemsAfter);
	}
	// The paid upgrade is in the save file.
	SaveData stored;
	// setLevel changes only the data in memory, so the 3 read back here comes from the save made
	// by the paid upgrade from level 2.
	ASSERT_TRUE(SaveManager::Load(StaticConstants::PlayerSaveDataPath(), stored));
	EXPECT_EQ(stored.GetPassiveAbilityByType(Type::Damage)->abilityLevel, 3);
}

// Reading the tables also clamps the saved levels to 0 through the cap: 5 becomes 3 and -1 becomes
// 0, which counts as not opened.
TEST_F(AbilitiesTest, SavedLevelsOutsideTheCapAreBroughtBackWhenTheAbilitiesAreRead) {
	setLevel(Type::Gold, 5);
	setLevel(Type::AttackSpeed, -1);
	ASSERT_TRUE(manager->InitializeFrom(abilities_test::kPrices, abilities_test::kBonuses));
	EXPECT_EQ(savedLevel(Type::Gold), 3);
	EXPECT_EQ(savedLevel(Type::AttackSpeed), 0);
	EXPECT_TRUE(manager->GetAbility(Type::Gold)->IsMaxLevel());
	EXPECT_FALSE(manager->GetAbility(Type::AttackSpeed)->IsOpened());
}

TEST_F(AbilitiesTest, ATableOfTheWrongShapeStopsTheStartAndLeavesNoBonuses) {
	struct Case {
		const char* name;
		std::string_view prices;
		std::string_view bonuses;
		const char* named;
	};
	const Case cases[] = {
		{"a price line short of a cell", "5,10,20\n6,12,24,48\n7,14,28,56\n8,16,32,64", abilities_test::kBonuses,
		 "abilityPrice"},
		{"a bonus line missing", abilities_test::kPrices, "0.25,0.5,0.75,1\n0.2,0.4,0.6,0.8\n0.1,0.2,0.3,0.4",
		 "abilityBonus"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Level 2 would give a damage bonus of 0.3 if any old record survived, so the zero below
		// shows that the failed read dropped them all.
		setLevel(Type::Damage, 2);
		EXPECT_FALSE(manager->InitializeFrom(c.prices, c.bonuses));
		EXPECT_TRUE(platform::quitRequested());
		EXPECT_TRUE(log().contains(c.named));
		EXPECT_FALSE(PassiveAbilitiesManager::bonusHelper.has_value());
		EXPECT_EQ(heroDamageBonus(), 0.0f);
		EXPECT_EQ(manager->GetAbility(Type::Damage), nullptr);
	}
}

// At level 0 the row shows only the opening price. At level 2 it pairs that level's bonus, 0.3,
// with the price of the next level, 32, and at the cap MAX replaces the price.
TEST_F(AbilitiesTest, TheDeveloperRowShowsLevelChanceAndPrice) {
	struct Case {
		Type type;
		std::int32_t level;
		const char* text;
	};
	const Case cases[] = {
		{Type::Damage, 0, "CLOSED OPEN FOR: 8"},
		{Type::Damage, 2, "Level: 2 Bonus: 0.3 Price: 32"},
		{Type::Damage, 3, "Level: 3 Bonus: 0.45 Price: MAX"},
		// The chance, not a roll of it.
		{Type::CriticalHit, 1, "Level: 1 Bonus: 0.25 Price: 10"},
	};
	for (const Case& c : cases) {
		setLevel(c.type, c.level);
		EXPECT_EQ(AbilityUpgrade::RowText(*manager->GetAbility(c.type)), c.text);
	}
}

TEST_F(AbilitiesTest, AbilityNamesAreLocalisedAndAnUnknownTypeIsLogged) {
	EXPECT_FALSE(manager->GetAbility(Type::Gold)->GetLocalizedName().empty());
	AbilityData unknown;
	// The cast makes a value outside the four abilities; the lookup must answer with an empty name
	// and a log line.
	unknown.abilityType = static_cast<Type>(7);
	EXPECT_EQ(unknown.GetLocalizedName(), "");
	EXPECT_TRUE(log().contains("Unknown ability type: 7"));
}

} // namespace
