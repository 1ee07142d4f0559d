/*
 * Covers when survivors open, how their power, damage and health are looked up, and how heroes
 * standing in the world are refreshed. Opening depends on player experience or on the time since
 * the first entry. The level tables are in hub->survivors and the player's own progress is in
 * playerData->heroData; tests edit both directly before calling the hub. GetNewOpenedHeroes
 * changes that progress while reporting it, so the order of calls within a test matters.
 */
#include "core/data/data_loader.h"

#include "hub_fixture.h"

#include <gtest/gtest.h>

using hub_test::FakeGameFlow;
using hub_test::FakeMenu;
using hub_test::HubTest;
using HeroType = SaveData::HeroData::HeroType;

namespace {

constexpr std::int64_t kHour = TimeSpan::TicksPerHour;

class DataLoaderHeroes : public HubTest {
protected:
	void SetUp() override { hub = &startHub(); }

	// Reduces the records to their hero types, so that a result can be compared with an expected
	// list, order included.
	static std::vector<HeroType> kinds(const std::vector<SaveData::HeroData>& records) {
		std::vector<HeroType> out;
		for (const auto& r : records) {
			out.push_back(r.heroType);
		}
		return out;
	}

	// The shipped table's threshold of this level.
	void setLevel(std::int32_t level) const {
		// Levels count from 1 and table entries from 0, so level 1 reads entry 0. The caller must
		// keep the level between 1 and the table's size.
		DataLoader::playerData->experience = hub->levelExperience[static_cast<std::size_t>(level) - 1];
	}

	DataLoader* hub = nullptr;
};

/// A squad hero as the hub sees it.
class FakeHero : public platform::Component, public HeroUnitLink {
public:
	HeroType heroKind() const override { return kind; }
	void setHeroDamage(float value) override { damage = value; }
	// Counts calls instead of computing a delay, which shows whether a refresh reached this hero.
	void CalculateShootDelay() override { ++delays; }
	HeroType kind = HeroType::AUTOMATIC;
	float damage = 0;
	int delays = 0;
};

} // namespace

TEST_F(DataLoaderHeroes, LevelHeroesOpenAtTheirLevelAndTheStartingHeroSilently) {
	// The shipped rules: SHOTGUN 2, MEDIC 3, SNIPER 5, COOK 7.
	for (auto& hero : *DataLoader::playerData->heroData) {
		// The starting hero is closed too, so that its silent opening can be seen at the end.
		hero.isOpened = false;
	}
	struct Case {
		std::int32_t level;
		std::vector<HeroType> opened;
	};
	// The cases build on each other. Level 4 reports only MEDIC because SHOTGUN was opened by the
	// case before it, and level 8 reports only COOK. Jumping from 2 to 4 and from 5 to 8 shows
	// that a hero's exact level need not be hit.
	const Case cases[] = {
		{1, {}}, {2, {HeroType::SHOTGUN}}, {4, {HeroType::MEDIC}}, {5, {HeroType::SNIPER}}, {8, {HeroType::COOK}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.level);
		setLevel(c.level);
		EXPECT_EQ(kinds(hub->GetNewOpenedHeroes()), c.opened);
	}
	EXPECT_TRUE(hub->IsHeroOpened(HeroType::AUTOMATIC)) << "opened, but never announced";
	EXPECT_FALSE(hub->IsHeroOpened(HeroType::MINER));
}

TEST_F(DataLoaderHeroes, DayHeroesOpenByClockTimeSinceTheFirstEntryOnlyWhileTheClockKnowsIt) {
	// The shipped rules: SMG after 2 days, PISTOL after 5.
	const std::int64_t first = DataLoader::playerData->firstEnterDate.Ticks();
	// The times below are offsets from this date, so it must have been set at start.
	ASSERT_NE(first, 0);
	struct Case {
		const char* when;
		std::optional<std::int64_t> now;
		std::vector<HeroType> opened;
	};
	// Two days are 48 hours and the limit itself counts, so 47 hours open nothing. A week
	// satisfies both rules, but SMG was already opened by the case before, which leaves PISTOL.
	const Case cases[] = {
		{"clock unknown, long after", std::nullopt, {}},
		{"before the first entry", first - 72 * kHour, {}},
		{"47 hours", first + 47 * kHour, {}},
		{"48 hours", first + 48 * kHour, {HeroType::SMG}},
		{"a week", first + 7 * 24 * kHour, {HeroType::PISTOL}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.when);
		// The flag and the date are static and carry over between cases, so both are set each
		// time. An unknown clock is the flag at false with the smallest date.
		TimeManager::gotDateTime = c.now.has_value();
		TimeManager::CurrentDateTime = DateTime{c.now.value_or(first + 1000 * kHour)};
		if (!c.now) {
			TimeManager::CurrentDateTime = DateTime::MinValue();
		}
		EXPECT_EQ(kinds(hub->GetNewOpenedHeroes()), c.opened);
	}
}

