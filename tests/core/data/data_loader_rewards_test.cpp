/*
 * Tests booster charges, the timed gold multiplier, money boxes, level-locked objects and the day
 * streak. These calls change the player record or a preference and may also save, refresh the menu
 * or send an analytics event, so the tests check those effects through fakes and
 * AnalyticsRecorder. Time comes from the static TimeManager. The end of the multiplier and the day
 * of the last money box are kept as text in preferences, apart from the save file.
 */
#include "core/data/data_loader.h"

#include "hub_fixture.h"
#include "platform/storage/prefs.h"
#include "support/analytics_recorder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using hub_test::FakeHidingObject;
using hub_test::FakeIncomeUpdater;
using hub_test::FakeMenu;
using hub_test::FakeMoneyBoxes;
using hub_test::FakeWall;
using hub_test::HubTest;
using testing_support::AnalyticsRecorder;
using BoosterType = SaveData::BoostersData::BoosterType;

namespace {

constexpr std::int64_t kSecond = TimeSpan::TicksPerSecond;

class DataLoaderRewards : public HubTest {
protected:
	void SetUp() override {
		// Added before the hub starts, because the updater used by the tests is taken from the
		// reference the hub holds after starting. If that reference were some other type, the cast
		// below would give null.
		add<FakeIncomeUpdater>("DataUpdateManager");
		hub = &startHub();
		updater = dynamic_cast<FakeIncomeUpdater*>(DataLoader::dataUpdateManager.get());
		AnalyticsRecorder::ensureFacade(world());
		menu = &add<FakeMenu>("GUI");
		DataLoader::SetGui(*menu);
	}

	static std::string pref(std::string_view key) { return platform::prefs().getString(key); }
	// The parse result is dereferenced unchecked, so call this only while the preference holds a
	// valid tick count.
	static std::int64_t multiplierEnd() { return DateTime::ParseTicks(pref("DailyMultiplierTime"))->Ticks(); }
	static std::int64_t now() { return TimeManager::CurrentDateTime.Ticks(); }

	AnalyticsRecorder analytics;
	DataLoader* hub = nullptr;
	FakeIncomeUpdater* updater = nullptr;
	FakeMenu* menu = nullptr;
};

} // namespace

TEST_F(DataLoaderRewards, ABoosterWithNoChargesLeftIsRefused) {
	ASSERT_EQ(hub->GetBoostersCount(BoosterType::KillAll), 3);
	// Three charges are used up one by one, and each event carries the number left after that use,
	// as text.
	for (const char* left : {"2", "1", "0"}) {
		EXPECT_TRUE(hub->UseBoosters(BoosterType::KillAll));
		EXPECT_EQ(analytics.events(AnalyticsRecorder::Channel::Facade, "Used_Ability").back().parameters,
				  (platform::AnalyticsParameters{{"Type", "KillAll"}, {"Count_Remaining", left}}));
	}
	EXPECT_EQ(log().count("Used booster KillAll"), 3u);
	EXPECT_FALSE(hub->UseBoosters(BoosterType::KillAll));
	EXPECT_EQ(hub->GetBoostersCount(BoosterType::KillAll), 0) << "never below 0";
	// A refused use sends no event, so the count stays at 3.
	EXPECT_EQ(analytics.count(AnalyticsRecorder::Channel::Facade, "Used_Ability"), 3u);

	DataLoader::playerData->boosters->clear();
	EXPECT_FALSE(hub->UseBoosters(BoosterType::IncSpeed)) << "no record of that kind";
	EXPECT_EQ(hub->GetBoostersCount(BoosterType::IncSpeed), 0);
}

TEST_F(DataLoaderRewards, BoughtChargesAreSavedAndShown) {
	hub->BuyBoosters(BoosterType::NewSurvivor, 5);
	// The player starts with 3 charges, so buying 5 makes 8. The new count is also expected in the
	// first booster record of the save.
	EXPECT_EQ(hub->GetBoostersCount(BoosterType::NewSurvivor), 8);
	EXPECT_EQ(savedRecord()->boosters->front().count, 8);
	EXPECT_EQ(menu->boosterRefreshes, 1);
}

TEST_F(DataLoaderRewards, MultiplierGrantsExtendTheRunningOneAndExpireByTheClock) {
	hub->SetNewMultiplier(2, 21600);
	EXPECT_EQ(platform::prefs().getInt("CurrentMultiplier"), 2);
	EXPECT_EQ(multiplierEnd(), now() + 21600 * kSecond) << "stored as a tick count in text";
	EXPECT_EQ(updater->restarts, 1);
	EXPECT_EQ(hub->GetMultiplierTime().Ticks(), 21600 * kSecond);

	// 20600 of the 21600 seconds pass, which leaves 1000. The next grant adds its 21600 to that
	// rest instead of starting over, so the end moves to 22600 seconds from now.
	step(1, 20600.0f); // the game clock steps each real second
	EXPECT_EQ(hub->GetMultiplierTime().Ticks(), 1000 * kSecond);
	hub->SetNewMultiplier(2, 21600);
	EXPECT_EQ(multiplierEnd(), now() + 22600 * kSecond) << "time left + the new duration";

	// A multiplier of 3 is put in place both in the live field and in the preference, so the grant
	// of 2 that follows is the weaker one.
	hub->moneyMultiplier = 3;
	platform::prefs().setInt("CurrentMultiplier", 3);
	hub->SetNewMultiplier(2, 100);
	EXPECT_EQ(platform::prefs().getInt("CurrentMultiplier"), 3) << "a weaker grant only adds time";

	// The weaker grant brought the rest to 22600 + 100 = 22700 seconds. This step uses up exactly
	// that, so reaching the end already counts as expired.
	step(1, 22700.0f);
	EXPECT_EQ(hub->GetMultiplierTime(), TimeSpan::Zero()) << "ended";
	platform::prefs().setString("DailyMultiplierTime", "soon");
	EXPECT_EQ(hub->GetMultiplierTime(), TimeSpan::Zero()) << "a corrupt preference gives no time";
}

