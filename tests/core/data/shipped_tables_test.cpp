/*
 * Checks the content and tables in the source tree, not sample data. SetUp loads the hub content
 * first and then the game tables, which need that content, and the tests compare the two with each
 * other. The checks cover counts that must agree, curves that must rise strictly and IDs that must
 * lie in range. The last test runs the table generator in check mode, so it needs python3 on the
 * path.
 */
#include "core/data/game_tables.h"
#include "core/data/hub_content.h"

#include "platform/storage/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

// The level count passed to the loader; every hero's table must come out with exactly this many
// entries.
constexpr int kMaxLevel = 150;

class ShippedTables : public ::testing::Test {
protected:
	void SetUp() override {
		platform::setContentFolder(std::filesystem::path(ZG_SOURCE_DIR) / "content");
		auto content = loadHubContent();
		// A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
		// members without checking them again.
		ASSERT_TRUE(content.ok()) << content.error().text();
		m_content = std::move(content).value();
		auto tables = loadGameTables(m_content, kMaxLevel);
		ASSERT_TRUE(tables.ok()) << tables.error().text();
		m_tables = std::move(tables).value();
	}

	HubContent m_content;
	GameTables m_tables;
};

TEST_F(ShippedTables, EveryTableLoadsAndTheZombieTableMatchesItsTemplates) {
	// The zombie table has its own optional and its own error, so tables.ok() in SetUp does not
	// yet prove that it loaded.
	ASSERT_TRUE(m_tables.zombies.has_value()) << m_tables.zombiesError->text();
	ASSERT_EQ(m_tables.zombies->size(), m_content.zombiesTemplates.size());
	for (std::size_t i = 0; i < m_tables.zombies->size(); ++i) {
		SCOPED_TRACE(m_content.zombiesTemplates[i].name);
		// Rows and templates are paired by index, so a row in the wrong place fails here even when
		// the sizes agree.
		EXPECT_EQ((*m_tables.zombies)[i].zombieType, m_content.zombiesTemplates[i].zombieType);
		EXPECT_GT((*m_tables.zombies)[i].countHealth, 0.0f);
		EXPECT_GT((*m_tables.zombies)[i].damage, 0);
	}
	EXPECT_EQ(m_tables.achievements.size(), m_content.achievementIcons.size());
}

TEST_F(ShippedTables, TablesAreAuthoredWithLineFeedsOnly) {
	for (const auto name : {kSurvivorLevelsTable, kSurvivorPowersTable, kSurvivorDamageTable, kSurvivorHPTable,
							kPvpBotsTable, kAchievementTable, kExperienceTable, kMoneyBoxTable, kZombiesInfoTable}) {
		const auto text = platform::loadTextAsset(name);
		ASSERT_TRUE(text.has_value()) << name;
		EXPECT_EQ(text->find('\r'), std::string::npos) << name;
	}
}

TEST_F(ShippedTables, HeroLevelsGrowWithEveryLevelAndEveryStepCostsGold) {
	for (int kind = 0; kind < kHeroKindCount; ++kind) {
		SCOPED_TRACE(std::string(kHeroKindNames[static_cast<std::size_t>(kind)]));
		// The outer index is the hero kind, the inner one the entry, with entry 0 as the starting
		// level.
		const auto& levels = m_tables.heroLevels[static_cast<std::size_t>(kind)];
		ASSERT_EQ(levels.size(), static_cast<std::size_t>(kMaxLevel));
		EXPECT_GT(levels[0].power, 0.0f);
		EXPECT_GT(levels[0].damage, 0.0f);
		EXPECT_GT(levels[0].hp, 0.0f);
		// Starts at 1 because each entry is compared with the one before it; equal neighbours fail
		// as well as falling ones.
		for (std::size_t entry = 1; entry < levels.size(); ++entry) {
			EXPECT_GT(levels[entry].cost, levels[entry - 1].cost) << "entry " << entry;
			EXPECT_GT(levels[entry].power, levels[entry - 1].power) << "entry " << entry;
			EXPECT_GT(levels[entry].damage, levels[entry - 1].damage) << "entry " << entry;
			EXPECT_GT(levels[entry].hp, levels[entry - 1].hp) << "entry " << entry;
		}
	}
}

