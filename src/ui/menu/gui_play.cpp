/*
 * Takes the player from the menu into each kind of run and back. The Go methods pass through
 * idleFlow, raise the HUD, lock the panel switch and hand over to the GameManager; GameOver,
 * DailyBossComplete and MainMenu undo this at the end. pauseReady is the shared switch: it is set
 * once a run can be paused and cleared when it ends. Two saved tutorial keys decide which steps
 * are still due.
 */
#include "battle/battle_links.h"
#include "battle/flow/game_manager.h"
#include "core/common/link_ref.h"
#include "core/data/data_loader.h"
#include "core/data/static_constants.h"
#include "core/sound/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_rect.h"
#include "ui/common/set_canvas_bounds.h"
#include "ui/menu/gui.h"
#include "ui/panels/panel_switch.h"
#include "ui/panels/pop_ups_panel.h"
#include "ui/ui_links.h"

#include <cmath>

namespace Dazuzi {

namespace {

using Modes = GameFlowLink::GameModes;

/// The flow, when a run may start from the menu now: in the idle world with no scene change under
/// way. A second press of a play button (or one during a world change) starts nothing.
GameManager* idleFlow(std::string_view button) {
	GameManager* flow = GameManager::instance.get();
	if (flow == nullptr || flow->currentGameMode != Modes::Idle || flow->sceneChangeInProgress()) {
		platform::logWarning(std::string(button) + " refused: no run can start now");
		return nullptr;
	}
	return flow;
}

void lockPanelSwitch() {
	if (PanelSwitch* tabs = PanelSwitch::instance.get()) {
		tabs->canSwitch = false;
	}
}

void heroCams(bool on) {
	if (HeroListLink* heroes = findLink<HeroListLink>()) {
		heroes->ActivateHeroCams(on);
	}
}

void prepareWantedList() {
	if (WantedListLink* wanted = findLink<WantedListLink>()) {
		wanted->PrepareForGameplay();
	}
}

// Shows 0 when no player data is loaded.
std::int64_t bestScore() {
	return DataLoader::playerData ? DataLoader::playerData->bestScore : 0;
}

void startMarker(const platform::Ref<platform::GameObject>& marker) {
	if (const platform::GameObject* object = marker.get()) {
		if (ScreenMarkerLink* link = linkOn<ScreenMarkerLink>(*object)) {
			link->StartPointer();
		}
	}
}

} // namespace

void GUI::Go() {
	GameManager* flow = idleFlow("Go");
	if (flow == nullptr) {
		return;
	}
	// GoPVP switches this animator off, so a story run has to switch it on again.
	if (platform::Animator* top = topPanelAnimator.get()) {
		top->setEnabled(true);
	}
	lockPanelSwitch();
	setShown(PlayUI, true);
	setShown(JoystickUI, true);
	prepareWantedList();
	flow->Go();
	// The menu gives way to the run HUD; the first run keeps the tutorial's state, which its game over
	// resets.
	if (!flow->isTutorialNow) {
		ChangeAnimationState("Game");
	}
	heroCams(false);
	// Outside the tutorial a missing key is written here by completing the ability step. Without
	// that key pauseAllowed would refuse every pause.
	if (!flow->isTutorialNow && !prefKey(StaticConstants::AbilityTutorialCompleted)) {
		AbilityTutorialComplete();
	}
	pauseReady = true;
	if (platform::Text* best = textBestScore.get()) {
		best->setText(std::to_string(bestScore()));
	}
	RefreshBossUI();
	PrepareBoosters();
	// GoPVP places this button elsewhere, so each of the two sets its own position.
	placeOkButton(okStoryPosition);
}

void GUI::GoArena() {
	GameManager* flow = idleFlow("GoArena");
	if (flow == nullptr) {
		return;
	}
	setShown(PlayUI, true);
	setShown(JoystickUI, true);
	// Clears the flag that RefreshArenaTimeRemaining may have left on in an earlier arena run.
	if (platform::Animator* apocalypse = animatorApocalypseUI.get()) {
		apocalypse->setBool("Apocalypse", false);
	}
	// The joystick is a drag: it must not slide the menu's panels behind the HUD.
	lockPanelSwitch();
	flow->GoArena();
	ChangeAnimationState("Game");
	heroCams(false);
	prepareWantedList();
	if (PopUpsPanel* popups = popUpsPanel.get()) {
		popups->gameObject().setActive(false);
	}
	logEvent("CarFuelingStart");
	// PrepareBoosters picks the buttons from mode(), so it is called after the flow has been told
	// to enter the arena. pauseReady is left to StartArena.
	PrepareBoosters();
}

void GUI::GoPVP() {
	GameManager* flow = idleFlow("GoPVP");
	if (flow == nullptr) {
		return;
	}
	placeOkButton(okPvpPosition);
	lockPanelSwitch();
	setShown(PlayUI, true);
	setShown(JoystickUI, true);
	// The flow is told before PrepareBoosters, which goes by the current mode. Pausing is not
	// enabled here but in StartPVP.
	flow->LoadPVPArena();
	ChangeAnimationState("Game");
	heroCams(false);
	prepareWantedList();
	if (PopUpsPanel* popups = popUpsPanel.get()) {
		popups->gameObject().setActive(false);
	}
	if (platform::Animator* top = topPanelAnimator.get()) {
		top->setEnabled(false);
	}
	PrepareBoosters();
}

void GUI::GoToDailyBoss() {
	GameManager* flow = idleFlow("GoToDailyBoss");
	if (flow == nullptr) {
		return;
	}
	setShown(PlayUI, true);
	setShown(JoystickUI, true);
	lockPanelSwitch();
	ChangeAnimationState("Game");
	flow->GoDailyBoss();
	// Set straight away, as in Go, while the arena and PVP wait for their own start methods.
	pauseReady = true;
	if (platform::Text* best = textBestScore.get()) {
		best->setText(std::to_string(bestScore()));
	}
	RefreshBossUI();
}

void GUI::StartTutorial() {
	ChangeAnimationState("Tutorial");
}

void GUI::StartTutorialAfterReset() {
	setShown(PlayUI, true);
	setShown(JoystickUI, true);
}

// Ends the ability step: saves its key, starts the waves and hides the two hints. Go also calls it
// when the key is missing outside the tutorial.
void GUI::AbilityTutorialComplete() {
	setShown(AbilityTutorialUI, false);
	writePrefKey(StaticConstants::AbilityTutorialCompleted);
	if (WavesLink* waves = findLink<WavesLink>()) {
		waves->StartGame();
	}
	setShown(psSurv, false);
	setShown(psKillAll, false);
}

// Counterpart of PopUpsClosed: it unlocks the hero list that method locked. Once the key is saved,
// both return at once.
void GUI::UpgradeTutorialComplete() {
	if (prefKey(StaticConstants::UpgradeTutorialCompleted)) {
		return;
	}
	if (HeroListLink* heroes = findLink<HeroListLink>()) {
		heroes->SetScrollLocked(false);
		heroes->UpdateAllContent();
	}
	writePrefKey(StaticConstants::UpgradeTutorialCompleted);
}

// Until the upgrade tutorial is done, each call tries to spawn a money box and locks the hero
// list's scrolling, which leaves the player to the upgrade step.
void GUI::PopUpsClosed() {
	if (prefKey(StaticConstants::UpgradeTutorialCompleted)) {
		return;
	}
	if (MoneyBoxLink* box = findLink<MoneyBoxLink>()) {
		box->TrySpawnBox();
	}
	if (HeroListLink* heroes = findLink<HeroListLink>()) {
		heroes->SetScrollLocked(true);
	}
}

void GUI::PrepareBoosters() {
	const Modes current = mode();
	const bool pvp = current == Modes::PVP;
	const bool arena = current == Modes::Arena;
	struct Shown {
		// Refers to the GUI's own member instead of copying it, which is fine because the table
		// lives only for this call.
		const platform::Ref<platform::RectTransform>& button;
		bool shown;
	};
	// PVP shows only incSpeedRect, the arena shows newSurvivorRect and incSpeedRect, and other
	// modes show newSurvivorRect and killAllRect.
	const Shown boosters[] = {
		{newSurvivorRect, !pvp},
		{killAllRect, !pvp && !arena},
		{incSpeedRect, pvp || arena},
	};
	for (const Shown& booster : boosters) {
		if (platform::RectTransform* rect = booster.button.get()) {
			rect->gameObject().setActive(booster.shown);
		}
	}
	// Markers keep the same margin on both sides, taken from the canvas bounds, or 0 when there
	// are none.
	const SetCanvasBounds* bounds = SetCanvasBounds::Instance.get();
	const float margin = bounds != nullptr ? bounds->offset : 0.0f;
	for (ScreenMarkerLink* marker : findLinks<ScreenMarkerLink>(true)) {
		marker->setScreenMargins(margin, margin);
	}
	// All three are reset, the hidden ones too, so none carries its state over from the previous
	// run.
	for (const auto* rect : {&killAllRect, &newSurvivorRect, &incSpeedRect}) {
		if (const platform::RectTransform* button = rect->get()) {
			if (BoosterButtonLink* booster = linkOn<BoosterButtonLink>(button->gameObject())) {
				booster->Reset();
			}
		}
	}
}

void GUI::StartArena() {
	// Comes first because pauseAllowed refuses while it is false. The pause followed at once by
	// Resume then gives the run its opening countdown with time standing still.
	pauseReady = true;
	ApplyPause(true);
	Resume();
	startMarker(carPointer);
	startMarker(fuelPointer);
}

void GUI::StartPVP() {
	// While the mode is PVP, ApplyPause(true) returns without stopping time, so the opening
	// countdown comes from Resume alone.
	pauseReady = true;
	ApplyPause(true);
	Resume();
	startMarker(pvpPointer);
}

void GUI::GameOver() {
	// Cleared first, so the back key can no longer pause a run that is over.
	pauseReady = false;
	if (SoundManager* sounds = SoundManager::Instance()) {
		sounds->PlayStepsSound(false);
	}
	setShown(JoystickUI, false);
	UpdateMoney();
	heroCams(true);
	const GameManager* flow = GameManager::instance.get();
	if (flow != nullptr && flow->isTutorialNow) {
		// The tutorial's game over shows preset figures; only the time played is real.
		const TutorialFigures& f = tutorialGameOver;
		SetGameOverMenu(f.gold, f.newSurvivors, f.experience, f.score, flow->inGameTime);
		// The pending "Tutorial" trigger is cleared before the new state is set, so that it cannot
		// pull the menu back into the tutorial.
		ResetTrigger("Tutorial");
		ChangeAnimationState("TutorialCompleted");
		return;
	}
	const DataLoader* hub = DataLoader::Instance();
	// Rounds down, so 12.9 coins count as 12. Without a hub the count is 0.
	const auto coins = static_cast<std::int32_t>(hub != nullptr ? std::floor(hub->inGameMoneyCounter) : 0.0);
	if (PresentChooserLink* presents = findLink<PresentChooserLink>()) {
		// With a chooser in the scene this method does not switch to the game-over state itself
		// and leaves the next step to the chooser.
		presents->TryToShowPresent(coins);
	} else {
		// Without a present to offer the run goes straight to its game-over screen.
		ChangeAnimationState("GameOver");
	}
}

void GUI::DailyBossComplete() {
	if (SoundManager* sounds = SoundManager::Instance()) {
		sounds->PlayStepsSound(false);
	}
	setShown(JoystickUI, false);
	setShown(PlayUI, false);
	ChangeAnimationState("GameOver");
	pauseReady = false;
}

void GUI::MainMenu() {
	// Done before the checks below: the hero popups wait for the idle mode, and offline gold is
	// paid only in it.
	if (GameManager* flow = GameManager::instance.get()) {
		flow->Reset();
	}
	CheckOpenedHeroes();
	setShown(PauseUI, false);
	// Either this or checkOfflineIncome deals with the time away, never both, since the latter
	// starts nothing while an IncomeLink exists.
	if (IncomeLink* income = findLink<IncomeLink>()) {
		income->UpdateAfterConnect();
	}
	checkOfflineIncome();
	if (GameOverScreensLink* screens = gameOverScreens()) {
		screens->setGameOverOpened(false);
	}
	pauseReady = false;
	if (SoundManager* sounds = SoundManager::Instance()) {
		// The effects' volume comes back to the player's own, not to full.
		sounds->soundVolume = platform::prefs().getFloat(StaticConstants::SoundVolume, 1.0f);
	}
	CheckForNewWorld();
	UpdateMoney();
	if (WantedListLink* wanted = findLink<WantedListLink>()) {
		wanted->UpdateAll();
	}
}

} // namespace Dazuzi
