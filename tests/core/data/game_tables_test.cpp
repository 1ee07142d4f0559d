/*
 * Feeds small hand-made texts to the table readers and checks both the values they give and the
 * errors they report. A reader returns either the whole table or one error with table name, line,
 * cell and problem, where lines and cells count from 1. The error also says whether the game may
 * still start, which holds here only for a zombie table with a surplus line. The hero and bot
 * tables order their columns differently, so the tests trace single cells to the hero they end up
 * on.
 */
#include "core/data/game_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Level tables for 9 heroes and `levels` levels whose every cell tells where it came from:
// cost = 1000 x table hero + level, power = 100 x table hero + level, damage and health offset.
struct HeroTableFixture {
	int levels = 2;
	std::string cost;
	std::string power;
	std::string damage;
	std::string hp;

	// The cost table has one line per hero, while the other three have one line per level with a
	// cell for each hero. With two levels, hero 2 has the cost line "2000,2001", and the second
	// power line starts "1,101,201".
	explicit HeroTableFixture(int levelCount) : levels(levelCount) {
		for (int hero = 0; hero < kHeroKindCount; ++hero) {
			// Separators go in front of every entry but the first, so no table ends in a line
			// feed, which a reader would take for one more line.
			cost += hero > 0 ? "\n" : "";
			for (int level = 0; level < levels; ++level) {
				cost += (level > 0 ? "," : "") + std::to_string(1000 * hero + level);
			}
		}
		for (int level = 0; level < levels; ++level) {
			// The power, damage and health tables share one layout and get their line breaks
			// together.
			for (auto* table : {&power, &damage, &hp}) {
				*table += level > 0 ? "\n" : "";
			}
			for (int hero = 0; hero < kHeroKindCount; ++hero) {
				const std::string sep = hero > 0 ? "," : "";
				power += sep + std::to_string(100 * hero + level);
				// The different offsets, .5 here and 7 for health, show up at once if a reader
				// mixes up two tables.
				damage += sep + std::to_string(100 * hero + level) + ".5";
				hp += sep + std::to_string(100 * hero + level + 7);
			}
		}
	}

	HeroLevelTexts texts() const { return {cost, power, damage, hp}; }
};

TEST(SurvivorLevelTables, TableHeroesFillTheDefinitionsThroughTheColumnMap) {
	const HeroTableFixture tables(2);
	const auto levels = readSurvivorLevels(tables.texts(), kHeroKindCount, 2);
	ASSERT_TRUE(levels.ok()) << levels.error().text();
	// Table hero 5 lands on RPG, 6 on PISTOL, 7 on MINER and 8 on SMG.
	const struct {
		HeroKind kind;
		int tableHero;
	} expected[] = {{HeroKind::AUTOMATIC, 0}, {HeroKind::COOK, 4}, {HeroKind::MINER, 7},
					{HeroKind::RPG, 5},		  {HeroKind::SMG, 8},  {HeroKind::PISTOL, 6}};
	// RPG, for example, takes table hero 5: at index 1 its cost is 5001, its power 501 and its
	// damage 501.5, and its health at index 0 is 507.
	for (const auto& e : expected) {
		SCOPED_TRACE(std::string(heroKindName(e.kind)));
		const auto& hero = levels.value()[static_cast<std::size_t>(e.kind)];
		ASSERT_EQ(hero.size(), 2u);
		EXPECT_EQ(hero[1].cost, 1000 * e.tableHero + 1);
		EXPECT_FLOAT_EQ(hero[1].power, static_cast<float>(100 * e.tableHero + 1));
		EXPECT_FLOAT_EQ(hero[1].damage, static_cast<float>(100 * e.tableHero + 1) + 0.5f);
		EXPECT_FLOAT_EQ(hero[0].hp, static_cast<float>(100 * e.tableHero + 7));
	}
}

TEST(SurvivorLevelTables, AnEmptyCostCellIsACostOfZero) {
	HeroTableFixture tables(2);
	// Hero 2's cost line "2000,2001" loses its second value.
	tables.cost.replace(tables.cost.find("2000,2001"), 9, "2000,");
	// The line is now "2000,", whose second cell is empty but still there, so the number of cells
	// is right. The bot table, in contrast, refuses an empty power cell.
	const auto levels = readSurvivorLevels(tables.texts(), kHeroKindCount, 2);
	ASSERT_TRUE(levels.ok()) << levels.error().text();
	EXPECT_EQ(levels.value()[static_cast<std::size_t>(HeroKind::MEDIC)][1].cost, 0);
	EXPECT_EQ(levels.value()[static_cast<std::size_t>(HeroKind::MEDIC)][0].cost, 2000);
}

