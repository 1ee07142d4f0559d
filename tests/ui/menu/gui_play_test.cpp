/*
 * Drives the whole menu from launch into a run and back, then its world arrows and its animation
 * states. A play button sets the game mode, moves the menu's animator to the game state, shows the
 * HUD with the boosters of that mode and locks the panel switch; the end of the run takes the same
 * path back. Triggers set through ChangeAnimationState() decide which screens show, and the
 * trigger and the state it leads to may have different names. Preferences and boss kills are
 * written before startMenu() where the launch has to see them.
 */
#include "menu_fixture.h"

#include "core/common/link_ref.h"
#include "platform/animation/animator.h"
#include "ui/gameover/ui_game_play_go.h"

namespace {

using menu_test::MenuTest;
using Modes = GameFlowLink::GameModes;

constexpr const char* kPlay = "Canvas/MainMenu/Panels/PvP/PlayButton";

TEST_F(MenuTest, TheMenuLaunchesOverTheIdleWorldWithTheStartPanelAndItsState) {
	startMenu();
	EXPECT_TRUE(DataLoader::initialized);
	// The link is held by its interface type, so the menu is converted to that base before the
	// addresses are compared.
	EXPECT_EQ(DataLoader::gui.get(), static_cast<MenuLink*>(gui));
	EXPECT_EQ(gui->currentAnimationTrigger, "isFlicker");
	EXPECT_TRUE(gui->mainMenuAnim->currentState().isName("Flicker"));
	EXPECT_TRUE(shown("Canvas/MainMenu"));
	EXPECT_FALSE(shown("Canvas/Hud"));
	EXPECT_TRUE(shown(kPlay));
	EXPECT_EQ(flow->currentGameMode, Modes::Idle);
	EXPECT_EQ(textOf("Canvas/MainMenu/TopBar/Gold/Value"), "0");
}

TEST_F(MenuTest, EachPlayButtonStartsItsModeOnceWithItsBoosters) {
	// What one button must bring: its mode, the three boosters shown or hidden, and whether the
	// panels are locked against switching.
	struct Case {
		const char* button;
		Modes mode;
		bool newSurvivor;
		bool killAll;
		bool speed;
		bool switchLocked;
	};
	const Case cases[] = {
		{kPlay, Modes::GamePlay, true, true, false, true},
		{"Canvas/MainMenu/Panels/PvP/DailyBossButton", Modes::DailyBoss, true, true, false, true},
		{"Canvas/MainMenu/Panels/Rating/Card/CarMode/Play", Modes::Arena, true, false, true, true},
		{"Canvas/MainMenu/Panels/Rating/Card/PvpMode/Play", Modes::PVP, false, false, true, true},
	};
	startMenu();
	for (const Case& c : cases) {
		SCOPED_TRACE(c.button);
		// These two buttons lie on another panel, so its tab is opened first and given half a
		// second to slide in.
		if (std::string(c.button).find("Rating") != std::string::npos) {
			ASSERT_TRUE(tap("Canvas/MainMenu/TabBar/Tabs/Tab3"));
			step(30);
		}
		ASSERT_TRUE(tap(c.button));
		EXPECT_EQ(flow->currentGameMode, c.mode);
		EXPECT_TRUE(shown("Canvas/Hud"));
		EXPECT_EQ(gui->mainMenuAnim->currentState().name, "Game");
		EXPECT_FALSE(shown("Canvas/MainMenu"));
		EXPECT_EQ(PanelSwitch::instance->canSwitch, !c.switchLocked);
		const platform::GameObject* boosters = find("Canvas/Hud/Boosters");
		ASSERT_NE(boosters, nullptr);
		// Asks for the booster's own flag, whatever its parents do. The name must exist below the
		// boosters, as the result of the search is used unchecked.
		const auto boosterShown = [&](const char* name) {
			return boosters->transform().find(name)->gameObject().activeSelf();
		};
		EXPECT_EQ(boosterShown("NewSurvivor"), c.newSurvivor);
		EXPECT_EQ(boosterShown("KillAll"), c.killAll);
		EXPECT_EQ(boosterShown("IncSpeed"), c.speed);

		// A second press of any play button starts nothing more.
		const int waveStarts = battle->count("StartGame");
		// Called directly because the menu with its buttons is hidden during the run.
		gui->Go();
		gui->GoArena();
		EXPECT_EQ(flow->currentGameMode, c.mode);
		EXPECT_EQ(battle->count("StartGame"), waveStarts);

		settle();
		// Brings the menu back by hand for the next round: the flow first, then the states in the
		// order that ends on the start panel. The switch is unlocked so that the next round can
		// tap a tab.
		flow->Reset();
		settle();
		gui->MainMenu();
		gui->ChangeAnimationState("MainMenu");
		gui->ChangeAnimationState("isFlicker");
		PanelSwitch::instance->canSwitch = true;
		step(60);
		// Ends the test here if the way back failed, since the next button would then start
		// nothing.
		ASSERT_EQ(flow->currentGameMode, Modes::Idle);
	}
}

TEST_F(MenuTest, TheFirstStoryRunAfterTheTutorialCompletesTheAbilityTutorialAndStartsTheWaves) {
	// Removed before the launch, so that this run is the first one after the tutorial; starting it
	// has to write the key again.
	platform::prefs().deleteKey(StaticConstants::AbilityTutorialCompleted);
	startMenu();
	ASSERT_TRUE(tap(kPlay));
	EXPECT_TRUE(platform::prefs().hasKey(StaticConstants::AbilityTutorialCompleted));
	EXPECT_FALSE(shown("Canvas/Hud/Boosters/NewSurvivor/Glow"));
	EXPECT_GE(battle->count("StartGame"), 1);
}

TEST_F(MenuTest, TheFirstRunsGuideStartsItsRunThroughTheMenuAndKeepsTheTutorialState) {
	// Without this key the launch goes into the tutorial.
	platform::prefs().deleteKey(StaticConstants::TutorialCompleted);
	platform::prefs().deleteKey(StaticConstants::AbilityTutorialCompleted);
	startMenu();
	ASSERT_TRUE(flow->isTutorialNow);
	// The guide knows the menu only through this interface; the check makes sure that the search
	// finds this very menu.
	TutorialMenuLink* menu = findLink<TutorialMenuLink>();
	ASSERT_EQ(menu, static_cast<TutorialMenuLink*>(gui));
	menu->StartTutorial();
	menu->Go();
	step(30);
	EXPECT_EQ(flow->currentGameMode, Modes::GamePlay);
	EXPECT_EQ(gui->currentAnimationTrigger, "Tutorial");
	EXPECT_EQ(gui->mainMenuAnim->currentState().name, "Tutorial");
	EXPECT_TRUE(shown("Canvas/Hud"));
	EXPECT_FALSE(shown("Canvas/MainMenu"));
	EXPECT_TRUE(gui->pauseReady);
	// The ability hint waits for the first story run after the tutorial.
	EXPECT_FALSE(platform::prefs().hasKey(StaticConstants::AbilityTutorialCompleted));
	// A second start while the run is under way starts nothing.
	menu->Go();
	EXPECT_EQ(flow->currentGameMode, Modes::GamePlay);
	flow->GameOver();
	step(60);
	// The same GameOver() call that leads a story run to its end screen leads the tutorial to a
	// state of its own.
	EXPECT_EQ(gui->mainMenuAnim->currentState().name, "TutorialCompleted");
}

TEST_F(MenuTest, TheEndOfAStoryRunShowsItsScreenAndOkGoesBackToTheMenu) {
	startMenu();
	ASSERT_TRUE(tap(kPlay));
	flow->GameOver();
	step(60);
	EXPECT_FALSE(gui->pauseReady);
	EXPECT_EQ(gui->mainMenuAnim->currentState().name, "GameOver");
	EXPECT_TRUE(shown("Canvas/GameOver/Card"));
	EXPECT_FALSE(shown("Canvas/Hud"));
	// The back key at a game-over screen does not open the exit question.
	pressBack();
	EXPECT_FALSE(popups().isOpen());
	// OK pressed twice on the way back returns once.
	ASSERT_TRUE(tap("Canvas/GameOver/Card/Story/Buttons/Ok"));
	// The second press, made in code on the next frame while the way back is already under way. A
	// repeated exit would show as a second MainMenu trigger below.
	frameWith(
		[this](platform::Input&) { gui->gameOverManager->getComponentInChildren<UIGamePlayGO>(true)->ExitToMenu(); });
	step(60);
	EXPECT_EQ(gui->triggerCount("MainMenu"), 1);
	EXPECT_EQ(flow->currentGameMode, Modes::Idle);
	// The MainMenu state only passes through: after its clip the menu settles in the start panel's
	// state.
	advance(1.0);
	EXPECT_EQ(gui->mainMenuAnim->currentState().name, "Flicker");
	EXPECT_TRUE(shown("Canvas/MainMenu"));
	EXPECT_TRUE(PanelSwitch::instance->canSwitch);
}

// Worlds.

TEST_F(MenuTest, TheNextWorldButtonShowsTheBossKillsStillMissingAndAClosedWorldOpensItsPopup) {
	setBossKills(0);
	startMenu();
	EXPECT_FALSE(shown("Canvas/MainMenu/Panels/PvP/World/Prev"));
	EXPECT_TRUE(shown("Canvas/MainMenu/Panels/PvP/World/Next/Locked/Kills"));
	// The second world takes three boss kills and none are made, so all three are missing.
	EXPECT_EQ(textOf("Canvas/MainMenu/Panels/PvP/World/Next/Locked/Kills"), "3");
	ASSERT_TRUE(tap("Canvas/MainMenu/Panels/PvP/World/Next"));
	EXPECT_EQ(flow->currentWorldNumber, 1);
	EXPECT_TRUE(popups().isOpen());
	EXPECT_TRUE(shown("Canvas/Popups/ClosedWorld"));
	EXPECT_EQ(textOf("Canvas/Popups/ClosedWorld/Kills/Count"), "3");
}

TEST_F(MenuTest, FromTheSecondWorldTheLabelCountsTowardTheWorldAfterIt) {
	// With four kills the label shows 2, so the world after the second opens at six kills in
	// total.
	setBossKills(4);
	platform::prefs().setInt(StaticConstants::currentWorld, 2);
	startMenu();
	ASSERT_EQ(flow->currentWorldNumber, 2);
	EXPECT_TRUE(shown("Canvas/MainMenu/Panels/PvP/World/Prev"));
	EXPECT_EQ(textOf("Canvas/MainMenu/Panels/PvP/World/Next/Locked/Kills"), "2");
}

TEST_F(MenuTest, AnOpenNextWorldIsHintedOnceAndTheArrowsMoveBetweenWorlds) {
	// Exactly the number the second world asks for, so reaching the limit is enough to open it.
	setBossKills(3);
	startMenu();
	EXPECT_TRUE(gui->isNewWorldOpened);
	EXPECT_TRUE(shown("Canvas/MainMenu/Panels/PvP/World/NextWorldReady"));
	ASSERT_TRUE(tap("Canvas/MainMenu/Panels/PvP/World/Next"));
	EXPECT_EQ(flow->currentWorldNumber, 2);
	// The number of the hinted world is stored, so the hint for world 2 is not given again.
	EXPECT_EQ(platform::prefs().getInt(StaticConstants::GoToNextWorldPopUpShowed), 2);
	settle();
	EXPECT_TRUE(shown("Canvas/MainMenu/Panels/PvP/World/Prev"));
	ASSERT_TRUE(tap("Canvas/MainMenu/Panels/PvP/World/Prev"));
	EXPECT_EQ(flow->currentWorldNumber, 1);
}

TEST_F(MenuTest, TheWorldNameFadesInAndOutInGameTime) {
	startMenu();
	platform::GameObject* name = find("Canvas/MainMenu/Panels/PvP/World/Name");
	ASSERT_NE(name, nullptr);
	// Starts the fade anew: hidden on the first frame, visible after 1.5 s and hidden again by 4.5
	// s.
	gui->RefreshWorldsButtons();
	step();
	EXPECT_FALSE(name->activeSelf());
	advance(1.5);
	EXPECT_TRUE(name->activeSelf());
	EXPECT_EQ(textOf("Canvas/MainMenu/Panels/PvP/World/Name"), "Suburbs");
	advance(3.0);
	EXPECT_FALSE(name->activeSelf());
}

// States.

TEST_F(MenuTest, AWaitForAStateEndsAfterItsClipEvenWhenAnotherTriggerFollowsAtOnce) {
	startMenu();
	int calls = 0;
	// This only registers the wait. Nothing is counted until its trigger is set, which the five
	// idle frames show.
	gui->OnAnimationCompleted("MainMenu", "Menu", [&calls] { ++calls; });
	step(5);
	EXPECT_EQ(calls, 0);
	gui->ChangeAnimationState("MainMenu");
	// Follows in the same frame, before the Menu state can play out. The wait must still last the
	// length of the Menu clip: not over after half of it, over after one and a half.
	gui->ChangeAnimationState("isFlicker");
	advance(gui->GetAnimationClipTime("Menu") * 0.5);
	EXPECT_EQ(calls, 0);
	advance(gui->GetAnimationClipTime("Menu"));
	EXPECT_EQ(calls, 1);
	// A clip the menu lacks: the call runs as soon as the trigger is set.
	gui->OnAnimationCompleted("Tutorial", "NoSuchClip", [&calls] { ++calls; });
	gui->ChangeAnimationState("Tutorial");
	step();
	EXPECT_EQ(calls, 2);
}

TEST_F(MenuTest, TheMenuCanvasGoesThroughTheCameraOnlyForTheEndOfRunAndMenuStates) {
	startMenu();
	// Read afresh on each call, since the triggers below switch the canvas back and forth.
	const auto mode = [this] { return canvas->getComponent<platform::Canvas>()->renderMode(); };
	for (const char* trigger : {"GameOver", "MainMenu", "Present"}) {
		gui->ChangeAnimationState(trigger);
		EXPECT_EQ(mode(), platform::CanvasRenderMode::ScreenCamera) << trigger;
	}
	for (const char* trigger : {"Game", "isFlicker", "Tutorial"}) {
		gui->ChangeAnimationState(trigger);
		EXPECT_EQ(mode(), platform::CanvasRenderMode::ScreenOverlay) << trigger;
	}
	// Six triggers are set above and the launch sets one, all logged under the same event name
	// whichever trigger it was.
	EXPECT_EQ(analytics.count(testing_support::AnalyticsRecorder::Channel::Facade, "Changed_MainMenu_Trigger"), 6 + 1)
		<< "each change is logged, the launch's too";
}

} // namespace
