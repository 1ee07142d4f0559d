/*
 * Feeds small comma-separated tables to the readers of boss data and start points, and checks the
 * rows or the error text that comes back. The plain tests call the readers directly. The
 * ApplyTables tests work on a manager that addWaves() has already given valid tables, so they show
 * what a second application replaces and what a refused one leaves alone. The last test damages a
 * valid manager in four places and expects CheckSettings() to report them together.
 */
#include "waves_fixture.h"

#include "battle/waves/wave_tables.h"
#include "platform/scenefile/kind_registry.h"

namespace {

using waves_test::WavesTest;

TEST(WaveTables, TheBossTableReadsFiveCellsPerLine) {
	const auto rows = readBossInfo("Grim,1,2500.5,120,15\nHulk,2,9000,300,25");
	ASSERT_TRUE(rows) << rows.error().text();
	ASSERT_EQ(rows.value().size(), 2u);
	EXPECT_EQ(rows.value()[0].name, "Grim");
	EXPECT_FLOAT_EQ(rows.value()[0].health, 2500.5f);
	EXPECT_EQ(rows.value()[0].pointsToGo, 120);
	EXPECT_EQ(rows.value()[0].gemsReward, 15);
	EXPECT_EQ(rows.value()[1].unused, 2);
}

TEST(WaveTables, ABrokenTableIsAnErrorNamingItsLineAndCell) {
	struct Case {
		const char* name;
		bool bossTable;
		const char* text;
		const char* error;
	};
	const Case cases[] = {
		{"BossHealthNotANumber", true, "Grim,1,lots,120,15", "table 'BossInfoCSV' line 1 cell 3"},
		{"BossMissingCell", true, "Grim,1,2500,120\nHulk,2,9000,300,25", "table 'BossInfoCSV' line 1"},
		{"BossTrailingLineFeed", true, "Grim,1,2500,120,15\n", "BossInfoCSV"},
		{"BossEmptyName", true, "Grim,1,2500,120,15\n,1,2,3,4", "table 'BossInfoCSV' line 2 cell 1"},
		{"PointsNotAWholeNumber", false, "1,0\n1,2.5", "table 'StartPointsToGoByLevelCSV' line 2 cell 2"},
		{"WorldZero", false, "1,0\n0,10", "line 2 cell 1: world 0 is not one of the worlds 1 to 2"},
		{"WorldBeyondTheWorlds", false, "3,10", "line 1 cell 1: world 3 is not one of the worlds 1 to 2"},
		{"EmptyLineInside", false, "1,0\n\n2,0", "table 'StartPointsToGoByLevelCSV' line 2"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The start points are read for two worlds, which is where "1 to 2" in the expected
		// messages comes from. The error is taken without asking first whether there is one, so a
		// new case must be a text that fails to read.
		const std::string error =
			c.bossTable ? readBossInfo(c.text).error().text() : readStartPointsToGo(c.text, 2).error().text();
		EXPECT_NE(error.find(c.error), std::string::npos) << error;
	}
}

TEST(WaveTables, StartPointsAppendPerWorldSoThatTheKthLineOfAWorldIsLevelK) {
	const auto lists = readStartPointsToGo("2,5\n1,0\n1,10\r\n2,15\n1,20", 3);
	ASSERT_TRUE(lists) << lists.error().text();
	EXPECT_EQ(lists.value()[0], (std::vector<std::int32_t>{0, 10, 20}));
	EXPECT_EQ(lists.value()[1], (std::vector<std::int32_t>{5, 15}));
	EXPECT_TRUE(lists.value()[2].empty());
}

class ApplyTables : public WavesTest {};

TEST_F(ApplyTables, EveryBossEntryOfTheNameTakesItsRowAndTheStartPointsReplaceTheOldLists) {
	addWaves();
	// World 3 lists world 1's first boss too: both entries take the row.
	waves->bossesByWorld[2].bosses.push_back({bosses[0]});
	// No table line holds 99, so appending instead of replacing would show as 99, 99, 0, 5.
	waves->bossesByWorld[0].startPointsToGoByLevel = {99, 99};
	const auto error = waves->ApplyTables("Boss 1 of 1,1,777,42,9", "1,0\n1,5\n4,7");
	ASSERT_FALSE(error) << error->text();
	for (const WavesManager::Boss* boss : {&waves->bossesByWorld[0].bosses[0], &waves->bossesByWorld[2].bosses[2]}) {
		EXPECT_EQ(boss->pointsToGo, 42);
		EXPECT_EQ(boss->gemsReward, 9);
	}
	// Points and gems belong to the entries, but health is written to the template that both
	// entries share.
	EXPECT_FLOAT_EQ(bosses[0]->countHealth, 777.0f) << "the template's health";
	EXPECT_EQ(waves->bossesByWorld[0].startPointsToGoByLevel, (std::vector<std::int32_t>{0, 5}));
	// addWaves() gave world 2 a list; a world without a line in the new table loses its old one.
	EXPECT_TRUE(waves->bossesByWorld[1].startPointsToGoByLevel.empty());
	EXPECT_EQ(waves->bossesByWorld[3].startPointsToGoByLevel, (std::vector<std::int32_t>{7}));
}

TEST_F(ApplyTables, ARowNamingNoBossIsRefusedWithTheTableUntouched) {
	addWaves();
	const auto before = waves->bossesByWorld[0].bosses[0].pointsToGo;
	// The first row is good and would set 42 points. Finding the old value afterwards shows that
	// names are checked before anything is written.
	const auto error = waves->ApplyTables("Boss 1 of 1,1,777,42,9\nNobody,1,1,1,1", "1,0");
	ASSERT_TRUE(error);
	EXPECT_NE(error->text().find("table 'BossInfoCSV' line 2 cell 1: no boss of bossesByWorld is named \"Nobody\""),
			  std::string::npos)
		<< error->text();
	EXPECT_EQ(waves->bossesByWorld[0].bosses[0].pointsToGo, before);
}

TEST_F(ApplyTables, TheSettingsCheckNamesEachContentProblem) {
	// The count the game sets from the experience table before it reads its content.
	platform::KindRegistry::instance().setLengthRule("perLevel", levelCount(), "one per player level");
	addWaves();
	EXPECT_TRUE(waves->CheckSettings().empty());
	// The fixture has one rank, so two weights no longer match it.
	waves->chances = {1, 2};
	waves->zombies[0].zombies[1].variants.clear();
	waves->spawnDelayByLevel[3] = 0.0f;
	waves->bossesByWorld[1].startPointsToGoByLevel.pop_back();
	const auto problems = waves->CheckSettings();
	// Searches the whole list, so a check that stopped at its first problem would fail the later
	// expectations.
	const auto has = [&problems](const std::string& fragment) {
		return std::any_of(problems.begin(), problems.end(),
						   [&](const std::string& p) { return p.find(fragment) != std::string::npos; });
	};
	EXPECT_TRUE(has("chances: 2 for 1 ranks"));
	EXPECT_TRUE(has("zombies[0]/zombies[1]: has no variant"));
	EXPECT_TRUE(has("spawnDelayByLevel[3]: must be above 0 seconds"));
	EXPECT_TRUE(has("StartPointsToGoByLevelCSV: world 2 has"));
}

} // namespace
