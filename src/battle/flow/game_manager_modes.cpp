/*
 * Moves the game between the idle world and its runs: the normal game, the daily boss, the arena
 * and PvP. An entry method passes mayEnterRun, then sets currentGameMode and m_runActive; an
 * ending clears m_runActive but keeps the mode, so that Reset can tell what it returns from. Arena
 * and PvP replace the world scene, so their entry has three stages: the scene load, the setup
 * handed to loadPlayScene, and the ReadyToStart call that starts the clock. Other systems are
 * reached through links that are skipped when absent.
 */
#include "battle/battle_links.h"
#include "battle/flow/game_manager.h"
#include "battle/squad/camera_target.h"
#include "battle/units/survivor_human.h"
#include "battle/units/zombies/zombie_human.h"
#include "core/common/link_ref.h"
#include "core/data/data_loader.h"
#include "core/data/static_constants.h"
#include "platform/base/log.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/storage/prefs.h"
#include "services/analytics_events.h"
#include "services/analytics_manager.h"

namespace {

using GameModes = GameManager::GameModes;

constexpr std::string_view kIncreaseGameTime = "IncreaseGameTime";
constexpr float kRunClockPeriod = 1.0f;
constexpr std::int32_t kArenaSceneCount = 5;
const std::string kArenaScenePrefix = "Arena";
const std::string kPvpScene = "PVPtestArena";
constexpr std::string_view kGameOverArenaState = "GameOverArena";

// Looks the link up anew at each use and does nothing when there is none, so a step of the flow
// does not depend on which systems are present.
template <class I, class F> void ask(F&& call) {
	if (I* link = findLink<I>()) {
		call(*link);
	}
}

void logEvent(std::string_view name, const std::map<std::string, std::string>& parameters = {}) {
	if (AnalyticsManager* analytics = AnalyticsManager::instance()) {
		analytics->LogEvent(name, parameters);
	}
}

void resetLocalInfo() {
	if (DataLoader* hub = DataLoader::Instance()) {
		hub->ResetLocalInfo();
	}
}

void saveEndMatchInfo() {
	if (DataLoader* hub = DataLoader::Instance()) {
		hub->SaveEndMatchInfo();
	}
}

void setDomeShown(const platform::Ref<platform::Transform>& dome, bool shown) {
	if (platform::Transform* transform = dome.get()) {
		transform->gameObject().setActive(shown);
	}
}

} // namespace

// The mode alone is not enough: Reset sets Idle before the world scene has loaded, and
// m_sceneChange covers that gap. A run that has ended still holds its mode, so a new one is
// refused until Reset has run.
bool GameManager::mayEnterRun(std::string_view entry) const {
	if (currentGameMode != GameModes::Idle) {
		platform::logWarning(std::string(entry) + " refused: it starts only from the idle world");
		return false;
	}
	if (m_sceneChange) {
		platform::logWarning(std::string(entry) + " refused: a scene change is under way");
		return false;
	}
	return true;
}

void GameManager::startRunClock() {
	// Without this a second start would leave two repeating calls, and the clock would gain 2 each
	// second.
	stopRunClock();
	inGameTime = 0;
	// The clock reads 1 at once and grows by 1 each second of game time.
	IncreaseGameTime();
	invokeRepeating(std::string(kIncreaseGameTime), kRunClockPeriod, kRunClockPeriod, [this] { IncreaseGameTime(); });
}

void GameManager::stopRunClock() {
	cancelInvoke(kIncreaseGameTime);
}

