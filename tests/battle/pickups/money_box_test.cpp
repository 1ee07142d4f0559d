/*
 * Checks the two kinds of money box: the one a run places on a usable spawn point, which pays run
 * gold, and the secret one, which pays the player's own money from a table once per date. A pickup
 * is made by putting a hero on the box and stepping a few frames. The daily rule compares a date
 * stamp in the preferences with the game clock, so the tests move the fake device clock or write
 * the stamp themselves. The menu's marker and the hint text follow the same state.
 */
#include "pickups_fixture.h"

#include "core/data/static_constants.h"
#include "core/data/time_manager.h"
#include "core/language/language_manager.h"
#include "platform/storage/prefs.h"

namespace {

using pickups_test::PickupsTest;
using platform::Vec3;

class MoneyBoxTest : public PickupsTest {
protected:
	/// A secret box authored in the world.
	MoneyBox& secretBox(Vec3 at) {
		return *world().instantiate(*boxes->boxTemplate, at, platform::kIdentityRotation).getComponent<MoneyBox>();
	}

	/// The fake device clock moves and the game clock takes a new reading.
	void setClock(DateTime now) {
		// Changing the device time is not enough: the game clock keeps its last reading until
		// `UpdateTime` takes a new one.
		device = now;
		TimeManager::instance()->UpdateTime();
		step();
	}

