// The idle-income popup over the real hub and clock: it pays only in the menu for more than half an
// hour away (eight hours at most), at once, and its video adds twice as much exactly once.
#include "hud_fixture.h"

#include "core/data/date_time.h"
#include "core/data/offline_time.h"
#include "platform/ui/ui_selectable.h"
#include "ui/common/abbreviation_utility.h"
#include "ui/menu/offline_income.h"

namespace {

using Modes = GameFlowLink::GameModes;
using platform::LocalAdOutcome;

constexpr const char* kOffline = "Canvas/Popups/Offline";
constexpr const char* kVideo = "Canvas/Popups/Offline/Video";
constexpr const char* kReward = "Canvas/Popups/Offline/Amount/Reward";

class GuiOfflineTest : public menu_test::HudTest {
protected:
	/// The last stamp, `minutes` before the device clock's time.
	void awayFor(double minutes) {
		const DateTime stamp =
			DateTime::FromTicks(device.Ticks() - static_cast<std::int64_t>(minutes * 60.0 * TimeSpan::TicksPerSecond));
		platform::prefs().setString(StaticConstants::LastOnlineTime, stamp.ToTicksString());
	}
	DateTime stamp() const {
		return DateTime::ParseTicks(platform::prefs().getString(StaticConstants::LastOnlineTime))
			.value_or(DateTime::MinValue());
	}
	double expectedGold(double seconds) const {
		float power = 0.0f;
		for (const auto& hero : *DataLoader::playerData->heroData) {
			power += hub->GetHeroPower(hero.heroType);
		}
		return OfflineIncome::Gold(seconds, power, {});
	}
	platform::Button& video() { return *find(kVideo)->getComponent<platform::Button>(); }
};

TEST_F(GuiOfflineTest, OnlyMoreThanHalfAnHourAwayPaysAndNeverMoreThanEightHours) {
	struct Case {
		double minutes;
		bool pays;
		double paidSeconds;
	};
	startMenu();
	for (const Case& c : {Case{29, false, 0}, Case{31, true, 31 * 60.0}, Case{600, true, 480 * 60.0}}) {
		SCOPED_TRACE(c.minutes);
		awayFor(c.minutes);
		const double before = gold();
		gui->GetOfflineMoney();
		step();
		EXPECT_EQ(shown(kOffline), c.pays);
		const double paid = c.pays ? expectedGold(c.paidSeconds) : 0.0;
		EXPECT_DOUBLE_EQ(gold(), before + paid) << "credited at once";
		if (c.pays) {
			EXPECT_GT(paid, 0.0);
			EXPECT_EQ(textOf(kReward), AbbreviationUtility::AbbreviateNumber(paid, 3));
		}
		EXPECT_EQ(stamp(), TimeManager::CurrentDateTime) << "the time is stamped anew";
		popups().DisablePopups();
	}
}

TEST_F(GuiOfflineTest, TheTimeAwayAtLaunchIsPaidOnceTheClockKnowsTheTime) {
	awayFor(120);
	platform::prefs().save();
	startMenu();
	EXPECT_TRUE(shown(kOffline));
	EXPECT_GT(gold(), 0.0);
	// While the game runs the stamp follows the clock, so the next launch pays only for time away.
	const DateTime atLaunch = stamp();
	EXPECT_EQ(atLaunch, TimeManager::CurrentDateTime);
	advance(8.0);
	EXPECT_GE((stamp() - atLaunch).TotalSeconds(), 4.0);
}

TEST_F(GuiOfflineTest, NothingIsPaidDuringARunButTheStampIsRenewed) {
	startMenu();
	ASSERT_TRUE(tap("Canvas/MainMenu/Panels/PvP/PlayButton"));
	ASSERT_EQ(flow->currentGameMode, Modes::GamePlay);
	awayFor(240);
	const double before = gold();
	gui->GetOfflineMoney();
	step();
	EXPECT_FALSE(shown(kOffline));
	EXPECT_DOUBLE_EQ(gold(), before);
	EXPECT_EQ(stamp(), TimeManager::CurrentDateTime);
}

TEST_F(GuiOfflineTest, TheVideoAddsTwiceTheGoldOnceUnderADoubleTapAndTheBackKey) {
	startAdverts(LocalAdOutcome::Earned);
	startMenu();
	awayFor(60);
	const double before = gold();
	gui->GetOfflineMoney();
	const double paid = gold() - before;
	ASSERT_GT(paid, 0.0);
	// Once the popup has popped in.
	advance(0.3);
	ASSERT_TRUE(tap(kVideo));
	EXPECT_FALSE(video().interactable());
	video().click();
	// Closed by the back key as soon as the reward has come.
	for (int i = 0; i < 300 && gold() < before + 3 * paid; ++i) {
		step();
	}
	pressBack();
	advance(3.0);
	EXPECT_DOUBLE_EQ(gold(), before + 3 * paid);
	EXPECT_EQ(textOf(kReward), AbbreviationUtility::GeneralForm(3 * paid, 3)) << "the count-up ends on 3 x";
	EXPECT_EQ(analytics.events(testing_support::AnalyticsRecorder::Channel::Facade, "OfflileX3").size(), 1U);
	gui->OfflineVideo();
	advance(3.0);
	EXPECT_DOUBLE_EQ(gold(), before + 3 * paid);
}

TEST_F(GuiOfflineTest, ASkippedVideoLeavesTheGoldAndTheButtonUsable) {
	startAdverts(LocalAdOutcome::Skipped);
	startMenu();
	awayFor(60);
	gui->GetOfflineMoney();
	const double paid = gold();
	advance(0.3);
	ASSERT_TRUE(tap(kVideo));
	EXPECT_FALSE(video().interactable());
	advance(3.0);
	EXPECT_DOUBLE_EQ(gold(), paid);
	EXPECT_TRUE(video().interactable());
	EXPECT_TRUE(shown(kVideo));
}

} // namespace
