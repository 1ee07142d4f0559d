/*
 * Tests how gold, gems, run gold and the player level change through the hub, and when a change
 * reaches the menu and the save file. The player record is static, so a test writes a starting
 * value into it, calls the hub and reads the record back. FakeMenu keeps what it was shown. SetUp
 * deletes the save after the hub has started, so a file found later was written by the test's own
 * calls.
 */
#include "core/data/data_loader.h"

#include "hub_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fs = std::filesystem;
using hub_test::FakeMenu;
using hub_test::HubTest;

namespace {

class DataLoaderCurrency : public HubTest {
protected:
	void SetUp() override {
		hub = &startHub();
		menu = &add<FakeMenu>("GUI");
		DataLoader::SetGui(*menu);
		fs::remove(savePath());
	}

	DataLoader* hub = nullptr;
	FakeMenu* menu = nullptr;
};

} // namespace

TEST_F(DataLoaderCurrency, GoldChangesThatWouldGoBelowZeroAreRefusedWholeAndNothingWraps) {
	struct Case {
		double start;
		double amount;
		bool accepted;
		double result;
	};
	// A change that would end below 0 is refused as a whole, not cut to what is left: 5 - 10
	// leaves 5. Ending exactly at 0 is allowed. NaN must be caught as well, since adding it would
	// turn the balance into NaN for good.
	const Case cases[] = {
		{5, -10, false, 5},			 {5, -5, true, 0},
		{0, -0.01, false, 0},		 {1e15, 1e15, true, 2e15},
		{1e300, 1e300, true, 2e300}, {10, std::nan(""), false, 10},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.start << " + " << c.amount);
		DataLoader::playerData->money = c.start;
		// The fake's counter runs on across the cases, so the difference shows whether this change
		// was displayed.
		const int shownBefore = menu->moneyShown;
		EXPECT_EQ(hub->RefreshMoney(c.amount, false), c.accepted);
		EXPECT_EQ(DataLoader::playerData->money, c.result);
		EXPECT_EQ(menu->moneyShown - shownBefore, c.accepted ? 1 : 0) << "a refusal shows nothing";
	}
	EXPECT_FALSE(fs::exists(savePath())) << "without the flag nothing is written";
}

TEST_F(DataLoaderCurrency, GemChangesAreRefusedBelowZeroAndStopAtTheTop) {
	constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
	constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
	struct Case {
		std::int32_t start;
		std::int32_t amount;
		bool accepted;
		std::int32_t result;
	};
	// kMax - 1 + 5 does not fit into an int32, so the balance stops at kMax and the change still
	// counts as accepted. kMax + kMin is -1 and is refused. kMin has no positive counterpart in
	// int32, so code that negates the amount to compare it would overflow here.
	const Case cases[] = {
		{5, -6, false, 5},		  {5, -5, true, 0},			 {kMax - 1, 5, true, kMax},
		{kMax, kMax, true, kMax}, {kMax, kMin, false, kMax}, {0, kMin, false, 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.start << " + " << c.amount);
		DataLoader::playerData->gems = c.start;
		const int shownBefore = menu->gemsShown;
		EXPECT_EQ(hub->RefreshGems(c.amount, false), c.accepted);
		EXPECT_EQ(DataLoader::playerData->gems, c.result);
		EXPECT_EQ(menu->gemsShown - shownBefore, c.accepted ? 1 : 0);
	}
}

TEST_F(DataLoaderCurrency, TheSaveFlagWritesTheFileAtOnce) {
	ASSERT_TRUE(hub->RefreshMoney(250, true));
	ASSERT_TRUE(hub->RefreshGems(7, true));
	// Read after both calls, so the file must hold the gold from the first as well as the gems
	// from the second.
	const auto saved = savedRecord();
	ASSERT_TRUE(saved);
	EXPECT_EQ(saved->money, 250);
	EXPECT_EQ(saved->gems, 7);
}