TEST_F(DataLoaderRewards, MultiplierAndMoneyBoxWaitForAKnownTime) {
	TimeManager::gotDateTime = false;
	// Any save left from the start is removed, so a file found at the end would come from the two
	// calls below.
	fs::remove(savePath());
	hub->SetNewMultiplier(2, 21600);
	hub->SavePickedMoneyBox({});
	EXPECT_FALSE(platform::prefs().hasKey("DailyMultiplierTime"));
	EXPECT_FALSE(platform::prefs().hasKey("MoneyBox"));
	EXPECT_EQ(DataLoader::playerData->moneyBoxPicked, 0);
	EXPECT_FALSE(fs::exists(savePath()));
}

TEST_F(DataLoaderRewards, MoneyBoxesPayTheirRowAndCycleThroughTheLastRows) {
	const auto& boxes = add<FakeMoneyBoxes>("MoneyBoxManager");
	hub->moneyBoxGold.clear();
	for (int row = 0; row < 20; ++row) {
		// The gold in each row is 100 plus the row number, so the amount credited tells which row
		// was paid.
		hub->moneyBoxGold.push_back(100.0f + static_cast<float>(row));
	}
	struct Case {
		std::int32_t pickedBefore;
		std::int32_t pickedAfter;
		double gold;
	};
	// The number of boxes picked before selects the row: 0 pays 100 and 12 pays 112. A count of 18
	// goes back to row 13, which pays 113 and leaves the count at 14, so the following picks run
	// through the last rows again.
	const Case cases[] = {{0, 1, 100}, {12, 13, 112}, {18, 14, 113}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.pickedBefore);
		DataLoader::playerData->money = 0;
		DataLoader::playerData->moneyBoxPicked = c.pickedBefore;
		hub->SavePickedMoneyBox({});
		EXPECT_EQ(DataLoader::playerData->moneyBoxPicked, c.pickedAfter);
		EXPECT_DOUBLE_EQ(savedRecord()->money, c.gold) << "credited and saved";
		EXPECT_TRUE(analytics.events(AnalyticsRecorder::Channel::Facade, "MoneyBoxPicked").back().parameters ==
					(platform::AnalyticsParameters{{"Level", std::to_string(c.pickedAfter)}}));
	}
	// Only the date part is stored, so the time of day at which the box was picked does not
	// matter.
	EXPECT_EQ(pref("MoneyBox"), TimeManager::CurrentDateTime.Date().ToTicksString()) << "the day's midnight";
	EXPECT_TRUE(hub->secretPicked);
	EXPECT_EQ(menu->secretHidden, 3);
	EXPECT_EQ(boxes.tries, 3);

	hub->moneyMultiplier = 2;
	DataLoader::playerData->money = 0;
	DataLoader::playerData->moneyBoxPicked = 0;
	// Row 0 holds 100, and the multiplier of 2 turns it into 200.
	hub->SavePickedMoneyBox({});
	EXPECT_DOUBLE_EQ(DataLoader::playerData->money, 200) << "x the live multiplier";
}

TEST_F(DataLoaderRewards, WallsAndHidingObjectsTakeThePlayerLevel) {
	FakeWall& wall = add<FakeWall>("Wall");
	FakeHidingObject& shown = add<FakeHidingObject>("Shown");
	auto& hiddenObject = world().createObject("Hidden");
	FakeHidingObject& hidden = hiddenObject.addComponent<FakeHidingObject>();
	// Deactivated after the component was added, so the hub has to search inactive objects as well
	// to find it.
	hiddenObject.setActive(false);
	// The level is set first because CheckClosedWalls passes on the level the player has at that
	// moment.
	hub->SetPlayerLevel(4);
	hub->CheckClosedWalls();
	EXPECT_EQ(wall.levels, std::vector<std::int32_t>{4});
	EXPECT_EQ(shown.levels, std::vector<std::int32_t>{4});
	EXPECT_EQ(hidden.levels, std::vector<std::int32_t>{4}) << "a hidden object must be found to be shown again";
	EXPECT_EQ(hub->hidingObjects.size(), 2u);
	hub->UpdateClosedWallsText();
	EXPECT_EQ(wall.texts, 1);
}

TEST_F(DataLoaderRewards, StreakCountIsSavedOnlyWhenAsked) {
	fs::remove(savePath());
	// Without the flag the 4 stays in memory. The second call overwrites it with 5 and writes the
	// file.
	hub->SetTotalDays(4, false);
	EXPECT_FALSE(fs::exists(savePath()));
	hub->SetTotalDays(5, true);
	EXPECT_EQ(savedRecord()->totalDaysInRow, 5);
}