// Starts the normal game in place: no scene change and no Reset, so the squad and the world
// already standing are the ones that play.
void GameManager::Go() {
	if (!mayEnterRun("Go")) {
		return;
	}
	setDomeShown(protectDome, false);
	currentGameMode = GameModes::GamePlay;
	m_runActive = true;
	// On a first run the menu completes the ability tutorial and then starts the waves itself.
	if (isTutorialNow || platform::prefs().hasKey(StaticConstants::AbilityTutorialCompleted)) {
		ask<WavesLink>([](WavesLink& waves) { waves.StartGame(); });
	} else {
		ask<WavesLink>([](WavesLink& waves) { waves.StopIt(); });
	}
	startRunClock();
	logEvent(AnalyticsEvents::GameStarted);
	ask<SurvivorSpawnerLink>([](SurvivorSpawnerLink& spawner) { spawner.StartGame(); });
	ask<CoinSpawnerLink>([](CoinSpawnerLink& coins) { coins.StartGame(); });
	ask<MoneyBoxRunLink>([](MoneyBoxRunLink& box) { box.StartGame(); });
	resetLocalInfo();
	ask<StreakLink>([](StreakLink& streak) { streak.ResetStreak(); });
}

void GameManager::GoDailyBoss() {
	if (!mayEnterRun("GoDailyBoss")) {
		return;
	}
	// World 0 only for the points the squad and the waves use; not stored.
	currentWorldNumber = 0;
	// Called while the mode is still Idle, so Reset takes its in-place path and leaves the world
	// number at 0 for the choice of a start point. It also shows the dome outside the tutorial,
	// sets Idle and clears m_runActive, so those three are set after it.
	Reset();
	setDomeShown(protectDome, false);
	currentGameMode = GameModes::DailyBoss;
	m_runActive = true;
	ask<WavesLink>([](WavesLink& waves) { waves.SpawnDailyBoss(); });
	startRunClock();
	resetLocalInfo();
}

// The part of leaving that arena and PvP share; the caller must already have got its scene change
// from beginSceneChange. currentWorldNumber is kept: it names the scene unloaded here, and Reset
// uses it to load the same world again.
void GameManager::leaveWorldFor(GameModes mode) {
	currentGameMode = mode;
	m_runActive = true;
	if (CameraTarget* target = cameraTarget.get()) {
		target->setEnabled(false);
	}
	GoToFinishLine = false;
	ask<WavesLink>([](WavesLink& waves) { waves.StopIt(); });
	showLoadingOverlay(true);
	destroyListedUnits();
	world().scenes().unloadSceneAsync("World" + std::to_string(currentWorldNumber));
	ask<SurvivorSpawnerLink>([](SurvivorSpawnerLink& spawner) { spawner.Reset(); });
	ask<WavesLink>([](WavesLink& waves) { waves.Reset(); });
}

void GameManager::GoArena() {
	// The order matters: when mayEnterRun refuses, beginSceneChange is not called at all.
	if (!mayEnterRun("GoArena") || !beginSceneChange("GoArena")) {
		return;
	}
	leaveWorldFor(GameModes::Arena);
	const std::int32_t rating = DataLoader::playerData ? DataLoader::playerData->arenaRating : 0;
	// A rating of 0 or less, or no player data, gives arena 1. Any higher rating draws from 1 to
	// 5, as the upper bound 6 is excluded; a draw of 3 loads "Arena3".
	currentArenaNumber = rating <= 0 ? 1 : platform::random().range(1, kArenaSceneCount + 1);
	loadPlayScene(kArenaScenePrefix + std::to_string(currentArenaNumber), &GameManager::StartArena);
	ArenaLink* arena = findLink<ArenaLink>();
	// Handing over the wave number needs both links, starting needs just the arena, so an absent
	// ArenaWavesLink does not hold up StartArenaGame.
	if (ArenaWavesLink* waves = findLink<ArenaWavesLink>(); waves != nullptr && arena != nullptr) {
		waves->setZombiesLimiterWaveNumber(arena->currentArenaWaveNumber());
	}
	if (arena != nullptr) {
		arena->StartArenaGame();
	}
}