TEST_F(ShippedTables, ExperienceStartsAtZeroAndRisesAndMoneyBoxesCoverTheStepBack) {
	ASSERT_FALSE(m_tables.levelExperience.empty());
	EXPECT_EQ(m_tables.levelExperience.front(), 0.0);
	for (std::size_t i = 1; i < m_tables.levelExperience.size(); ++i) {
		EXPECT_GT(m_tables.levelExperience[i], m_tables.levelExperience[i - 1]) << "line " << i + 1;
	}
	// The start-up steps a count at the second-to-last row back by 5.
	EXPECT_GE(m_tables.moneyBoxGold.size(), 6u);
	for (const float gold : m_tables.moneyBoxGold) {
		EXPECT_GT(gold, 0.0f);
	}
	for (std::size_t i = 1; i < m_tables.botsData.arenaRating.size(); ++i) {
		EXPECT_GT(m_tables.botsData.arenaRating[i], m_tables.botsData.arenaRating[i - 1]);
	}
}

TEST_F(ShippedTables, AchievementsAddressRecordsThatExistAndAreClaimedOnce) {
	std::set<std::pair<int, int>> claims;
	for (const auto& row : m_tables.achievements) {
		SCOPED_TRACE(row.name);
		// insert returns false in second when the pair is already present, so two rows may share a
		// type or an ID but not both.
		EXPECT_TRUE(claims.insert({row.type, row.ID}).second) << "type and ID repeat";
		EXPECT_GT(row.count, 0);
		EXPECT_GT(row.reward, 0);
		// The meaning of ID depends on the type. Type 1 counts hero kinds from 0, while types 3
		// and 5 count heroes and zombies from 1, so ID 0 is valid for the first and wrong for the
		// others.
		switch (row.type) {
			case 1:
				EXPECT_TRUE(row.ID >= 0 && row.ID < kHeroKindCount);
				break;
			case 3:
				EXPECT_TRUE(row.ID >= 1 && row.ID <= kHeroKindCount);
				break;
			case 5:
				EXPECT_TRUE(row.ID >= 1 && row.ID <= kZombieKindCount);
				break;
			default:
				// Types 3 and 5 have their own cases, so this accepts 2, 4, 6 and 7 without a
				// check of their ID; 0 or 8 fails.
				EXPECT_TRUE(row.type >= 2 && row.type <= 7) << "type " << row.type;
		}
	}
}

TEST_F(ShippedTables, TheStartingHeroOpensOnAFreshRecordAndDayHeroesWait) {
	// The kind serves as the index, which works because the reader insists on heroes in kind
	// order.
	const Survivors& first = m_content.survivors[static_cast<std::size_t>(HeroKind::AUTOMATIC)];
	EXPECT_EQ(first.heroOpenType, HeroOpenType::Level);
	EXPECT_EQ(first.requiredLevelToOpen, 1);
	for (const Survivors& hero : m_content.survivors) {
		SCOPED_TRACE(std::string(heroKindName(hero.heroType)));
		if (hero.heroOpenType == HeroOpenType::Day) {
			EXPECT_GT(hero.daysToOpen, 0);
		} else {
			// The experience table has one row per level, so a hero asking for more levels than it
			// has rows could not be opened.
			EXPECT_LE(hero.requiredLevelToOpen, static_cast<int>(m_tables.levelExperience.size()));
		}
		EXPECT_FALSE(hero.fullname.empty());
		EXPECT_FALSE(hero.survivorTemplate.empty());
	}
}

TEST(ShippedTablesGenerator, CommittedTablesMatchTheirCurves) {
	// The single quotes keep a source path with blanks together as one shell word.
	const std::string command = "python3 '" + std::string(ZG_SOURCE_DIR) + "/tools/gen-tables' --check";
	EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/gen-tables and commit its output";
}

} // namespace
