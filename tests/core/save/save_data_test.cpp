/*
 * Checks the rules of the save record itself: its fresh values, the migration of older records,
 * the lookups by kind and the time in game. Tests of the migration take a complete record, remove
 * or age one part, call CheckNewData and look at the record, the returned flag and the log. The
 * rules for lists with one record per kind are run as a table of cases directly on CheckEnumData.
 * The game clock is static state, so the fixture clears it around each test.
 */
#include "core/data/time_manager.h"
#include "core/save/save_data.h"

#include "support/log_recorder.h"

#include <gtest/gtest.h>

#include <optional>

using HeroType = SaveData::HeroData::HeroType;
using BoosterType = SaveData::BoostersData::BoosterType;
using ZombieType = SaveData::ZombieData::ZombieType;

namespace {

class SaveDataTest : public testing::Test {
protected:
	// The time lives in static members of TimeManager. Clearing it before and after keeps a test
	// from seeing a time set elsewhere and from leaving its own behind.
	void SetUp() override { setClock(std::nullopt); }
	void TearDown() override { setClock(std::nullopt); }

	// The game clock's shared time, with no clock object: the record only reads it.
	static void setClock(std::optional<DateTime> now) {
		TimeManager::gotDateTime = now.has_value();
		TimeManager::CurrentDateTime = now.value_or(DateTime::MinValue());
	}

