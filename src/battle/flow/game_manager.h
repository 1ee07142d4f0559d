#pragma once

#include "battle/points/start_point.h"
#include "core/data/hub_links.h"
#include "platform/base/math.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CameraTarget;
class SurvivorHuman;
class ZombieHuman;

namespace platform {
class ParticleEffect;
}

/// The game-flow controller of the main scene: the mode, the current world and arena, the lists of live
/// heroes and zombies, the run's points and clock. It keeps exactly one play scene loaded beside the
/// main scene ("World" + n, "Arena" + n or "PVPtestArena") and enters and leaves every mode.
///
/// Scene changes run one at a time: from the moment one starts until its waiting step has run the
/// follow-up, every other entry that would change the scene or the mode is refused with a log line.
/// A run ends once: GameOver, WinArena and DailyBossComplete act only on a run that has not ended.
class GameManager : public platform::Component, public GameFlowLink {
public:
	using GameModes = GameFlowLink::GameModes;

	/// The controller, set when it wakes.
	static inline platform::Ref<GameManager> instance;

	// Modes (game_manager_modes.cpp).
	/// A story run in the world and with the squad the menu shows.
	void Go();
	/// The daily boss fight, from world 0's start points.
	void GoDailyBoss();
	/// A car-mode match: the world is swapped for an arena scene, then StartArena, then ArenaReadyToStart.
	void GoArena();
	/// Car-mode set-up once its scene has loaded.
	void StartArena();
	/// The loading overlay's fade ended in the car mode: the match starts.
	void ArenaReadyToStart();
	/// A PvP match: the world is swapped for "PVPtestArena", then the PvP set-up, then PVPReadyToStart.
	void LoadPVPArena();
	/// The loading overlay's fade ended in PvP: the match starts.
	void PVPReadyToStart();
	/// The car reached its last route point.
	void WinArena();
	/// The end of any run but a won car match or a finished daily fight.
	void GameOver();
	/// The last zombie of the daily fight died.
	void DailyBossComplete();
	/// Back to the idle world: units removed, the squad placed again, idle waves.
	void Reset() override;

	// Units (game_manager_units.cpp).
	/// Lists a hero that started; a hero already listed stays listed once.
	void AddSurvivor(SurvivorHuman& survivor);
	/// Lists a zombie that started; a zombie already listed stays listed once.
	void AddZombie(ZombieHuman& zombie);
	/// A zombie died: points, run gold, streak and boss progress in a story run.
	void DecreaseZombie(ZombieHuman& zombie);
	/// A hero died: the last one, with no parachute falling, ends the run.
	void DecreaseSurvivor(SurvivorHuman& survivor);
	/// The kill-all booster: every listed zombie but the bosses dies.
	void KillAll();
	/// Removes every listed zombie that still sleeps.
	void DeleteAllInactiveZombies();
	/// The developer panel: the squad becomes one hero of this template.
	void SpawnSurvivor(const platform::GameObject& heroTemplate);
	/// Moves the camera target there and switches it on.
	void EnableCameraTarget(platform::Vec3 position);

	// Worlds (game_manager.cpp).
	/// The neighbouring world (+1 or -1): 0 when the change began, else the boss kills still needed.
	std::int32_t ChangeWorld(std::int32_t direction);
	/// Jumps to the world of this zero-based index (the bottom tab's list); a closed world is refused.
	void GoToWorld(std::int32_t index);
	/// Whether enough bosses were killed for world `worldNumber` (1-based); false outside the worlds.
	bool IsWorldOpen(std::int32_t worldNumber) const;
	std::int32_t GetWorldsCount() const { return static_cast<std::int32_t>(bossKillsForOpenWorld.size()); }
	/// The stored world ("CurrentWorld"), or 1 when none is stored or it is not open.
	void RefreshCurrentWorldNumber();
	/// Whether the three tutorials are complete (their preference keys exist).
	bool IsTutorialCompleted() const;
	/// The run clock's step, every second of game time while a run lasts.
	void IncreaseGameTime() { ++inGameTime; }
	/// The world whose tables (bosses, start waves, targets) apply: the current world, or during the
	/// daily fight (world 0) the stored world.
	std::int32_t dataWorldNumber() const;
	/// Whether a scene change is under way (until its waiting step ran the follow-up).
	bool sceneChangeInProgress() const { return m_sceneChange; }

	// GameFlowLink.
	GameModes currentMode() const override { return currentGameMode; }
	float runPoints() const override { return Points; }
	std::int32_t runSeconds() const override { return inGameTime; }
	const platform::GameObject* upgradeEffectTemplate() const override { return inGameUpgrade.get(); }
	const platform::GameObject* floatingTextTemplateObject() const override { return floatingTextTemplate.get(); }