void GameManager::StartArena() {
	SpawnStartSquad();
	// Has to follow SpawnStartSquad, which switches the dome on outside the tutorial.
	setDomeShown(protectDome, false);
	Points = 0.0f;
	newSurvivorsLeft = 0;
	logEvent(AnalyticsEvents::ArenaStarted,
			 {{std::string(AnalyticsParams::ArenaNumber), std::to_string(currentArenaNumber)}});
	resetLocalInfo();
	ask<StreakLink>([](StreakLink& streak) { streak.ResetStreak(); });
}

// The loading overlay calls this when its fade has ended, so the time spent behind the overlay is
// not counted as match time.
void GameManager::ArenaReadyToStart() {
	startRunClock();
	ask<ArenaWavesLink>([](ArenaWavesLink& waves) { waves.StartArenaTimer(); });
	ask<MenuFlowLink>([](MenuFlowLink& menu) { menu.StartArena(); });
}

void GameManager::LoadPVPArena() {
	if (!mayEnterRun("LoadPVPArena") || !beginSceneChange("LoadPVPArena")) {
		return;
	}
	leaveWorldFor(GameModes::PVP);
	loadPlayScene(kPvpScene, &GameManager::StartPVP);
}

void GameManager::StartPVP() {
	// Freezes the match behind the overlay. Loading::closing lets one frame pass and freezes it
	// again; Reset puts the scale back to 1.
	platform::gameTime().setTimeScale(0.0f);
	setDomeShown(protectDome, false);
	Points = 0.0f;
	newSurvivorsLeft = 0;
	logEvent(AnalyticsEvents::PVPStarted,
			 {{std::string(AnalyticsParams::ArenaNumber), std::to_string(currentArenaNumber)}});
	resetLocalInfo();
	ask<StreakLink>([](StreakLink& streak) { streak.ResetStreak(); });
}

// Starts the clock, which counts game time and so stands still for as long as the time scale is 0.
void GameManager::PVPReadyToStart() {
	startRunClock();
	ask<MenuFlowLink>([](MenuFlowLink& menu) { menu.StartPVP(); });
}

void GameManager::GameOver() {
	if (!m_runActive) {
		platform::logWarning("GameOver: no run is going on (it ended already or none began)");
		return;
	}
	// Cleared before the other systems are told, so a second GameOver raised by one of them, or by
	// a later death, stops at the check above.
	m_runActive = false;
	if (currentGameMode == GameModes::Arena) {
		ask<ArenaLink>([](ArenaLink& arena) { arena.UpdateAll(); });
		ask<MenuFlowLink>([](MenuFlowLink& menu) { menu.ChangeAnimationState(kGameOverArenaState); });
		ask<ArenaWavesLink>([](ArenaWavesLink& waves) { waves.StopArenaTimer(false); });
	}
	ask<SurvivorSpawnerLink>([](SurvivorSpawnerLink& spawner) { spawner.StopIt(); });
	ask<WavesLink>([](WavesLink& waves) { waves.StopIt(); });
	ask<CoinSpawnerLink>([](CoinSpawnerLink& coins) { coins.EndGame(); });
	ask<MoneyBoxRunLink>([](MoneyBoxRunLink& box) { box.EndGame(); });
	stopRunClock();
	saveEndMatchInfo();
	ask<MenuFlowLink>([](MenuFlowLink& menu) { menu.GameOver(); });
	if (isTutorialNow) {
		// With the flag down, the next SpawnStartSquad picks a regular start point and shows the
		// dome.
		isTutorialNow = false;
		// Its presence is what counts.
		platform::prefs().setInt(StaticConstants::TutorialCompleted, 0);
		platform::prefs().save();
	}
}

// m_runActive makes a win and a loss exclude each other: the first to arrive clears it, the later
// one is just logged.
void GameManager::WinArena() {
	if (!m_runActive || currentGameMode != GameModes::Arena) {
		platform::logWarning("WinArena: no car-mode match is going on");
		return;
	}
	m_runActive = false;
	ask<ArenaLink>([](ArenaLink& arena) { arena.SaveArenaRating(arena.GetAddedWinRating() + arena.winRating()); });
	stopRunClock();
	saveEndMatchInfo();
	ask<MenuFlowLink>([](MenuFlowLink& menu) { menu.WinArena(); });
}

