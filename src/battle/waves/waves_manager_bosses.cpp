/*
 * Brings bosses into a run once enough points have been earned since the last boss died.
 * TrySpawnBoss is the gate: it checks the run state and the points target, finds a place and
 * starts the delayed arrival, which puts the boss in the world unless the run has ended meanwhile.
 * BossDead reopens the gate and sets the point count from which the next target is measured.
 * bossesSpawned is the index of the next boss in the current world's list, and it also passes over
 * bosses with no reward left. SpawnDailyBoss goes round the gate and places its boss at once.
 */
#include "battle/battle_links.h"
#include "battle/units/zombies/boss_zombie.h"
#include "battle/waves/boss_spawn_manager.h"
#include "battle/waves/wave_context.h"
#include "battle/waves/waves_manager.h"
#include "battle/waves/zombies_spawn.h"
#include "core/common/link_ref.h"
#include "core/data/data_loader.h"
#include "core/data/static_constants.h"
#include "platform/base/log.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"

#include <algorithm>
#include <cstdio>

namespace {

/// The daily fight's boss is the template object of this name in the world's boss list.
constexpr std::string_view kDailyBossName = "Boss1";
/// Seconds between the arrival effect and the boss.
constexpr float kBossArrivalDelay = 0.5f;
/// A boss beside a spawn point stands this far off it on each axis (uniform, not symmetric).
constexpr float kBossOffsetMin = -1.0f;
constexpr float kBossOffsetMax = 2.0f;

// Gives x and z for the log and leaves the height out: x 3, z -7.5 reads "(3.0, -7.5)".
std::string where(platform::Vec3 position) {
	char text[48];
	std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(position.x), static_cast<double>(position.z));
	return text;
}

} // namespace

// World numbers count from 1, so world 1 is bossesByWorld[0]. A number below 1 or past the list
// gives nullptr, which the callers here treat as a world without bosses.
const WavesManager::Bosses* WavesManager::bossesOfWorld(std::int32_t worldNumber) const {
	if (worldNumber < 1 || static_cast<std::size_t>(worldNumber) > bossesByWorld.size()) {
		return nullptr;
	}
	return &bossesByWorld[static_cast<std::size_t>(worldNumber - 1)];
}

// The target counts from the last boss's death, not from the start of the run. With pointsToGo 100
// and a level entry of 20 it is 120, so after a death at 300 points the next boss is due at 420. A
// result of 0 means that no boss is left.
std::int32_t WavesManager::GetNextBossTargetPoints() const {
	const Bosses* list = bossesOfWorld(wave_context::dataWorld());
	if (list == nullptr || bossesSpawned < 0 || static_cast<std::size_t>(bossesSpawned) >= list->bosses.size()) {
		return 0;
	}
	const std::int32_t byLevel =
		wave_context::entry(list->startPointsToGoByLevel, wave_context::playerLevel()).value_or(0);
	return list->bosses[static_cast<std::size_t>(bossesSpawned)].pointsToGo + byLevel;
}

void WavesManager::TrySpawnBoss() {
	// After the run (game over, back to the menu) late kills bring no boss.
	if (!inGameWavesActive || bossInDaHause || wave_context::tutorialRun()) {
		return;
	}
	const Bosses* list = bossesOfWorld(wave_context::dataWorld());
	// The range test is repeated here because a target of 0 from GetNextBossTargetPoints would
	// otherwise count as reached.
	if (list == nullptr || bossesSpawned < 0 || static_cast<std::size_t>(bossesSpawned) >= list->bosses.size()) {
		return;
	}
	const std::int32_t target = GetNextBossTargetPoints();
	if (wave_context::runPoints() - static_cast<float>(bossDeadAtPoints) < static_cast<float>(target)) {
		return;
	}
	const Boss& boss = list->bosses[static_cast<std::size_t>(bossesSpawned)];
	if (!boss.bossTemplate) {
		platform::logError("TrySpawnBoss: boss " + std::to_string(bossesSpawned + 1) + " of world " +
						   std::to_string(wave_context::dataWorld()) + " has no template");
		return;
	}
	// A boss that finds no place changes nothing: the next kill tries again.
	const auto position = BossPosition();
	if (!position) {
		platform::logWarning("TrySpawnBoss: no place for " + boss.bossTemplate->myNameIs +
							 "; trying again on the next kill");
		return;
	}
	// The index is passed before the increment below, so the routine keeps this boss's index while
	// bossesSpawned moves on to the next one.
	startRoutine(DelayedBossSpawn(*position, bossesSpawned));
	bossWavesDelayMultiplier = bossDelayMultiplier;
	++bossesSpawned;
	// This must follow the increment, or it would test the boss that is just arriving.
	SkipRewardedBosses();
	// Set when the boss is announced, not when it arrives, so that a kill during the delay cannot
	// start a second one.
	bossInDaHause = true;
	SetBossState(true);
}

// A place from the BossSpawnManager comes first; a spawn point is used only when that gives none.
// Beside a point at x 10, z 5 the boss lands with x from 9 to 12 and z from 4 to 7. An empty
// result means neither source had a place.
std::optional<platform::Vec3> WavesManager::BossPosition() {
	if (BossSpawnManager* spots = BossSpawnManager::instance.get()) {
		platform::Vec3 spot{0.0f};
		if (spots->GetSpawnPosition(spot)) {
			return spot;
		}
	}
	if (const ZombiesSpawn* point = ChooseSpawnPoint()) {
		const float dx = platform::random().range(kBossOffsetMin, kBossOffsetMax);
		const float dz = platform::random().range(kBossOffsetMin, kBossOffsetMax);
		return point->transform().position() + platform::Vec3(dx, 0.0f, dz);
	}
	return std::nullopt;
}