TEST(SurvivorLevelTables, AWrongShapeNamesTheTableThatBreaksIt) {
	HeroTableFixture tables(2);
	// The added line has the right nine cells. Only the number of lines is wrong, and the error
	// points to the first one beyond the two levels.
	tables.hp += "\n1,2,3,4,5,6,7,8,9";
	const auto levels = readSurvivorLevels(tables.texts(), kHeroKindCount, 2);
	ASSERT_FALSE(levels.ok());
	EXPECT_EQ(levels.error().table, "survivorHP");
	EXPECT_EQ(levels.error().line, 3);
}

TEST(BotsTable, ReadsRatingPowerAndOneLevelRowPerBotInBotOrder) {
	// The first line ends in a carriage return and line feed, which must not spoil its last cell.
	const auto bots = readBotsData("0,11,1,2,3,4,5,6,7,8,9\r\n100,17.5,9,8,7,6,5,4,3,2,1", kHeroKindCount);
	ASSERT_TRUE(bots.ok()) << bots.error().text();
	EXPECT_EQ(bots.value().arenaRating, (std::vector<std::int32_t>{0, 100}));
	EXPECT_EQ(bots.value().displayedPower, (std::vector<float>{11.0f, 17.5f}));
	ASSERT_EQ(bots.value().botData.size(), 9u);
	// Column 7 of the level cells is PISTOL in the bot order, and the last one RPG.
	EXPECT_EQ(bots.value().botData[7].heroType, HeroKind::PISTOL);
	// Levels are turned from rows into one list per bot: the eighth level cell is 8 in the first
	// line and 2 in the second. PISTOL was column 6 in the hero tables, so the two column orders
	// must not be swapped.
	EXPECT_EQ(bots.value().botData[7].levels, (std::vector<std::int32_t>{8, 2}));
	EXPECT_EQ(bots.value().botData[8].heroType, HeroKind::RPG);
	EXPECT_EQ(bots.value().botData[8].levels, (std::vector<std::int32_t>{9, 1}));
}

// The second argument is the length of the achievement list and sets how many lines are read, so
// whatever follows them is never parsed.
TEST(AchievementTable, ReadsOneRecordPerListEntryAndIgnoresFurtherLines) {
	const auto rows = readAchievementData("1;New friends;Open Lonely Max;1;1;10\n"
										  "2;Big family;Save 50 survivors;2;50;25\n"
										  "not read at all",
										  2);
	ASSERT_TRUE(rows.ok()) << rows.error().text();
	ASSERT_EQ(rows.value().size(), 2u);
	const AchievementTableRow& second = rows.value()[1];
	EXPECT_EQ(second.ID, 2);
	EXPECT_EQ(second.name, "Big family");
	EXPECT_EQ(second.description, "Save 50 survivors");
	EXPECT_EQ(second.type, 2);
	EXPECT_EQ(second.count, 50);
	EXPECT_EQ(second.reward, 25);
}

// The error here is the expected one. Its problem text needs to be only a part of the real
// message, while table, line and cell must match exactly.
struct StrictCase {
	const char* name;
	TableError error;
};

// Picks the reader by table name, and any other name goes to the zombie reader, so a case for a
// further table needs its own branch. The text has to be a broken one, because error() is asked
// for without checking ok() first.
TableError readError(std::string_view table, std::string_view text) {
	if (table == kPvpBotsTable) {
		return readBotsData(text, kHeroKindCount).error();
	}
	if (table == kAchievementTable) {
		return readAchievementData(text, 2).error();
	}
	return readZombiesInfo(text, 2).error();
}

// Each parameter pairs the broken text with the error expected from it.
class StrictTables : public ::testing::TestWithParam<std::pair<const char*, StrictCase>> {};

TEST_P(StrictTables, RefuseTheTableAndNameTheBadLineAndCell) {
	const auto& [text, expected] = GetParam();
	const TableError error = readError(expected.error.table, text);
	EXPECT_EQ(error.table, expected.error.table);
	EXPECT_EQ(error.line, expected.error.line);
	// Cell 0 means that the error concerns a whole line and no single cell. A line that is too
	// short names the first missing cell, so 10 of 11 cells give cell 11.
	EXPECT_EQ(error.cell, expected.error.cell);
	EXPECT_NE(error.problem.find(expected.error.problem), std::string::npos) << error.text();
	EXPECT_TRUE(error.stopsStart);
}