	double gold() const { return DataLoader::playerData->money; }
};

TEST_F(MoneyBoxTest, TheRunBoxStandsOnAUsablePointAndIsWorthTenCoins) {
	// The first and third points are given settings that rule them out, so the box must land on
	// the middle one however the random choice falls.
	point<MoneyBoxSpawn>(Vec3(-30, 0, 30), 2);
	MoneyBoxSpawn& usable = point<MoneyBoxSpawn>(Vec3(30, 0, 30));
	point<MoneyBoxSpawn>(Vec3(30, 0, -30), 1, 25);
	coins->UpdateCoinMoney();
	boxes->StartGame();
	const auto placed = live<MoneyBox>();
	ASSERT_EQ(placed.size(), 1u);
	EXPECT_TRUE(placed[0]->isBigCoin);
	EXPECT_EQ(placed[0]->transform().position(), usable.transform().position());
	EXPECT_EQ(boxes->places[static_cast<std::size_t>(boxes->randomPlace)], &usable);

	hub->inGameMoneyCounter = 0.0;
	heroAt(Vec3(30, 0, 30));
	step(3);
	// Ten coins come to 450, so a coin is worth 45 here.
	EXPECT_DOUBLE_EQ(hub->inGameMoneyCounter, 450.0);
	EXPECT_TRUE(live<MoneyBox>().empty());
}

TEST_F(MoneyBoxTest, WithoutAUsablePointNoBoxIsPlaced) {
	point<MoneyBoxSpawn>(Vec3(30, 0, 30), 4);
	boxes->StartGame();
	EXPECT_TRUE(log().contains(MoneyBoxManager::kNoPlacesLine));
	EXPECT_TRUE(live<MoneyBox>().empty());
}

// The payout row follows `moneyBoxPicked`: the first box pays row 0 and the next day's box row 1.
// A second box on the same date must stay in the world, because removing it unpaid would cost the
// player the reward.
TEST_F(MoneyBoxTest, TheSecretBoxPaysTheTableOnceADay) {
	const double before = gold();
	secretBox(Vec3(30, 0, 30));
	heroAt(Vec3(30, 0, 30));
	step(3);
	EXPECT_DOUBLE_EQ(gold(), before + hub->moneyBoxGold[0]);
	EXPECT_EQ(DataLoader::playerData->moneyBoxPicked, 1);
	EXPECT_TRUE(live<MoneyBox>().empty());
	EXPECT_GE(menu->secretHidden, 1) << "the menu's marker hides once today's box is taken";
	EXPECT_TRUE(boxes->moneyBoxPicked) << "and the secret panel says so";
	EXPECT_EQ(hub->inGameMoneyCounter, 0.0) << "not run gold";

	// A second secret box the same day stays and pays nothing.
	secretBox(Vec3(-30, 0, 30));
	heroAt(Vec3(-30, 0, 30));
	step(3);
	EXPECT_DOUBLE_EQ(gold(), before + hub->moneyBoxGold[0]);
	EXPECT_EQ(live<MoneyBox>().size(), 1u);
	EXPECT_TRUE(log().contains(MoneyBoxManager::kAlreadyTodayLine));

	// The next day the next row of the table pays.
	setClock(device.AddDays(1));
	secretBox(Vec3(30, 0, -30));
	heroAt(Vec3(30, 0, -30));
	step(3);
	EXPECT_DOUBLE_EQ(gold(), before + hub->moneyBoxGold[0] + hub->moneyBoxGold[1]);
	EXPECT_EQ(DataLoader::playerData->moneyBoxPicked, 2);
}

// Without a known date the once-a-day rule can't be checked, so the box neither pays nor vanishes,
// and no stamp is written that would block a later pickup.
TEST_F(MoneyBoxTest, ASecretBoxIsKeptWhileTheClockDoesNotKnowTheDate) {
	TimeManager::gotDateTime = false;
	const double before = gold();
	secretBox(Vec3(30, 0, 30));
	heroAt(Vec3(30, 0, 30));
	step(3);
	EXPECT_DOUBLE_EQ(gold(), before);
	EXPECT_EQ(live<MoneyBox>().size(), 1u);
	EXPECT_FALSE(platform::prefs().hasKey(StaticConstants::MoneyBoxKey));
	ASSERT_FALSE(menu->secretOpened.empty());
	EXPECT_FALSE(menu->secretOpened.back());
}

struct StampCase {
	const char* name;
	// Days before the current time, so -1 means tomorrow; `nullopt` leaves no stamp at all.
	std::optional<double> stampedDaysAgo;
	bool tutorial;
	bool expected;
};

// Only a stamp equal to today's date blocks the box; a stamp from tomorrow doesn't, so a clock set
// back can't lock the player out. The 0.4 row is 9.6 hours back and lands on the same date only if
// the fixture's clock is at 09:36 or later.
TEST_F(MoneyBoxTest, TheSecretBoxIsDueOnAnyOtherDateThanTheStampedOne) {
	const StampCase cases[] = {
		{"never taken", std::nullopt, false, true}, {"taken today", 0.0, false, false},
		{"taken earlier today", 0.4, false, false}, {"taken yesterday", 1.0, false, true},
		{"stamped tomorrow", -1.0, false, true},	{"never taken, in the tutorial", std::nullopt, true, false},
	};
	for (const StampCase& c : cases) {
		SCOPED_TRACE(c.name);
		// Each row starts without a stamp, or the one from the row before would decide the result.
		platform::prefs().deleteKey(StaticConstants::MoneyBoxKey);
		if (c.stampedDaysAgo) {
			const DateTime stamp = TimeManager::CurrentDateTime.AddDays(-*c.stampedDaysAgo).Date();
			platform::prefs().setString(StaticConstants::MoneyBoxKey, stamp.ToTicksString());
		}
		flow->isTutorialNow = c.tutorial;
		EXPECT_EQ(boxes->CanSpawnBox(), c.expected);
	}
}

// The hint belongs to the point chosen for the run's box, so it is empty until `StartGame` has
// picked one. Once today's stamp exists, the same call replaces the hint with the message that the
// box is taken and hides the marker.
TEST_F(MoneyBoxTest, TheSecretHintComesFromTheRunBoxPointOrSaysTodaysBoxIsTaken) {
	boxes->UpdateSecret();
	EXPECT_EQ(boxes->currentHelpText, "") << "no run yet, no hint";
	EXPECT_EQ(menu->secretShown, 1);

	point<MoneyBoxSpawn>(Vec3(30, 0, 30)).helpText = "Look behind the gas station";
	boxes->StartGame();
	EXPECT_EQ(boxes->currentHelpText, "Look behind the gas station") << "the run's start refreshes the hint";
	EXPECT_EQ(menu->secretShown, 2);

	platform::prefs().setString(StaticConstants::MoneyBoxKey, TimeManager::CurrentDateTime.Date().ToTicksString());
	boxes->UpdateSecret();
	EXPECT_TRUE(boxes->moneyBoxPicked);
	EXPECT_EQ(menu->secretHidden, 1);
	// The text is compared only when a language manager exists; the flag and the marker are
	// checked either way.
	if (const LanguageManager* language = LanguageManager::instance.get()) {
		EXPECT_EQ(boxes->currentHelpText, language->GetLocalizedText(LanguageKeysEnum::You_already_got_moneybox_today));
	}
}

// Covers a box placed by the run and one put into the world separately, so `EndGame` can't rely on
// remembering just the box it placed.
TEST_F(MoneyBoxTest, EndingTheRunRemovesEveryBox) {
	point<MoneyBoxSpawn>(Vec3(30, 0, 30));
	boxes->StartGame();
	secretBox(Vec3(-30, 0, 30));
	boxes->EndGame();
	step();
	EXPECT_TRUE(live<MoneyBox>().empty());
}

} // namespace
