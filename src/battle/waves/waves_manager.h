#pragma once

#include "battle/battle_links.h"
#include "core/data/hub_links.h"
#include "core/data/table_result.h"
#include "platform/base/math.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BossZombie;
class ZombieHuman;
class ZombiesSpawn;

/// When zombies come and how strong they are: the idle waves under the menu, the story groups of a run
/// with their growing power, the bosses of each world, the daily boss and the tutorial wave. It creates
/// only bosses; groups are power budgets that a zombie spawn point (ZombiesSpawn) spends on zombie kinds
/// drawn from the ranks here. One lives in the main scene.
///
/// Story groups and idle waves are delayed calls by name ("SpawnGroup", "SpawnStaticWave"); scheduling
/// one cancels a pending call of the same name first, so a chain never runs twice. A boss is due when
/// the run's points since the last boss died reach the table's target; a boss that finds no place
/// changes nothing and is tried again on the next kill; no boss comes once the waves have stopped.
class WavesManager : public platform::Component, public WavesLink {
public:
	using GameModes = GameFlowLink::GameModes;

	/// A group of zombie kinds of equal standing; one is drawn uniformly.
	struct ZombieVariants {
		std::vector<platform::Ref<ZombieHuman>> variants;
		/// The first wave (or the car-mode or PvP stage limit) from which the group may appear.
		std::int32_t minWave = 0;
		/// The group may appear in the idle waves.
		bool readyInIdle = true;

		/// A template drawn uniformly; nullptr when the group has none.
		ZombieHuman* GetVariant() const;
	};

	/// What the kind choice tests besides power, read from the game when a draw starts.
	struct KindFilter {
		GameModes mode = GameModes::Idle;
		bool inGameWavesActive = false;
		std::int32_t currentWave = -1;
		/// ArenaWavesManager.zombiesLimiterWaveNumber and PVPManager.zombiesLimiterWaveNumber.
		std::int32_t arenaLimiter = 0;
		std::int32_t pvpLimiter = 0;

		/// The filter of the game as it is now.
		static KindFilter Current();
		/// Whether the mode lets this group appear (power aside).
		bool Allows(const ZombieVariants& group) const;
	};

	/// A rank of zombie kinds: variant groups with their weights.
	struct ZombieRank {
		std::vector<ZombieVariants> zombies;
		/// The weight of each group, same order.
		std::vector<std::int32_t> chances;

		/// On a copy its caller owns: draws a group by weight and one template of it, and returns the
		/// template when the mode allows the group and the template's power is at most `power`; otherwise
		/// drops the group (and its weight) from this copy and draws again. nullptr once no group is left.
		ZombieHuman* GetZombie(float power);
		ZombieHuman* GetZombie(float power, const KindFilter& filter);
		/// A group index drawn by weight.
		std::int32_t GetBalanceNum() const;
	};

	struct Boss {
		platform::Ref<BossZombie> bossTemplate;
		/// From "BossInfoCSV".
		std::int32_t pointsToGo = 0;
		/// A setting kept with the boss; the wanted list pays by its own stage table and gemsReward.
		std::int32_t reward = 0;
		/// From "BossInfoCSV".
		std::int32_t gemsReward = 0;
	};

	struct Bosses {
		/// In spawn order.
		std::vector<Boss> bosses;
		/// Indexed by player level, filled from "StartPointsToGoByLevelCSV".
		std::vector<std::int32_t> startPointsToGoByLevel;
		/// The gems for all bosses of the world (the wanted list).
		std::int64_t allBossesReward = 0;
	};

	struct SFWNBL {
		/// The first wave number of a run, indexed by player level.
		std::vector<std::int32_t> startFromWaveNumberByLevel;
	};

	/// The manager of the main scene, set when it wakes.
	static inline platform::Ref<WavesManager> instance;
	/// Story waves are running: set by StartGame, cleared by StopIt and when a manager wakes.
	static inline bool inGameWavesActive = false;

	// WavesLink.
	/// The menu's idle waves from the squad's start point, the first one 1 s later (not in the tutorial).
	void StartIdle() override;
	/// The story waves of a run: the first group 1 s later, the boss cycle from the world's first boss
	/// not fully rewarded.
	void StartGame() override;
	/// Stops the idle waves and the groups; a boss still on its way does not come.
	void StopIt() override;
	/// Forgets the registered spawn points (their scene is going away); a boss on its way does not come.
	void Reset() override;
	/// After each story kill: the next boss comes when its target is reached.
	void TrySpawnBoss() override;
	/// The daily boss at dailyBossSpawnPoint, and the fight's groups.
	void SpawnDailyBoss() override;