// Apart from the cases about missing or extra cells and lines, each text has one bad cell in an
// otherwise correct table, so the reported position can only be that cell. Achievements are split
// at semicolons, which is why "a,b" stays one cell and leaves that line with 5 of 6.
INSTANTIATE_TEST_SUITE_P(
	Cells, StrictTables,
	::testing::Values(
		std::pair{"0,11,1,2,3,4,5,6,7,8,9\n100,17.5,9,8,7,six,5,4,3,2,1",
				  StrictCase{"BotLevelNotANumber", {"pvpBotsData", 2, 6, "not a whole number: \"six\""}}},
		std::pair{"0,,1,2,3,4,5,6,7,8,9", StrictCase{"BotPowerEmpty", {"pvpBotsData", 1, 2, "not a number: \"\""}}},
		std::pair{"0,11,1,2,3,4,5,6,7,8",
				  StrictCase{"BotLineShort", {"pvpBotsData", 1, 11, "expected 11 cells, found 10"}}},
		std::pair{"0,11,1,2,3,4,5,6,7,8,9\n", StrictCase{"BotTrailingLineFeed", {"pvpBotsData", 2, 0, "line feed"}}},
		std::pair{"1;a;b;1;1;10\n2;c;d;2;many;25",
				  StrictCase{"AchievementGoal", {"achievementData", 2, 5, "not a whole number: \"many\""}}},
		std::pair{"1;a;b;1;1;10", StrictCase{"AchievementLineMissing", {"achievementData", 2, 0, "at least 2"}}},
		std::pair{"1;a,b;1;1;10\n2;c;d;2;1;25",
				  StrictCase{"AchievementCommaNotSeparator", {"achievementData", 1, 6, "expected 6 cells, found 5"}}},
		std::pair{"20,5,0\n44,10.5,1", StrictCase{"ZombieDamageNotWhole", {"ZombiesInfoCSV", 2, 2, "\"10.5\""}}},
		std::pair{"20,5,0\n44,10,x", StrictCase{"ZombieKindNotANumber", {"ZombiesInfoCSV", 2, 3, "\"x\""}}},
		std::pair{"20,5,0\n44,10,7", StrictCase{"ZombieKindUnknown", {"ZombiesInfoCSV", 2, 3, "not a zombie kind"}}}),
	[](const auto& testInfo) { return std::string(testInfo.param.second.name); });

TEST(ZombiesInfoTable, SetsHealthDamageKindAndPowerFromHealth) {
	// Health may be a fraction, but damage must be whole, and the carriage return at the very end
	// is ignored.
	const auto rows = readZombiesInfo("106,5,0\n53.5,8,4\r", 2);
	ASSERT_TRUE(rows.ok()) << rows.error().text();
	// Power is health divided by 53, so 106 gives 2.
	EXPECT_FLOAT_EQ(rows.value()[0].power, 2.0f);
	EXPECT_EQ(rows.value()[1].damage, 8);
	EXPECT_EQ(rows.value()[1].zombieType, ZombieKind::CLOWN);
	EXPECT_FLOAT_EQ(rows.value()[1].power, 53.5f / 53.0f);
}

TEST(ZombiesInfoTable, OneLineMoreThanTemplatesChangesNoTemplateAndLetsTheStartGoOn) {
	const auto rows = readZombiesInfo("20,5,0\n44,10,0\n97,20,0", 2);
	ASSERT_FALSE(rows.ok());
	// The result is still an error, so no rows reach the templates, but the caller is told that it
	// may go on.
	EXPECT_FALSE(rows.error().stopsStart);
	// Both counts, the table's first.
	EXPECT_NE(rows.error().text().find("has 3 lines but there are 2 zombie templates"), std::string::npos)
		<< rows.error().text();
}

TEST(MoneyBoxLowering, StepsBackFiveAtTheSecondToLastRowAndNeverBelowZero) {
	// The step applies once the count reaches the length minus one: with 20 rows, 18 stays and 19
	// becomes 14. It is taken only once, so 25 becomes 20. With 3 rows, 2 - 5 would be -3 and is
	// raised to 0.
	const struct {
		std::int32_t picked;
		std::size_t length;
		std::int32_t expected;
	} cases[] = {{0, 20, 0}, {18, 20, 18}, {19, 20, 14}, {25, 20, 20}, {5, 6, 0}, {2, 3, 0}, {0, 1, 0}};
	for (const auto& c : cases) {
		SCOPED_TRACE("picked " + std::to_string(c.picked) + " of " + std::to_string(c.length));
		EXPECT_EQ(lowerMoneyBoxPicked(c.picked, c.length), c.expected);
	}
}

} // namespace
