/*
 * Checks when a run may be paused and how it gets going again. A pause, asked for by the button,
 * the back key or a loss of focus, sets the time scale to 0; resuming leads through a countdown on
 * real time, and only its end sets the scale back to 1. The back key during the countdown returns
 * to the pause. The popup layer has its own hold on the clock and the back key, so the later tests
 * check that it and a pause do not release each other.
 */
#include "menu_fixture.h"

#include "platform/ui/text/ui_text.h"

namespace {

using menu_test::MenuTest;
using Modes = GameFlowLink::GameModes;

constexpr const char* kPlay = "Canvas/MainMenu/Panels/PvP/PlayButton";

// One row of the pause rules: the state to set up and, in `pauses`, whether the pause may open.
// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct PauseCase {
	const char* name;
	Modes mode;
	bool pauseReady;
	bool tutorial;
	bool abilityKey;
	bool pauses;
};

// A class of its own because GoogleTest does not let TEST_F and TEST_P share one fixture class.
class PauseRules : public MenuTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseRules, APauseOpensOnlyDuringARunThatMayBePaused) {
	const PauseCase& c = GetParam();
	startMenu();
	// The state is written directly instead of playing up to it, so that a row can change one
	// condition alone.
	flow->currentGameMode = c.mode;
	flow->isTutorialNow = c.tutorial;
	gui->pauseReady = c.pauseReady;
	// Removed after the launch, so the launch itself is the same for all rows.
	if (!c.abilityKey) {
		platform::prefs().deleteKey(StaticConstants::AbilityTutorialCompleted);
	}
	// Shown by hand because no run was started; otherwise a joystick hidden by the pause would
	// look the same as one never shown.
	gui->JoystickUI->setActive(true);
	gui->ApplyPause(true);
	EXPECT_EQ(shown("Canvas/Pause"), c.pauses);
	EXPECT_EQ(timeScale(), c.pauses ? 0.0f : 1.0f);
	EXPECT_EQ(shown("Canvas/Joystick"), !c.pauses);
	// Undoes the state set by hand, so the fixture is taken down from an idle menu.
	flow->isTutorialNow = false;
	flow->currentGameMode = Modes::Idle;
}

// The first three rows may pause. The other four each differ from the story run in one condition:
// the mode, the ready flag, the tutorial or the missing key.
INSTANTIATE_TEST_SUITE_P(Cases, PauseRules,
						 ::testing::Values(PauseCase{"StoryRun", Modes::GamePlay, true, false, true, true},
										   PauseCase{"CarMode", Modes::Arena, true, false, true, true},
										   PauseCase{"DailyBoss", Modes::DailyBoss, true, false, true, true},
										   PauseCase{"Pvp", Modes::PVP, true, false, true, false},
										   PauseCase{"NoRunUnderWay", Modes::GamePlay, false, false, true, false},
										   PauseCase{"Tutorial", Modes::GamePlay, true, true, true, false},
										   PauseCase{"BeforeTheAbilityTutorial", Modes::GamePlay, true, false, false,
													 false}),
						 [](const ::testing::TestParamInfo<PauseCase>& param) { return param.param.name; });

TEST_F(MenuTest, TheResumeCountdownRunsInRealTimeWhileTheGameClockStands) {
	startMenu();
	ASSERT_TRUE(tap(kPlay));
	ASSERT_TRUE(tap("Canvas/Hud/Top/PauseButton"));
	ASSERT_TRUE(shown("Canvas/Pause"));
	// Both values are taken during the pause: the game time must not move until the countdown
	// ends, and the digit must get its scale back after shrinking.
	const double gameTime = world().time().time();
	const platform::Vec3 digitScale = gui->delayResumeText->transform().localScale();
	ASSERT_TRUE(tap("Canvas/Pause/Card/Resume"));
	EXPECT_FALSE(shown("Canvas/Pause"));
	EXPECT_TRUE(shown("Canvas/Countdown"));
	EXPECT_EQ(textOf("Canvas/Countdown/Digit"), "3");
	EXPECT_LT(gui->delayResumeText->transform().localScale().x, digitScale.x) << "the digit shrinks";
	// Three digits of 13 steps of 0.02 s of real time (each step a frame or two at 60 frames a second).
	std::vector<std::string> digits{"3"};
	const double startedAt = world().time().unscaledTime();
	// The limit of three real seconds turns a countdown that never ends into a failed check
	// instead of an endless loop.
	while (shown("Canvas/Countdown") && world().time().unscaledTime() - startedAt < 3.0) {
		EXPECT_EQ(timeScale(), 0.0f);
		EXPECT_EQ(world().time().time(), gameTime) << "the run stands still during the countdown";
		step();
		// Records changes only, since a digit stays up for many frames.
		if (const std::string digit = textOf("Canvas/Countdown/Digit"); digit != digits.back()) {
			digits.push_back(digit);
		}
	}
	const double took = world().time().unscaledTime() - startedAt;
	EXPECT_EQ(digits, (std::vector<std::string>{"3", "2", "1"}));
	// 39 steps of 0.02 s make 0.78 s at the least. At two frames a step it is 1.3 s, and 0.1 s is
	// left over for the edges.
	EXPECT_GE(took, 3 * 13 * 0.02 - 1e-6);
	EXPECT_LE(took, 3 * 13 * 2.0 / 60.0 + 0.1);
	EXPECT_FALSE(shown("Canvas/Countdown"));
	EXPECT_EQ(timeScale(), 1.0f);
	EXPECT_TRUE(shown("Canvas/Joystick"));
	EXPECT_EQ(gui->delayResumeText->transform().localScale(), digitScale);
}

