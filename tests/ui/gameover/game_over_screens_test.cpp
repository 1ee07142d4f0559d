// The end-of-run screens in the menu's tree, over the real hub, flow and local test adverts: the screen
// of each mode with its figures, the count-ups in real time, the video bonus paid exactly once, and OK.
#include "../menu/hud_fixture.h"

#include "core/sound/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/ui/ui_selectable.h"
#include "ui/common/abbreviation_utility.h"
#include "ui/gameover/game_over_manager.h"
#include "ui/gameover/ui_game_play_go.h"

#include <cmath>

namespace {

using Channel = testing_support::AnalyticsRecorder::Channel;
using Modes = GameFlowLink::GameModes;
using platform::LocalAdOutcome;

constexpr const char* kPlay = "Canvas/MainMenu/Panels/PvP/PlayButton";
constexpr const char* kStory = "Canvas/GameOver/Card/Story";
constexpr const char* kCoins = "Canvas/GameOver/Card/Story/Coins/Value";
constexpr const char* kVideo = "Canvas/GameOver/Card/Story/Buttons/Video";
constexpr const char* kOk = "Canvas/GameOver/Card/Story/Buttons/Ok";

// The tests write the run's figures straight into the hub and the flow and then end the run, so no
// fight has to be played. What the player would see is read back through the paths above.
class GameOverScreensTest : public menu_test::HudTest {
protected:
	/// A story run that earned `runGold` in `seconds`, ended, its screen counted up.
	void endStoryRun(double runGold, std::int32_t seconds, float points = 42.0f) {
		// The figures go in after the tap that starts the run and before GameOver, which takes
		// them over. A failed ASSERT leaves only this helper, not the test that called it.
		startMenu();
		ASSERT_TRUE(tap(kPlay));
		hub->inGameMoneyCounter = runGold;
		flow->inGameTime = seconds;
		flow->Points = points;
		// Taken before GameOver, because the hub pays the run's own gold when the run ends: after
		// 120 earned, gold() is goldBefore + 120 before any video.
		goldBefore = gold();
		flow->GameOver();
		// Long enough for the count-ups to finish, so callers start from the final figures.
		advance(2.0);
	}
	// These three look the object up afresh on each call and need the menu's tree, so call them
	// only after startMenu.
	platform::Button& button(const char* path) { return *find(path)->getComponent<platform::Button>(); }
	UIGamePlayGO& story() { return *find(kStory)->getComponent<UIGamePlayGO>(); }
	GameOverManager& manager() { return *find("Canvas/GameOver")->getComponent<GameOverManager>(); }