	void awake() override;
	void start() override;
	void onDestroy() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	// State and settings, in the order the controller has always had them.
	/// The scene load started last; the waiting step and the tutorial watch it.
	std::shared_ptr<platform::AsyncOperation> operation;
	/// Points of the current run: the summed power of the zombies killed in a story run.
	float Points = 0.0f;
	/// New survivors shown on the run HUD.
	std::int32_t newSurvivorsLeft = 0;
	/// Every start point of the loaded scenes, refreshed after each load.
	std::vector<platform::Ref<StartPoint>> startPoints;
	// Effect templates the units copy.
	platform::Ref<platform::GameObject> healingFxTemplate;
	platform::Ref<platform::GameObject> takeDamageSurvivorTemplate;
	platform::Ref<platform::GameObject> takeDamageZombieTemplate;
	platform::Ref<platform::GameObject> zombieBloodTemplate;
	platform::Ref<platform::GameObject> takeDamageZombieBossTemplate;
	platform::Ref<platform::GameObject> rareGlowFxTemplate;
	platform::Ref<platform::GameObject> bafFxTemplate;
	platform::Ref<platform::GameObject> flyEndFxTemplate;
	platform::Ref<platform::GameObject> critFxTemplate;
	platform::Ref<platform::GameObject> zombieTrailTemplate;
	platform::Ref<platform::GameObject> protestingZombieFxTemplate;
	platform::Ref<platform::GameObject> zombieSpawnFxTemplate;
	/// The kill-all effect; its own height is where the effect plays.
	platform::Ref<platform::GameObject> armageddonFxTemplate;
	platform::Ref<platform::GameObject> bossDeathFxTemplate;
	platform::Ref<platform::GameObject> heroDeathFxTemplate;
	platform::Ref<platform::GameObject> inGameUpgrade;
	/// The dome over the squad in the menu.
	platform::Ref<platform::Transform> protectDome;
	/// The first start point found whose world number is 0 or less.
	platform::Ref<platform::Transform> tutorialStartPoint;
	/// English world names, one per world; the menus localise them by text.
	std::vector<std::string> worldNames;
	/// The kill-all effect, made from armageddonFxTemplate on first use and kept.
	platform::Ref<platform::ParticleEffect> killAllFx;
	/// Found in the scene when the controller wakes.
	platform::Ref<CameraTarget> cameraTarget;
	/// A first-run tutorial run is in progress: set when the controller wakes while the preference
	/// "GameplayTutorialComplete" is absent (or by the scene).
	bool isTutorialNow = false;
	/// Live heroes, each listed once.
	std::vector<platform::Ref<SurvivorHuman>> survivors;
	/// Counts the changes the flow made to `survivors`, so that what is filed from the list knows when to
	/// file it anew.
	std::uint64_t survivorListChanges() const { return m_survivorListChanges; }
	/// Live zombies, each listed once.
	std::vector<platform::Ref<ZombieHuman>> zombies;
	/// World-space reward texts of bosses and pick-ups.
	platform::Ref<platform::GameObject> floatingTextTemplate;
	/// Element n - 1: the total boss kills that open world n; its length is the number of worlds.
	std::vector<std::int32_t> bossKillsForOpenWorld;
	/// 1-based; 0 during the daily boss fight.
	std::int32_t currentWorldNumber = 1;
	/// The run clock in whole seconds.
	std::int32_t inGameTime = 0;
	/// Where the squad was last placed; the idle waves come from its spawn points.
	platform::Ref<StartPoint> startPoint;
	/// The last car-mode arena scene (1 to 5).
	std::int32_t currentArenaNumber = 1;
	/// The car runs its last leg: heroes take no damage in the car mode while it is set.
	bool GoToFinishLine = false;
	GameModes currentGameMode = GameModes::Idle;

private:
	using FollowUp = void (GameManager::*)();

	/// Places one hero per opened hero kind at a start point fit for the mode, level and world.
	void SpawnStartSquad();
	/// startPoints and tutorialStartPoint from the loaded scenes.
	void RefreshStartPoints();
	void OpenGame() { SpawnStartSquad(); }
	/// The PvP set-up once its scene loaded.
	void StartPVP();

	/// Refuses (with a log line naming `entry`) while another scene change runs; else marks one begun.
	bool beginSceneChange(std::string_view entry);
	/// Loads `sceneName` beside the main scene and runs the waiting step with `followUp`.
	void loadPlayScene(const std::string& sceneName, FollowUp followUp);
	/// Waits for the latest load, then 0.5 s of game time, then runs the follow-up and ends the overlay.
	platform::Routine waitingStep(FollowUp followUp);
	/// The world change of ChangeWorld and GoToWorld, to an open world `worldNumber`.
	void moveToWorld(std::int32_t worldNumber);
	/// Steps 1 to 9 of the car-mode and PvP entries: the world and its units go, the mode is set.
	void leaveWorldFor(GameModes mode);
	/// Whether `entry` may start: only from the idle world, with no scene change under way.
	bool mayEnterRun(std::string_view entry) const;
	/// The run clock from 0 (any running clock stops first).
	void startRunClock();
	void stopRunClock();
	/// Destroys every listed unit and empties both lists.
	void destroyListedUnits();
	void showLoadingOverlay(bool show) const;
	/// The total of killed bosses in the save record.
	std::int32_t killedBosses() const;
	/// The stored world ("CurrentWorld") when it is open, else 1.
	std::int32_t storedWorldNumber() const;

	bool m_sceneChange = false;
	/// A run was entered and has not ended.
	bool m_runActive = false;
	std::uint64_t m_survivorListChanges = 0;
};