// DecreaseZombie calls this when the last listed zombie is gone. The mode stays DailyBoss, which
// tells Reset to refresh the world number.
void GameManager::DailyBossComplete() {
	if (!m_runActive || currentGameMode != GameModes::DailyBoss) {
		platform::logWarning("DailyBossComplete: no daily boss fight is going on");
		return;
	}
	m_runActive = false;
	platform::logInfo("Daily boss complete");
	stopRunClock();
	saveEndMatchInfo();
	ask<MenuFlowLink>([](MenuFlowLink& menu) { menu.DailyBossComplete(); });
}

// Returns to the idle world, in two passes after arena or PvP. From arena 3 with world 2, the
// first pass unloads "Arena3" and loads "World2" with Reset as its follow-up; the second finds the
// mode Idle and goes on to the clearing and the new squad. From the other modes one pass does it
// all.
void GameManager::Reset() {
	platform::gameTime().setTimeScale(1.0f);
	if (currentGameMode == GameModes::DailyBoss) {
		RefreshCurrentWorldNumber();
	}
	if (currentGameMode == GameModes::Arena || currentGameMode == GameModes::PVP) {
		// A refusal leaves the mode as it is, so a later Reset still takes this branch.
		if (!beginSceneChange("Reset")) {
			return;
		}
		m_runActive = false;
		showLoadingOverlay(true);
		// The camera target belongs to the main scene whatever a match parented it to.
		if (CameraTarget* target = cameraTarget.get(); target != nullptr && gameObject().scene() != nullptr) {
			// Done before the unload, as a target still parented inside the match scene would be
			// lost with it.
			target->transform().setParent(nullptr);
			world().moveToScene(target->gameObject(), *gameObject().scene());
		}
		world().scenes().unloadSceneAsync(
			currentGameMode == GameModes::Arena ? kArenaScenePrefix + std::to_string(currentArenaNumber) : kPvpScene);
		// Set after the scene name was chosen from the mode, and before the load, so the second
		// pass does not enter this branch again.
		currentGameMode = GameModes::Idle;
		ask<SurvivorSpawnerLink>([](SurvivorSpawnerLink& spawner) { spawner.Reset(); });
		ask<WavesLink>([](WavesLink& waves) { waves.Reset(); });
		// The match's units stay until the world has loaded and this runs again.
		loadPlayScene("World" + std::to_string(currentWorldNumber), &GameManager::Reset);
		return;
	}
	currentGameMode = GameModes::Idle;
	m_runActive = false;
	ask<SurvivorSpawnerLink>([](SurvivorSpawnerLink& spawner) { spawner.StopIt(); });
	ask<WavesLink>([](WavesLink& waves) { waves.StopIt(); });
	ask<CoinSpawnerLink>([](CoinSpawnerLink& coins) { coins.EndGame(); });
	ask<MoneyBoxRunLink>([](MoneyBoxRunLink& box) { box.EndGame(); });
	destroyListedUnits();
	for (ClearedOnResetLink* leftover : findLinks<ClearedOnResetLink>(true)) {
		// The link is an interface without a game object of its own; the cast reaches the
		// component behind it and skips whatever is not one.
		if (auto* component = dynamic_cast<platform::Component*>(leftover)) {
			platform::destroy(component->gameObject());
		}
	}
	SpawnStartSquad();
	Points = 0.0f;
	newSurvivorsLeft = 0;
	if (DataLoader* hub = DataLoader::Instance()) {
		hub->CheckClosedWalls();
	}
	// Static, so they outlive the destroyed heroes; left alone, the next squad would inherit them.
	SurvivorHuman::moveForceArenaMultiplier = 1.0f;
	SurvivorHuman::moveForceAbilityMultiplier = 1.0f;
}