TEST_F(DataLoaderHeroes, LookupsReadTheLevelTablesAndClosedHeroesHaveNoPower) {
	auto& sniper = hub->survivors[static_cast<std::size_t>(HeroType::SNIPER)];
	// In these rows the first value is read back as damage, the third as the basis of power and
	// the last as health. Index 3 is level 4, since levels count from 1.
	sniper.levels[0] = {12.5f, 0, 500.0f, 80.0f};
	sniper.levels[3] = {20.0f, 300, 900.0f, 120.0f};
	EXPECT_FALSE(hub->IsHeroOpened(HeroType::SNIPER));
	// The table already holds a power for this level, so the 0 comes from the hero being closed.
	EXPECT_EQ(hub->GetHeroPowerByLevel(HeroType::SNIPER, 1), 0.0f);
	EXPECT_EQ(hub->GetHeroPowerByLevel(HeroType::SNIPER, 4), 0.0f);
	EXPECT_EQ(hub->GetHeroDamageByLevel(HeroType::SNIPER, 4), 20.0f) << "damage does not depend on opening";

	(*DataLoader::playerData->heroData)[3].isOpened = true;
	(*DataLoader::playerData->heroData)[3].currentLevel = 4;
	EXPECT_EQ(hub->GetHeroLevel(HeroType::SNIPER), 4);
	// Power comes out as a tenth of the table's figure: 900 gives 90 here, and 500 gives 50 for
	// level 1 below.
	EXPECT_EQ(hub->GetHeroPower(HeroType::SNIPER), 90.0f);
	EXPECT_EQ(hub->GetHeroDamage(HeroType::SNIPER), 20.0f);
	EXPECT_EQ(hub->GetHeroHP(HeroType::SNIPER), 120.0f);
	EXPECT_EQ(hub->GetHeroPowerByLevel(HeroType::SNIPER, 1), 50.0f);
	for (const std::int32_t outside : {0, 151}) {
		EXPECT_EQ(hub->GetHeroDamageByLevel(HeroType::SNIPER, outside), 0.0f) << "no read outside the table";
	}
	EXPECT_EQ(hub->GetSurvivorTemplate(HeroType::SNIPER), "SurvivorSniper");
}

TEST_F(DataLoaderHeroes, TimeWarpGoldIsTheSquadPowerTimesTheIdleRate) {
	for (auto& hero : *DataLoader::playerData->heroData) {
		// Closing all heroes first leaves a squad of one, whose power alone decides the result.
		hero.isOpened = false;
	}
	(*DataLoader::playerData->heroData)[0].isOpened = true;
	(*DataLoader::playerData->heroData)[0].currentLevel = 1;
	hub->survivors[0].levels[0].power = 500.0f;
	// The table's 500 counts as a power of 50, so an hour gives 50 x 3600 x 0.45 x 1.5 = 121500. A
	// multiplier of 2 doubles that to 243000.
	EXPECT_FLOAT_EQ(hub->GetTimeWarpGoldCount(3600), 50.0f * 3600.0f * 0.45f * 1.5f);
	hub->moneyMultiplier = 2; // without the ability manager the gold bonus is the multiplier's
	EXPECT_FLOAT_EQ(hub->GetTimeWarpGoldCount(3600), 2.0f * 50.0f * 3600.0f * 0.45f * 1.5f);
}

TEST_F(DataLoaderHeroes, OpenHeroSavesRefreshesTheMenuAndResetsTheWorldOnce) {
	FakeMenu& menu = add<FakeMenu>("GUI");
	DataLoader::SetGui(menu);
	const FakeGameFlow& flow = add<FakeGameFlow>("GameManager");
	EXPECT_TRUE(hub->OpenHero(HeroType::RPG));
	EXPECT_TRUE(savedRecord()->IsHeroOpened(HeroType::RPG));
	EXPECT_EQ(menu.heroChecks, 1);
	EXPECT_EQ(menu.contentUpdates, 1);
	EXPECT_EQ(flow.resets, 1);
	EXPECT_EQ(menu.lockCalls, std::vector<bool>{false});
	// The repeated call must stop before its side effects, so the world is not reset a second
	// time.
	EXPECT_FALSE(hub->OpenHero(HeroType::RPG)) << "already open";
	EXPECT_EQ(flow.resets, 1);
}

TEST_F(DataLoaderHeroes, UnitRefreshesSkipPvpAndTouchOnlyTheirKind) {
	FakeGameFlow& flow = add<FakeGameFlow>("GameManager");
	FakeHero& medic = add<FakeHero>("Medic");
	medic.kind = HeroType::MEDIC;
	FakeHero& cook = add<FakeHero>("Cook");
	cook.kind = HeroType::COOK;
	// Entries 2 and 4 belong to MEDIC and COOK, and levels[0] applies because both heroes are
	// still at level 1.
	hub->survivors[2].levels[0].damage = 7.0f;
	hub->survivors[4].levels[0].damage = 9.0f;

	hub->UpdateIdleHero(HeroType::MEDIC);
	EXPECT_EQ(medic.damage, 7.0f);
	EXPECT_EQ(cook.damage, 0.0f);

	// In this mode the refreshes must change nothing, so the cook keeps the zeros it was created
	// with until the mode goes back to Idle.
	flow.mode = FakeGameFlow::GameModes::PVP;
	hub->UpdateIdleHeroDamage();
	hub->UpdateIdleHeroShootDelay();
	EXPECT_EQ(cook.damage, 0.0f);
	EXPECT_EQ(cook.delays, 0);

	flow.mode = FakeGameFlow::GameModes::Idle;
	hub->UpdateIdleHeroDamage();
	hub->UpdateIdleHeroShootDelay();
	EXPECT_EQ(cook.damage, 9.0f);
	// One call over the whole test, so the round made in PVP mode left no trace.
	EXPECT_EQ(medic.delays, 1);
}