TEST_F(MenuTest, TheBackKeyTogglesPauseAndCountdownDuringARun) {
	startMenu();
	ASSERT_TRUE(tap(kPlay));
	pressBack();
	EXPECT_TRUE(shown("Canvas/Pause"));
	EXPECT_EQ(timeScale(), 0.0f);
	pressBack();
	EXPECT_FALSE(shown("Canvas/Pause"));
	EXPECT_TRUE(shown("Canvas/Countdown"));
	// Back during the countdown: it stops and the run pauses again.
	pressBack();
	EXPECT_TRUE(shown("Canvas/Pause"));
	EXPECT_FALSE(shown("Canvas/Countdown"));
	// Longer than the whole countdown can take, so one that was hidden but still running would
	// have released the clock by now.
	advance(1.5);
	EXPECT_TRUE(shown("Canvas/Pause"));
	EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(MenuTest, TheApplicationPausingPausesARunAndGivingUpEndsIt) {
	startMenu();
	ASSERT_TRUE(tap(kPlay));
	// Losing the focus stands for the application being paused; the next step lets the menu react
	// to it.
	frameWith([](platform::Input& in) { in.feedFocus(false); });
	step();
	EXPECT_TRUE(shown("Canvas/Pause"));
	frameWith([](platform::Input& in) { in.feedFocus(true); });
	EXPECT_TRUE(shown("Canvas/Pause")) << "the player leaves the pause with its button";
	ASSERT_TRUE(tap("Canvas/Pause/Card/MainMenu"));
	EXPECT_FALSE(gui->pauseReady);
	// Giving up goes through the game-over state and not straight to the menu, and the run can no
	// longer be paused.
	EXPECT_EQ(gui->currentAnimationTrigger, "GameOver");
}

TEST_F(MenuTest, ACarModeOrPvpMatchStartsWithTheCountdown) {
	startMenu();
	// StartArena() is called without its play button here, so the mode has to be set first.
	flow->currentGameMode = Modes::Arena;
	gui->StartArena();
	EXPECT_TRUE(gui->pauseReady);
	EXPECT_FALSE(shown("Canvas/Pause")) << "the countdown follows the pause at once";
	EXPECT_TRUE(shown("Canvas/Countdown"));
	EXPECT_EQ(timeScale(), 0.0f);
	advance(2.0);
	EXPECT_EQ(timeScale(), 1.0f);

	// The PvP load leaves the game clock at 0; the countdown releases it.
	flow->currentGameMode = Modes::PVP;
	world().time().setTimeScale(0.0f);
	gui->StartPVP();
	EXPECT_FALSE(shown("Canvas/Pause"));
	advance(2.0);
	EXPECT_EQ(timeScale(), 1.0f);
	flow->currentGameMode = Modes::Idle;
}

// The back key in the menu.

TEST_F(MenuTest, TheBackKeyInTheMenuAsksBeforeExitingAndClosesWhatIsOpenFirst) {
	startMenu();
	pressBack();
	ASSERT_TRUE(popups().isOpen());
	EXPECT_TRUE(shown("Canvas/Popups/Exit"));
	// With a popup open the key closes the layer and asks nothing more.
	pressBack();
	EXPECT_FALSE(popups().isOpen());
	EXPECT_FALSE(shown("Canvas/Popups/Exit"));
	ASSERT_TRUE(tap("Canvas/MainMenu/TopBar/Settings"));
	step(30);
	ASSERT_TRUE(shown("Canvas/Settings/SettingPage"));
	pressBack();
	step(30);
	EXPECT_FALSE(shown("Canvas/Settings/SettingPage")) << "the page's own back button takes the key";
	EXPECT_FALSE(popups().isOpen());
}

TEST_F(MenuTest, TheNoConnectionPanelHoldsTheLayerAndTheClockUntilTheConnectionIsBack) {
	startMenu();
	// The argument says whether there is a connection: false raises the panel, true takes it down.
	gui->NoInternetPanel(false);
	EXPECT_TRUE(popups().isOpen());
	EXPECT_TRUE(shown("Canvas/Popups/NoInternet"));
	EXPECT_EQ(timeScale(), 0.0f);
	pressBack();
	EXPECT_TRUE(popups().isOpen()) << "the back key leaves the layer up";
	gui->NoInternetPanel(true);
	EXPECT_FALSE(popups().isOpen());
	EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(MenuTest, TheConnectionComingBackDuringAPauseKeepsTheGamePaused) {
	startMenu();
	ASSERT_TRUE(tap(kPlay));
	pressBack();
	ASSERT_EQ(timeScale(), 0.0f);
	// Two holders now want the clock at 0. Taking the panel down must not set the scale to 1 while
	// the pause is still open.
	gui->NoInternetPanel(false);
	gui->NoInternetPanel(true);
	EXPECT_EQ(timeScale(), 0.0f);
	EXPECT_TRUE(shown("Canvas/Pause"));
}

} // namespace
