#include "battle/waves/waves_manager.h"

#include "battle/flow/game_manager.h"
#include "battle/units/survivor_human.h"
#include "battle/waves/wave_context.h"
#include "battle/waves/waves_boss_progress.h"
#include "battle/waves/zombies_spawn.h"
#include "core/data/data_loader.h"
#include "platform/base/log.h"
#include "platform/scene/random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view kSpawnStaticWave = "SpawnStaticWave";
constexpr std::string_view kSpawnGroup = "SpawnGroup";
/// Seconds from the start of the idle waves or of a run to its first wave.
constexpr float kFirstWaveDelay = 1.0f;
/// An idle wave is this share of the squad's power (uniform between the two).
constexpr float kIdlePowerShareMin = 0.35f;
constexpr float kIdlePowerShareMax = 0.4f;
/// A group's budget is its power times a uniform factor between these.
constexpr float kGroupPowerFactorMin = 1.0f;
constexpr float kGroupPowerFactorMax = 2.0f;
/// A group comes from the first fitting point by distance or one of the two after it.
constexpr std::size_t kSpawnPointChoices = 3;
/// No delay between groups is shorter than one physics step, whatever the content says.
constexpr float kShortestGroupDelay = 0.02f;

} // namespace

void WavesManager::awake() {
	instance = this;
	inGameWavesActive = false;
	if (getComponent<WavesBossProgress>() == nullptr) {
		gameObject().addComponent<WavesBossProgress>();
	}
}

void WavesManager::onDestroy() {
	if (instance.get() == this) {
		instance = nullptr;
	}
}

void WavesManager::scheduleOnce(std::string_view name, float delay, void (WavesManager::*call)()) {
	cancelInvoke(name);
	invoke(std::string(name), delay, [this, call] { (this->*call)(); });
}

// Idle waves.

void WavesManager::StartIdle() {
	if (wave_context::tutorialRun()) {
		return;
	}
	scheduleOnce(kSpawnStaticWave, kFirstWaveDelay, &WavesManager::SpawnStaticWave);
}

void WavesManager::SpawnStaticWave() {
	// The wave is a share of what the listed squad can do.
	float power = 0.0f;
	const DataLoader* hub = DataLoader::Instance();
	if (const GameManager* flow = GameManager::instance.get(); flow != nullptr && hub != nullptr) {
		for (const auto& entry : flow->survivors) {
			if (const SurvivorHuman* hero = entry.get()) {
				power += hub->GetHeroPower(hero->heroType);
			}
		}
	}
	power *= platform::random().range(kIdlePowerShareMin, kIdlePowerShareMax);
	if (const PassiveAbilitiesLink* bonus = hub != nullptr ? hub->passiveAbilitiesManager.get() : nullptr) {
		power *=
			(1.0f + bonus->DamageBonus()) * (1.0f + bonus->AttackSpeedBonus()) * (1.0f + bonus->GetCriticalHitChance());
	}
	maxCurrentWavePower = power;

	const GameManager* flow = GameManager::instance.get();
	const StartPoint* start = flow != nullptr ? flow->startPoint.get() : nullptr;
	if (start == nullptr) {
		return;
	}
	std::vector<ZombiesSpawn*> idle;
	for (const auto& point : start->idleZombieSpawns) {
		if (ZombiesSpawn* spawn = point.get()) {
			idle.push_back(spawn);
		}
	}
	if (idle.empty()) {
		return;
	}
	idle[static_cast<std::size_t>(platform::random().range(0, static_cast<int>(idle.size())))]->Spawn();
	scheduleOnce(kSpawnStaticWave, staticSpawnDelay, &WavesManager::SpawnStaticWave);
}

// Story groups.

bool WavesManager::prepareRun() {
	const std::int32_t world = wave_context::dataWorld();
	const std::int32_t level = wave_context::playerLevel();
	const auto startWaves = wave_context::entry(startFromWaveNumberByWorld, world - 1);
	if (!startWaves) {
		return false;
	}
	const auto power = wave_context::entry(firstWavePowerByLevel, level);
	const auto firstWave = wave_context::entry(startWaves->startFromWaveNumberByLevel, level);
	if (!power || !firstWave) {
		platform::logError("WavesManager: world " + std::to_string(world) + " has no start values for level " +
						   std::to_string(level) + "; no story waves");
		return false;
	}
	firstWavePower = *power;
	// The counter is raised before each group, so the first group is wave `firstWave`.
	currentWave = *firstWave - 1;
	maxCurrentWavePower = firstWavePower;
	scheduleOnce(kSpawnGroup, kFirstWaveDelay, &WavesManager::SpawnGroup);
	return true;
}