TEST_F(DataLoaderCurrency, SmallIdleGoldIsRaisedToOneAtMostOnceEveryThreeSeconds) {
	DataLoader::playerData->money = 0;
	// 0.2 x 1.5 is 0.3, which is raised to 1 in total, not to 1 x 1.5. One second later the plain
	// 0.3 is added, giving 1.3. After 3 more seconds the raise is available again and gives 2.3,
	// and then 2.0 x 1.5 adds 3 for 5.3.
	hub->RefreshIdleZombieGold(0.2, false);
	EXPECT_DOUBLE_EQ(DataLoader::playerData->money, 1.0) << "the first small amount after start is raised";
	advance(1.0);
	hub->RefreshIdleZombieGold(0.2, false);
	EXPECT_NEAR(DataLoader::playerData->money, 1.3, 1e-9) << "within 3 s it is credited x 1.5 unchanged";
	advance(3.0);
	hub->RefreshIdleZombieGold(0.2, false);
	EXPECT_NEAR(DataLoader::playerData->money, 2.3, 1e-9);
	hub->RefreshIdleZombieGold(2.0, false);
	EXPECT_NEAR(DataLoader::playerData->money, 5.3, 1e-9) << "amounts of 1 or more are only multiplied";
}

TEST_F(DataLoaderCurrency, RunGoldIsCountedAndShownButNotCredited) {
	DataLoader::playerData->money = 10;
	hub->UpdateInGameMoneyCounter(15);
	hub->UpdateInGameMoneyCounter(2.5);
	EXPECT_EQ(hub->inGameMoneyCounter, 17.5);
	// The menu receives the running total after each change, not the amount added.
	EXPECT_EQ(menu->runGoldShown, (std::vector<double>{15, 17.5}));
	hub->ResetInGameMoneyCounter();
	EXPECT_EQ(hub->inGameMoneyCounter, 0);
	EXPECT_EQ(menu->runGoldShown.back(), 0);
	EXPECT_EQ(DataLoader::playerData->money, 10);
}

TEST_F(DataLoaderCurrency, PlayerLevelComesFromTheThresholdSpans) {
	// Level n runs from entry n - 1 up to, but not including, entry n, so 99.9 is level 1 and 100
	// is level 2. Experience at or past the last entry gives the top level, and so does -1, which
	// fits into no span.
	hub->levelExperience = {0, 100, 250};
	struct Case {
		double experience;
		std::int32_t level;
	};
	const Case cases[] = {{0, 1}, {99.9, 1}, {100, 2}, {249.99, 2}, {250, 3}, {300, 3}, {-1, 3}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.experience);
		DataLoader::playerData->experience = c.experience;
		EXPECT_EQ(hub->GetCurrentPlayerLevel(), c.level);
	}
	hub->levelExperience.clear();
	EXPECT_EQ(hub->GetCurrentPlayerLevel(), 1) << "no table";
}

TEST_F(DataLoaderCurrency, SetPlayerLevelGivesThatLevelAndSaves) {
	// The bound comes from the table loaded at start, so the loop covers each level whatever the
	// table's length.
	const auto top = static_cast<std::int32_t>(hub->levelExperience.size());
	for (std::int32_t level = 1; level <= top; ++level) {
		hub->SetPlayerLevel(level);
		ASSERT_EQ(hub->GetCurrentPlayerLevel(), level);
	}
	EXPECT_EQ(savedRecord()->experience, hub->levelExperience.back());

	const double before = DataLoader::playerData->experience;
	// These are the nearest levels outside the table. Both leave the experience as it was and log
	// a line, hence the count of 2 below.
	for (const std::int32_t outside : {0, top + 1}) {
		hub->SetPlayerLevel(outside);
		EXPECT_EQ(DataLoader::playerData->experience, before) << outside;
	}
	EXPECT_EQ(log().count("outside the experience table"), 2u);
}