	/// The boss died in a story run: the groups speed up again and points count toward the next boss.
	void BossDead();
	/// The points the next boss needs since the last one died; 0 when no boss is left in the world.
	std::int32_t GetNextBossTargetPoints() const;
	/// The first-run tutorial's wave from its world-0 spawn point (`waveNumber` is not used).
	void SpawnTutorialWave(float power, std::int32_t waveNumber);

	// Delayed calls by name.
	void SpawnStaticWave();
	void SpawnGroup();

	/// The bosses of `worldNumber` (1-based), or nullptr outside bossesByWorld.
	const Bosses* bossesOfWorld(std::int32_t worldNumber) const;
	/// Fills the boss and start-point values from the two table texts. A table that does not read, or a
	/// row naming an unknown boss or a world out of range, is refused whole with the error naming the row.
	std::optional<TableError> ApplyTables(std::string_view bossInfoText, std::string_view startPointsText);
	/// The content problems of the settings (ranks, weights, per-level values); empty when sound.
	std::vector<std::string> CheckSettings() const;

	void awake() override;
	/// Reads the two tables (when ApplyTables was not called before) and checks the settings; a problem
	/// stops the game's start.
	void start() override;
	void onDestroy() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	// Settings and state, in the order the manager has always had them.
	/// The story spawn points of the loaded world, registered when they start.
	std::vector<platform::Ref<ZombiesSpawn>> zombiesSpawns;
	std::vector<ZombieRank> zombies;
	/// The weight of each rank, same order.
	std::vector<std::int32_t> chances;
	/// The cap on live zombies that the spawn points keep to.
	std::int32_t maxCountZombies = 40;
	/// Seconds between story groups, by player level.
	std::vector<float> spawnDelayByLevel;
	/// Base power of a story run, by player level.
	std::vector<float> firstWavePowerByLevel;
	/// Per world (element world - 1): the first wave number by player level.
	std::vector<SFWNBL> startFromWaveNumberByWorld;
	/// Base power of the current run.
	float firstWavePower = 10.0f;
	/// Growth factor per wave.
	float scale1 = 1.0f;
	/// Linear growth per wave.
	float scale2 = 1.0f;
	/// The point the camera follows; spawn distances are measured from it. The scene's CameraTarget when
	/// none is set.
	platform::Ref<platform::Transform> cameraTarget;
	/// Seconds between idle waves.
	float staticSpawnDelay = 5.0f;
	/// Per world (element world - 1): its bosses.
	std::vector<Bosses> bossesByWorld;
	/// Factor on the group delay while a boss is in play.
	float bossDelayMultiplier = 2.0f;
	platform::Ref<platform::Transform> dailyBossSpawnPoint;
	/// Seconds between two zombies of one spawn run.
	float spawnSmooth = 0.1f;
	/// Index of the next boss of the current world.
	std::int32_t bossesSpawned = 0;
	/// The current factor on the group delay: 1, or bossDelayMultiplier while a boss is in play.
	float bossWavesDelayMultiplier = 1.0f;
	/// The run's points (truncated) when the last boss died.
	std::int32_t bossDeadAtPoints = 0;
	/// A boss is in play.
	bool bossInDaHause = false;
	/// A story group starts only at a spawn point farther than this from the camera target.
	float minDistance = 20.0f;
	std::int32_t currentWave = -1;
	/// The power budget handed to the next spawn run.
	float maxCurrentWavePower = 0.0f;

private:
	/// The first-run values of StartGame and SpawnDailyBoss (base power, wave counter, budget) for the
	/// world whose tables apply; false when that world has no start waves.
	bool prepareRun();
	/// Schedules `name` after `delay` seconds, cancelling a pending call of that name first.
	void scheduleOnce(std::string_view name, float delay, void (WavesManager::*call)());
	/// The spawn point for a group or a boss by distance, level and world; nullptr when none qualifies.
	ZombiesSpawn* ChooseSpawnPoint();
	/// Live registered points, in their kept order.
	void pruneSpawnPoints();
	/// Skips the bosses whose wanted-list reward is paid in full.
	void SkipRewardedBosses();
	bool IsFullyRewarded(const Boss& boss) const;
	/// Where the next boss can stand: the camera view first, else beside a spawn point.
	std::optional<platform::Vec3> BossPosition();
	platform::Routine DelayedBossSpawn(platform::Vec3 position, std::int32_t bossIndex);
	void SetBossState(bool inPlay);

	/// Raised by StopIt, Reset and every run start: a boss on its way checks it was not raised meanwhile.
	std::uint64_t m_runGeneration = 0;
	bool m_tablesApplied = false;
};