void WavesManager::StartGame() {
	cancelInvoke(kSpawnStaticWave);
	++m_runGeneration;
	if (prepareRun()) {
		bossesSpawned = 0;
		SkipRewardedBosses();
		bossInDaHause = false;
		bossWavesDelayMultiplier = 1.0f;
		bossDeadAtPoints = 0;
		SetBossState(false);
	}
	// Also for a world without start waves, which then gets none.
	inGameWavesActive = true;
}

void WavesManager::SpawnGroup() {
	pruneSpawnPoints();
	if (zombiesSpawns.empty()) {
		return;
	}
	++currentWave;
	const auto w = static_cast<float>(currentWave);
	const float power = firstWavePower * std::pow(scale1, w) + scale2 * w;
	maxCurrentWavePower = power * platform::random().range(kGroupPowerFactorMin, kGroupPowerFactorMax);
	if (ZombiesSpawn* point = ChooseSpawnPoint()) {
		point->Spawn();
	}
	// A group scheduled while a boss is in play waits longer; the one already pending keeps its delay.
	const float delay = wave_context::entry(spawnDelayByLevel, wave_context::playerLevel()).value_or(staticSpawnDelay);
	scheduleOnce(kSpawnGroup, std::max(delay * bossWavesDelayMultiplier, kShortestGroupDelay),
				 &WavesManager::SpawnGroup);
}

void WavesManager::pruneSpawnPoints() {
	std::erase_if(zombiesSpawns, [](const platform::Ref<ZombiesSpawn>& point) { return !point; });
}

ZombiesSpawn* WavesManager::ChooseSpawnPoint() {
	pruneSpawnPoints();
	const std::size_t count = zombiesSpawns.size();
	// 1. Nearest first by exchange; the registered list keeps this order.
	const platform::Vec3 centre = cameraTarget ? cameraTarget->position() : platform::Vec3(0.0f);
	std::vector<float> distances;
	distances.reserve(count);
	for (const auto& point : zombiesSpawns) {
		distances.push_back(glm::distance(centre, point->transform().position()));
	}
	for (std::size_t i = 0; i < count; ++i) {
		for (std::size_t j = i + 1; j < count; ++j) {
			if (distances[j] < distances[i]) {
				std::swap(distances[i], distances[j]);
				std::swap(zombiesSpawns[i], zombiesSpawns[j]);
			}
		}
	}
	// 2. Too few points to choose from.
	if (count < kSpawnPointChoices) {
		return nullptr;
	}
	const std::int32_t level = wave_context::playerLevel();
	const std::int32_t world = wave_context::pointWorld();
	const auto fits = [&](std::size_t index) {
		const ZombiesSpawn& point = *zombiesSpawns[index];
		return !point.isIdleSpawn && point.openAtLevel <= level && point.worldNumber == world;
	};
	// 3. The first fitting point beyond the minimum distance.
	std::optional<std::size_t> first;
	for (std::size_t i = 0; i + kSpawnPointChoices <= count; ++i) {
		if (fits(i) && distances[i] > minDistance) {
			first = i;
			break;
		}
	}
	if (!first) {
		return nullptr;
	}
	// 4. It or one of the two after it; the first always fits, so the draw ends.
	while (true) {
		const std::size_t j =
			*first + static_cast<std::size_t>(platform::random().range(0, static_cast<int>(kSpawnPointChoices)));
		if (fits(j)) {
			return zombiesSpawns[j].get();
		}
	}
}

void WavesManager::SpawnTutorialWave(float power, std::int32_t waveNumber) {
	currentWave = 0;
	maxCurrentWavePower = power;
	pruneSpawnPoints();
	for (const auto& point : zombiesSpawns) {
		if (point->worldNumber <= 0) {
			point->Spawn();
			return;
		}
	}
	platform::logWarning("SpawnTutorialWave: no spawn point of world 0 is registered");
}

void WavesManager::StopIt() {
	cancelInvoke(kSpawnStaticWave);
	cancelInvoke(kSpawnGroup);
	inGameWavesActive = false;
	++m_runGeneration;
}

void WavesManager::Reset() {
	zombiesSpawns.clear();
	++m_runGeneration;
}