platform::Routine WavesManager::DelayedBossSpawn(platform::Vec3 position, std::int32_t bossIndex) {
	// Both values are remembered before the wait, since comparing them afterwards is how the
	// routine learns that its run is over.
	const std::uint64_t generation = m_runGeneration;
	const GameModes mode = wave_context::mode();
	if (BossSpawnManager* spots = BossSpawnManager::instance.get()) {
		spots->SpawnFx(position);
	}
	co_await platform::WaitSeconds{kBossArrivalDelay};
	// The waves stopped, the scene is going or the mode changed while the boss was on its way.
	if (generation != m_runGeneration || mode != wave_context::mode()) {
		platform::logInfo("The boss on its way was called off: its run is over");
		co_return;
	}
	// The list is looked up and the index checked afresh after the wait, so no pointer into
	// bossesByWorld is held across it.
	const Bosses* list = bossesOfWorld(wave_context::dataWorld());
	if (list == nullptr || bossIndex < 0 || static_cast<std::size_t>(bossIndex) >= list->bosses.size()) {
		co_return;
	}
	const BossZombie* bossTemplate = list->bosses[static_cast<std::size_t>(bossIndex)].bossTemplate.get();
	if (bossTemplate == nullptr) {
		co_return;
	}
	world().instantiate(bossTemplate->gameObject(), position, platform::kIdentityRotation,
						wave_context::zombiesParent());
	platform::logInfo("Boss spawned: " + bossTemplate->myNameIs + " (boss " + std::to_string(bossIndex + 1) +
					  " of world " + std::to_string(wave_context::dataWorld()) + ") at " + where(position));
}

void WavesManager::BossDead() {
	bossInDaHause = false;
	bossWavesDelayMultiplier = 1.0f;
	// The cast drops the fraction: a death at 420.7 points is stored as 420.
	bossDeadAtPoints = static_cast<std::int32_t>(wave_context::runPoints());
	SetBossState(false);
}

void WavesManager::SetBossState(bool inPlay) {
	if (MenuFlowLink* menu = findLink<MenuFlowLink>()) {
		menu->SetTopPanelAnimationState(inPlay);
	}
}

// With three stages whose last needs 50 kills, a rewardedStage of 3 is enough, and so is 2 with a
// count of 50; 2 with 49 is not. A boss without a template, player data or a record counts as not
// fully rewarded and stays in the run.
bool WavesManager::IsFullyRewarded(const Boss& boss) const {
	const BossZombie* bossTemplate = boss.bossTemplate.get();
	if (bossTemplate == nullptr || !DataLoader::playerData || !DataLoader::playerData->killedBosses) {
		return false;
	}
	const auto& records = *DataLoader::playerData->killedBosses;
	const auto record = std::find_if(records.begin(), records.end(),
									 [&](const KilledBosses& r) { return r.name == bossTemplate->myNameIs; });
	if (record == records.end()) {
		return false;
	}
	const auto stages = static_cast<std::int32_t>(StaticConstants::bossStages.size());
	return record->rewardedStage >= stages ||
		   (record->rewardedStage == stages - 1 && record->count >= StaticConstants::bossStages.back());
}

// May leave bossesSpawned equal to the list's size, after which TrySpawnBoss brings no more bosses
// in this run.
void WavesManager::SkipRewardedBosses() {
	const Bosses* list = bossesOfWorld(wave_context::dataWorld());
	if (list == nullptr) {
		return;
	}
	while (bossesSpawned >= 0 && static_cast<std::size_t>(bossesSpawned) < list->bosses.size() &&
		   IsFullyRewarded(list->bosses[static_cast<std::size_t>(bossesSpawned)])) {
		++bossesSpawned;
	}
}

void WavesManager::SpawnDailyBoss() {
	cancelInvoke("SpawnStaticWave");
	// Calls off a boss still waiting in DelayedBossSpawn, which compares this number after its
	// delay.
	++m_runGeneration;
	const std::int32_t worldNumber = wave_context::dataWorld();
	const Bosses* list = bossesOfWorld(worldNumber);
	const BossZombie* daily = nullptr;
	if (list != nullptr) {
		for (const Boss& boss : list->bosses) {
			if (boss.bossTemplate && boss.bossTemplate->gameObject().name() == kDailyBossName) {
				daily = boss.bossTemplate.get();
				break;
			}
		}
	}
	if (daily == nullptr) {
		platform::logError("SpawnDailyBoss: world " + std::to_string(worldNumber) + " has no boss template named \"" +
						   std::string(kDailyBossName) + "\"");
		return;
	}
	const platform::Vec3 position = dailyBossSpawnPoint ? dailyBossSpawnPoint->position() : platform::Vec3(0.0f);
	if (!dailyBossSpawnPoint) {
		platform::logError("SpawnDailyBoss: no dailyBossSpawnPoint; the boss stands at the origin");
	}
	world().instantiate(daily->gameObject(), position, daily->transform().rotation());
	platform::logInfo("Boss spawned: " + daily->myNameIs + " (daily boss, world " + std::to_string(worldNumber) +
					  ") at " + where(position));
	prepareRun();
	// The daily boss is not counted among the run's bosses: the index, the points base and the
	// in-play flag all go back to their starting values.
	bossDeadAtPoints = 0;
	bossInDaHause = false;
	bossesSpawned = 0;
	bossWavesDelayMultiplier = 1.0f;
	SetBossState(false);
}
