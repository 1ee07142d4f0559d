#pragma once

#include "platform/base/math.h"

#include <cstdint>
#include <string>
#include <string_view>

// What the game flow (GameManager) asks of the battle's other parts and of the menu. Each interface
// is implemented by one component of its part (named beside it); the flow finds it in the loaded scenes
// (findLink, core/common/link_ref.h) at each call and does nothing when there is none, so a part that
// does not exist yet simply does not answer.

/// The waves (WavesManager).
class WavesLink {
public:
	virtual ~WavesLink() = default;
	/// The menu's idle waves from the squad's start point (first one 1 s later).
	virtual void StartIdle() = 0;
	/// The story waves of a run.
	virtual void StartGame() = 0;
	/// Stops every wave and pending group.
	virtual void StopIt() = 0;
	/// Forgets the spawn and drop points of a scene that is going away.
	virtual void Reset() = 0;
	/// A kill may have brought the next boss due.
	virtual void TrySpawnBoss() = 0;
	/// The daily boss fight's boss and waves.
	virtual void SpawnDailyBoss() = 0;
};

/// The run HUD (Dazuzi.GUI) as the boosters and the bosses reach it.
class RunHudLink {
public:
	virtual ~RunHudLink() = default;
	/// A run is under way and may be paused: the booster buttons work only then.
	virtual bool pauseReady() const = 0;
	/// The boss bar: its maximum, the health left and the boss's name (an English text to localise).
	virtual void RefreshBossHealth(float maximum, float health, const std::string& bossName) = 0;
};

/// The new-survivor spawner (SpawnManager).
class SurvivorSpawnerLink {
public:
	virtual ~SurvivorSpawnerLink() = default;
	virtual void StartGame() = 0;
	virtual void StopIt() = 0;
	/// Forgets the points of a scene that is going away.
	virtual void Reset() = 0;
};

/// The coins of a story run (MoneyCoinManager).
class CoinSpawnerLink {
public:
	virtual ~CoinSpawnerLink() = default;
	virtual void StartGame() = 0;
	/// Removes every coin.
	virtual void EndGame() = 0;
};

/// The money box of a story run (MoneyBoxManager; the hub's MoneyBoxLink is its other face).
class MoneyBoxRunLink {
public:
	virtual ~MoneyBoxRunLink() = default;
	virtual void StartGame() = 0;
	/// Removes every money box.
	virtual void EndGame() = 0;
};

/// The menu and HUD controller (Dazuzi.GUI) as the battle reaches it.
class MenuFlowLink {
public:
	virtual ~MenuFlowLink() = default;
	/// Shows (true) or ends (false) the in-game loading overlay.
	virtual void Loading(bool show) = 0;
	/// The game-over screen of the current mode.
	virtual void GameOver() = 0;
	virtual void WinArena() = 0;
	virtual void DailyBossComplete() = 0;
	/// The car-mode HUD once its match may start (pause and resume countdown).
	virtual void StartArena() = 0;
	/// The PvP HUD once its match may start.
	virtual void StartPVP() = 0;
	/// Switches the menu's state machine to a named state ("GameOverArena").
	virtual void ChangeAnimationState(std::string_view state) = 0;
	/// The HUD's progress toward the next boss.
	virtual void RefreshProgressToBoss() = 0;
	/// The HUD's boss state: on while a boss is in play.
	virtual void SetTopPanelAnimationState(bool bossInPlay) {}
};

/// The menu and HUD controller (Dazuzi.GUI) as the first-run tutorial reaches it.
class TutorialMenuLink {
public:
	virtual ~TutorialMenuLink() = default;
	/// The main menu's "Tutorial" state.
	virtual void StartTutorial() = 0;
	/// The story play button: the run's HUD and the joystick, then GameManager.Go.
	virtual void Go() = 0;
};

/// The kill-streak announcer (UIStreak).
class StreakLink {
public:
	virtual ~StreakLink() = default;
	virtual void IncreaseStreak() = 0;
	virtual void ResetStreak() = 0;
};

/// The league rating keeper of the car mode (ArenaManager).
class ArenaLink {
public:
	virtual ~ArenaLink() = default;
	/// Charges the rating in advance and saves.
	virtual void StartArenaGame() = 0;
	/// The rating after a lost match.
	virtual void UpdateAll() = 0;
	virtual void SaveArenaRating(std::int32_t rating) = 0;
	virtual std::int32_t GetAddedWinRating() const = 0;
	/// ArenaManager.winRating.
	virtual std::int32_t winRating() const = 0;
	/// The current arena's wave number (ArenaManager.currentArenaInfo.waveNumber).
	virtual std::int32_t currentArenaWaveNumber() const = 0;
};

/// The car mode's waves and countdown (ArenaWavesManager).
class ArenaWavesLink {
public:
	virtual ~ArenaWavesLink() = default;
	/// ArenaWavesManager.zombiesLimiterWaveNumber.
	virtual void setZombiesLimiterWaveNumber(std::int32_t waveNumber) = 0;
	virtual void StartArenaTimer() = 0;
	virtual void StopArenaTimer(bool won) = 0;
	/// ArenaWavesManager.zombiesLimiterWaveNumber: the wave ranks' stage limit of the match.
	virtual std::int32_t zombiesLimiterWaveNumber() const { return 0; }
	/// ArenaWavesManager.timeBeforeStart: seconds of the countdown before the car mode's waves.
	virtual std::int32_t timeBeforeStart() const { return 0; }
};

/// The PvP match (PVPManager), as the camera target follows the player's squad.
class PvpLink {
public:
	virtual ~PvpLink() = default;
	/// The centre of participant 0's squad (PVPPlayerInfo.TryToGetGroupCenter); false when it has none.
	virtual bool playerGroupCenter(platform::Vec3& centre) const = 0;
	/// PVPManager.zombiesLimiterWaveNumber: the wave ranks' stage limit of the match.
	virtual std::int32_t zombiesLimiterWaveNumber() const { return 0; }
};

/// A survivor still falling by parachute (Parashute): while one exists, the last hero's death does not
/// end the run.
class ParachuteLink {
public:
	virtual ~ParachuteLink() = default;
};

/// Objects a return to the idle world removes: bomb drop marks (DropPlace) and waiting new survivors
/// (NewSurvivor).
class ClearedOnResetLink {
public:
	virtual ~ClearedOnResetLink() = default;
};