	double goldBefore = 0.0;
};

TEST_F(GameOverScreensTest, TheStoryScreenShowsTheRunsFiguresOnceTheGameOverStateHasPlayed) {
	startAdverts(LocalAdOutcome::Earned);
	endStoryRun(120.0, 3725, 42.0f);
	EXPECT_TRUE(shown(kStory));
	EXPECT_TRUE(manager().gameOverOpened());
	EXPECT_EQ(textOf("Canvas/GameOver/Card/Story/Time/Value"), "62:05") << "minutes past the hour";
	EXPECT_EQ(textOf(kCoins), "120");
	EXPECT_EQ(textOf("Canvas/GameOver/Card/Story/Score"), "Score: 42");
	EXPECT_EQ(textOf("Canvas/GameOver/Card/Story/Header/Title"), "Game over");
	EXPECT_FLOAT_EQ(find("Canvas/GameOver/Card")->getComponent<platform::RectTransform>()->sizeDelta().y, 1190.0f);
	EXPECT_TRUE(shown(kVideo));
	const auto events = analytics.events(Channel::Facade, "GameOver");
	ASSERT_EQ(events.size(), 1U);
	// Analytics gets the ten-second bucket that 3725 falls into, not the clock text of the screen.
	EXPECT_EQ(events[0].parameters.at("TimeInSeconds"), "3720-3730");
	EXPECT_EQ(events[0].parameters.at("Coins"), "120");
	EXPECT_FLOAT_EQ(SoundManager::Instance()->soundVolume, 0.15f);
}

TEST_F(GameOverScreensTest, TheCountUpsRunInRealTimeWhileTheGameStandsStill) {
	startAdverts(LocalAdOutcome::Earned);
	startMenu();
	ASSERT_TRUE(tap(kPlay));
	hub->inGameMoneyCounter = 1500.0;
	// A give-up from the pause popup ends the run at time scale 0.
	world().time().setTimeScale(0.0f);
	flow->GameOver();
	step();
	EXPECT_EQ(textOf(kCoins), "0");
	// At 0.85 s the figure must have left 0 without reaching its end. The exact value is left
	// open, since it depends on the frame in which a step falls. A count-up on game time would
	// still stand at 0, because scale 0 lets no game time pass.
	advance(0.5 + 0.05 * 7);
	const std::string midway = textOf(kCoins);
	EXPECT_NE(midway, "0");
	EXPECT_NE(midway, "1.5K");
	advance(1.0);
	EXPECT_EQ(textOf(kCoins), "1.5K");
	// The way back to the menu does not wait on the stopped game clock.
	ASSERT_TRUE(tap(kOk));
	advance(3.0);
	EXPECT_EQ(flow->currentGameMode, Modes::Idle);
	// The way back must undo the scale of 0 set above, or the menu and the next run would stand
	// still.
	EXPECT_FLOAT_EQ(timeScale(), 1.0f);
	EXPECT_TRUE(shown("Canvas/MainMenu"));
	EXPECT_EQ(gui->mainMenuAnim->currentState().name, "Flicker");
}

TEST_F(GameOverScreensTest, TheVideoPaysThreeTimesTheRunGoldExactlyOnceUnderADoubleTap) {
	startAdverts(LocalAdOutcome::Earned);
	endStoryRun(120.0, 59);
	ASSERT_TRUE(tap(kVideo));
	EXPECT_FALSE(button(kVideo).interactable());
	// A direct call goes past the button, which is already off. The screen itself therefore has to
	// keep a second request from paying again, and must not rely on the button for it.
	story().AdsReward();
	advance(4.0);
	EXPECT_DOUBLE_EQ(gold(), goldBefore + 120.0 + 360.0) << "the run's gold once by the hub, the bonus once";
	// The label counts to the bonus alone, 3 x 120 = 360, although the player's gold has risen by
	// 480 in all.
	EXPECT_EQ(textOf(kCoins), "360");
	EXPECT_FALSE(shown(kVideo));
	EXPECT_FALSE(shown("Canvas/GameOver/Card/Story/Coins/Multiplier")) << "hidden once the count-up ends";
	EXPECT_EQ(analytics.events(Channel::Facade, "GameOverReward").size(), 1U);
	story().GetX2();
	EXPECT_DOUBLE_EQ(gold(), goldBefore + 480.0) << "a filling pays its bonus once";
}

TEST_F(GameOverScreensTest, LeavingDuringTheBonusCountUpKeepsTheBonus) {
	startAdverts(LocalAdOutcome::Earned);
	endStoryRun(200.0, 80);
	ASSERT_TRUE(tap(kVideo));
	// The reward arrives a second after the video closed; leave right then.
	for (int i = 0; i < 300 && gold() < goldBefore + 800.0; ++i) {
		step();
	}
	ASSERT_TRUE(tap(kOk));
	advance(2.0);
	// The bonus is booked before its count-up plays, so leaving cuts short only the display. The
	// sum also shows that leaving does not book it a second time.
	EXPECT_DOUBLE_EQ(gold(), goldBefore + 200.0 + 600.0);
	EXPECT_EQ(flow->currentGameMode, Modes::Idle);
	EXPECT_TRUE(shown("Canvas/MainMenu"));
}

TEST_F(GameOverScreensTest, AVideoClosedEarlyPaysNothingAndLeavesTheButtonOff) {
	startAdverts(LocalAdOutcome::Skipped);
	endStoryRun(120.0, 59);
	ASSERT_TRUE(tap(kVideo));
	advance(3.0);
	// Only the run's own gold has arrived. The button stays visible but dead, so one run asks for
	// one video even if that video paid nothing.
	EXPECT_DOUBLE_EQ(gold(), goldBefore + 120.0);
	EXPECT_FALSE(button(kVideo).interactable());
	EXPECT_TRUE(shown(kVideo));
	EXPECT_EQ(textOf(kCoins), "120");
}

TEST_F(GameOverScreensTest, OkWithoutAnInterstitialGoesStraightBackToTheMenuWithTheNewGold) {
	startAdverts(LocalAdOutcome::Earned);
	endStoryRun(1234.0, 59);
	ASSERT_TRUE(tap(kOk));
	advance(1.5);
	EXPECT_EQ(flow->currentGameMode, Modes::Idle);
	EXPECT_EQ(gui->mainMenuAnim->currentState().name, "Flicker");
	EXPECT_FALSE(manager().gameOverOpened());
	// The expected text is computed from the gold actually held, cut to whole gold first, so the
	// check holds whatever the player owned before the run.
	EXPECT_EQ(textOf("Canvas/MainMenu/TopBar/Gold/Value"),
			  AbbreviationUtility::AbbreviateNumber(std::floor(gold()), 3));
	EXPECT_GE(gold(), 1234.0);
}

TEST_F(GameOverScreensTest, TheTutorialRunShowsItsFixedFiguresWithoutAVideo) {
	// The key has to go before startMenu, since the start of the menu decides whether this is a
	// tutorial run.
	platform::prefs().deleteKey(StaticConstants::TutorialCompleted);
	startMenu();
	ASSERT_TRUE(flow->isTutorialNow);
	gui->StartTutorial();
	gui->Go();
	ASSERT_EQ(flow->currentGameMode, Modes::GamePlay);
	// Differs from the 200 expected below on purpose: the tutorial's fixed gold replaces what the
	// run earned, while the time is the real one, 95 s shown as 01:35.
	hub->inGameMoneyCounter = 35.0;
	flow->inGameTime = 95;
	// A run lasts more than the frame the menu took to show its HUD.
	step(3);
	flow->GameOver();
	advance(2.5);
	EXPECT_EQ(gui->mainMenuAnim->currentState().name, "TutorialCompleted");
	EXPECT_TRUE(shown(kStory));
	EXPECT_FALSE(shown(kVideo));
	EXPECT_EQ(textOf(kCoins), "200");
	EXPECT_EQ(textOf("Canvas/GameOver/Card/Story/Experience/Value"), "5");
	EXPECT_EQ(textOf("Canvas/GameOver/Card/Story/Survivors/Value"), "1");
	EXPECT_EQ(textOf("Canvas/GameOver/Card/Story/Score"), "Score: 1");
	EXPECT_EQ(textOf("Canvas/GameOver/Card/Story/Time/Value"), "01:35");
	const auto logged = analytics.events(Channel::Facade, "TutorialComleted");
	ASSERT_EQ(logged.size(), 2U) << "each filling logs it";
	EXPECT_EQ(logged[1].parameters.at("TimeInSeconds"), "90-100");
	EXPECT_TRUE(analytics.events(Channel::Facade, "GameOver").empty());
}

TEST_F(GameOverScreensTest, EachModeGetsItsScreenAndAnyOtherLogsAnError) {
	startMenu();
	GameOverManager& screens = manager();
	struct Case {
		Modes mode;
		bool storyShown;
		bool videoShown;
	};
	for (const Case& c : {Case{Modes::GamePlay, true, true}, Case{Modes::DailyBoss, true, false}}) {
		flow->currentGameMode = c.mode;
		// Cleared before each call, so that the check after it proves this call set the flag and
		// not the case before.
		screens.setGameOverOpened(false);
		screens.SetGameOverMenu(50.0, 2, 7, 9, 61);
		step();
		EXPECT_TRUE(screens.gameOverOpened());
		// The screen's own active flag is enough here: SetGameOverMenu is called without ending a
		// run, so objects above the screen may still be hidden.
		EXPECT_EQ(shown(kStory) || find(kStory)->activeSelf(), c.storyShown);
		EXPECT_EQ(find(kVideo)->activeSelf(), c.videoShown) << "the daily fight has no video";
	}
	flow->currentGameMode = Modes::Idle;
	screens.setGameOverOpened(false);
	// Idle has no end-of-run screen. The call logs the error and still marks the game over as
	// opened.
	screens.SetGameOverMenu(50.0, 2, 7, 9, 61);
	EXPECT_TRUE(screens.gameOverOpened()) << "set until the menu is entered again";
	EXPECT_TRUE(log().contains("Game over wrong gamemode: Idle"));
	flow->currentGameMode = Modes::Idle;
}

} // namespace