	// A fresh record with the first-enter date set, so that only the step under test changes anything.
	static SaveData settled() {
		SaveData d;
		d.Init();
		// With a date set, CheckNewData has no reason to ask the clock, a request that fails here
		// because no clock object exists.
		d.firstEnterDate = DateTime{638'000'000'000'000'000};
		return d;
	}

	testing_support::LogRecorder log;
};

} // namespace

TEST_F(SaveDataTest, FreshRecordHasOneRecordPerKindAndTheFreshValues) {
	SaveData d;
	d.Init();
	EXPECT_EQ(d.survivorMaxLevel, 150);
	EXPECT_EQ(d.totalDaysInRow, -1);
	EXPECT_EQ(d.money, 0);
	EXPECT_TRUE(d.firstEnterDate.isUnset());
	ASSERT_EQ(d.heroData->size(), 9u);
	// Record i is of kind i; the tests below index the lists by that rule.
	for (std::size_t i = 0; i < 9; ++i) {
		EXPECT_EQ(static_cast<std::size_t>((*d.heroData)[i].heroType), i);
		EXPECT_EQ((*d.heroData)[i].currentLevel, 1);
		EXPECT_FALSE((*d.heroData)[i].isOpened);
	}
	ASSERT_EQ(d.zombieData->size(), 7u);
	EXPECT_EQ((*d.zombieData)[5].zombieType, ZombieType::BOSS);
	ASSERT_EQ(d.boosters->size(), 3u);
	for (const auto& b : *d.boosters) {
		EXPECT_EQ(b.count, 3);
	}
	ASSERT_EQ(d.passiveAbilities->size(), 4u);
	EXPECT_EQ(d.passiveAbilities->back().abilityType, PassiveAbilityTypes::Gold);
	EXPECT_EQ(d.passiveAbilities->back().abilityLevel, 0);
	EXPECT_TRUE(d.achievementsCompleted && d.achievementsCompleted->empty());
	EXPECT_TRUE(d.killedBosses && d.killedBosses->empty());
	EXPECT_TRUE(log.contains("Data initialized"));
	EXPECT_TRUE(log.contains("Something wrong with CheckNewData(). Message: the game clock does not exist yet"))
		<< "the unset date is asked for, and without a clock the request fails inside the migration";
}

// Initialize sets the kind and puts the level back to 1, here from 40, but a hero that was open
// stays open. Code that reuses a record must close it itself.
TEST_F(SaveDataTest, HeroInitializeLeavesOpenedAlone) {
	SaveData::HeroData h;
	h.isOpened = true;
	h.currentLevel = 40;
	h.Initialize(HeroType::RPG);
	EXPECT_EQ(h.heroType, HeroType::RPG);
	EXPECT_EQ(h.currentLevel, 1);
	EXPECT_TRUE(h.isOpened);
}

TEST_F(SaveDataTest, OlderHeroListGainsTheNewKindsClosedAtTheEnd) {
	auto d = settled();
	// Leaves kinds 0 to 6, so 7 (SMG) and 8 (PISTOL) are the ones to be added.
	d.heroData->resize(7);
	(*d.heroData)[3].currentLevel = 12;
	(*d.heroData)[3].isOpened = true;
	// Building the record has logged lines of its own; the count below should see only the
	// migration.
	log.clear();
	EXPECT_TRUE(d.CheckNewData());
	ASSERT_EQ(d.heroData->size(), 9u);
	EXPECT_EQ((*d.heroData)[7].heroType, HeroType::SMG);
	EXPECT_EQ((*d.heroData)[8].heroType, HeroType::PISTOL);
	EXPECT_EQ((*d.heroData)[8].currentLevel, 1);
	EXPECT_FALSE((*d.heroData)[8].isOpened);
	EXPECT_EQ((*d.heroData)[3].currentLevel, 12) << "existing records keep their data";
	EXPECT_EQ(log.count("New Data:"), 2u);
	EXPECT_TRUE(log.contains("New Data:SMG"));
	EXPECT_TRUE(log.contains("New Data:PISTOL"));
}

// One per-kind list run through the migration: what it holds before, what after, lines logged.
struct EnumCase {
	const char* name;
	std::vector<int> boostersBefore; // empty vector stands for a missing list when `missing`
	bool missing;
	std::vector<int> boostersAfter;
	bool changed;
	std::size_t removedLines;
	std::size_t newLines;
};

// SaveDataTest brings the log and the cleared clock, WithParamInterface the case.
class BoosterMigration : public SaveDataTest, public testing::WithParamInterface<EnumCase> {};

// What happens depends on the number of records against the number of kinds. With more records
// than kinds, those of unknown kind are removed and the answer is true even if none was. With
// equal numbers nothing is touched, not even duplicates. With fewer, missing kinds are added, and
// unknown ones stay, placed after the known.
TEST_P(BoosterMigration, FollowsTheCountRules) {
	const auto& c = GetParam();
	// An optional without a value stands for a list the stream did not have, which is not the same
	// as an empty list.
	std::optional<std::vector<SaveData::BoostersData>> list;
	if (!c.missing) {
		list.emplace();
		for (const int value : c.boostersBefore) {
			list->push_back({static_cast<BoosterType>(value), 9});
		}
	}
	const bool changed = SaveData::CheckEnumData<SaveData::BoostersData, BoosterType>(list);
	EXPECT_EQ(changed, c.changed);
	ASSERT_TRUE(list);
	std::vector<int> after;
	for (const auto& b : *list) {
		after.push_back(static_cast<int>(b.type));
	}
	EXPECT_EQ(after, c.boostersAfter);
	EXPECT_EQ(log.count("SaveData+BoostersData+BoosterType Data Removed"), c.removedLines);
	EXPECT_EQ(log.count("New Data:"), c.newLines);
}

// In the last case two records, 7 and 1, face three kinds. The list is short, so 0 and 2 are added
// with one log line each, and 7 is kept at the end: 0, 1, 2, 7. The case names become test names,
// so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
	CheckEnumData, BoosterMigration,
	testing::Values(EnumCase{"MissingListIsRebuiltSilently", {}, true, {0, 1, 2}, true, 0, 0},
					EnumCase{"OneExtraValueIsRemoved", {0, 1, 2, 7}, false, {0, 1, 2}, true, 1, 0},
					EnumCase{"TwoExtraValuesAreRemoved", {7, 0, 1, 9, 2}, false, {0, 1, 2}, true, 2, 0},
					EnumCase{
						"MoreRecordsButNoneUnknownStillCountsAsChanged", {0, 1, 2, 2}, false, {0, 1, 2, 2}, true, 0, 0},
					EnumCase{"ExactCountIsLeftAloneEvenWithDuplicates", {0, 0, 2}, false, {0, 0, 2}, false, 0, 0},
					EnumCase{"GapIsFilledInKindOrder", {0, 2}, false, {0, 1, 2}, true, 0, 1},
					EnumCase{"ShortListKeepsUnknownValuesAfterTheKinds", {7, 1}, false, {0, 1, 2, 7}, true, 0, 2}),
	[](const testing::TestParamInfo<EnumCase>& param) { return param.param.name; });

TEST_F(SaveDataTest, CheckNewDataFillsWhatAnOlderStreamLacks) {
	SaveData d = settled();
	d.passiveAbilities.reset();
	d.killedBosses.reset();
	d.achievementsCompleted.reset();
	// An old limit below 150 is raised to 150.
	d.survivorMaxLevel = 100;
	EXPECT_TRUE(d.CheckNewData());
	EXPECT_EQ(d.passiveAbilities->size(), 4u);
	EXPECT_TRUE(d.killedBosses && d.killedBosses->empty());
	EXPECT_TRUE(d.achievementsCompleted && d.achievementsCompleted->empty());
	EXPECT_EQ(d.survivorMaxLevel, 150);
	// The second run returns false, so a caller can take true to mean that the record really
	// changed.
	EXPECT_FALSE(d.CheckNewData()) << "a migrated record needs nothing more";
}

TEST_F(SaveDataTest, AFailingStepIsLoggedAndEarlierChangesStillCount) {
	// No clock exists, so asking it for the first-enter date fails.
	for (const bool earlierChange : {false, true}) {
		SCOPED_TRACE(earlierChange);
		SaveData d = settled();
		d.firstEnterDate = DateTime::MinValue();
		// At 100 the limit is raised before the date step fails, so the answer is true. At 150
		// nothing changes before the failure and the answer is false.
		d.survivorMaxLevel = earlierChange ? 100 : 150;
		// Needed because Init, called by settled(), logs the very same message; without the clear
		// the check below would pass on that older line.
		log.clear();
		EXPECT_EQ(d.CheckNewData(), earlierChange);
		EXPECT_TRUE(log.contains("Something wrong with CheckNewData(). Message: the game clock does not exist yet"));
		EXPECT_EQ(d.survivorMaxLevel, 150);
	}
}

TEST_F(SaveDataTest, LookupsTakeTheFirstRecordOfAKind) {
	SaveData d = settled();
	(*d.heroData)[2].isOpened = true;
	// Added at the end and closed, so the answer would turn false if the lookup took the last
	// medic instead of the first.
	d.heroData->push_back(SaveData::HeroData{}.Initialize(HeroType::MEDIC)); // a later duplicate, closed
	EXPECT_TRUE(d.IsHeroOpened(HeroType::MEDIC));
	EXPECT_FALSE(d.IsHeroOpened(HeroType::SNIPER));

	(*d.zombieData)[4].totalTimesKilled = 8;
	auto copy = d.GetZombieByType(ZombieType::CLOWN);
	EXPECT_EQ(copy.totalTimesKilled, 8);
	copy.totalTimesKilled = 99;
	EXPECT_EQ((*d.zombieData)[4].totalTimesKilled, 8) << "the zombie lookup gives a copy";

	// The pointer leads into the list, so the change is seen through the record. Do not hold on to
	// it while the list grows or is reset.
	d.GetPassiveAbilityByType(PassiveAbilityTypes::Damage)->abilityLevel = 6;
	EXPECT_EQ((*d.passiveAbilities)[2].abilityLevel, 6) << "the ability lookup gives the record itself";
	d.GetPassiveAbilityByType(PassiveAbilityTypes::Damage)->Reset();
	EXPECT_EQ((*d.passiveAbilities)[2].abilityLevel, 0);

	d.passiveAbilities.reset();
	// Without a list the lookup gives a null pointer, which callers have to check for.
	EXPECT_EQ(d.GetPassiveAbilityByType(PassiveAbilityTypes::Gold), nullptr);
}

TEST_F(SaveDataTest, TimeInGameNeedsAKnownClockAndASetDate) {
	// Ticks are units of 100 nanoseconds: 10,000,000 a second times 3,600 seconds.
	constexpr std::int64_t kHour = 36'000'000'000;
	SaveData d = settled();
	EXPECT_FALSE(d.GetTimeInGameCount()) << "clock does not know the time, date set";
	const auto first = d.firstEnterDate.Ticks();
	setClock(DateTime{first + 48 * kHour});
	ASSERT_TRUE(d.GetTimeInGameCount());
	EXPECT_EQ(d.GetTimeInGameCount()->Ticks(), 48 * kHour);
	// The span is not cut off at zero, so users of the value must be ready for a negative one.
	setClock(DateTime{first - 3 * kHour});
	EXPECT_EQ(d.GetTimeInGameCount()->Ticks(), -3 * kHour) << "a clock set back gives a negative span";
	d.firstEnterDate = DateTime::MinValue();
	EXPECT_FALSE(d.GetTimeInGameCount());
}
