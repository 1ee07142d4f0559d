/*
 * Keeps the books of a single run and moves them into the save data at its end. ResetLocalInfo
 * clears the run's counters, kills and pickups then add to them, and SaveEndMatchInfo credits them
 * once, guarded by m_runCredited. Gold earned during the run lives only in inGameMoneyCounter
 * until that point. Boss kills are the exception: their counts are saved at the kill, and the end
 * of the run must not add them again.
 */
#include "core/data/data_loader.h"

#include "core/data/static_constants.h"
#include "platform/base/log.h"
#include "services/analytics_events.h"
#include "services/analytics_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using GameModes = GameFlowLink::GameModes;

// Position of the boss record in the saved zombie list (the list is in kind order).
constexpr std::size_t kBossRecordIndex = static_cast<std::size_t>(SaveData::ZombieData::ZombieType::BOSS);
constexpr float kKillGoldFactor = 1.5f;
// The one boss whose bounty power is raised 9 times instead of 2.
constexpr std::string_view kDeadBeast = "Dead Beast";
constexpr float kDeadBeastMultiplier = 9.0f;
constexpr float kBossMultiplier = 2.0f;

// Guards the counters indexed by kind. A negative kind, or one past the end of the list, is
// refused, so with an empty list the count is dropped.
template <class Index> bool validIndex(const std::vector<std::int32_t>& counts, Index kind) {
	const auto index = static_cast<std::size_t>(kind);
	return static_cast<std::int64_t>(kind) >= 0 && index < counts.size();
}

// The second operand is 64 bits wide so that the sum of two counts can be passed in without
// overflowing first.
std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
	const std::int64_t sum = static_cast<std::int64_t>(a) + b;
	return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
															  std::numeric_limits<std::int32_t>::max()));
}

// A float score as a 64-bit integer, truncated; out-of-range values stop at the ends instead of being undefined.
std::int64_t truncatedScore(float points) {
	// Must come first: a NaN fails both range tests below and would reach the cast, which is
	// undefined for it.
	if (std::isnan(points)) {
		return 0;
	}
	constexpr float kTop = 9.2233720e18f; // 2^63 as a float
	// 2^63 itself is one more than the largest 64-bit value, so equality has to be caught here
	// too.
	if (points >= kTop) {
		return std::numeric_limits<std::int64_t>::max();
	}
	if (points <= -kTop) {
		return std::numeric_limits<std::int64_t>::min();
	}
	return static_cast<std::int64_t>(points);
}

void logEvent(std::string_view name, const std::map<std::string, std::string>& parameters) {
	if (AnalyticsManager* analytics = AnalyticsManager::instance()) {
		analytics->LogEvent(name, parameters);
	}
}

} // namespace

// Must run before each new run: until it does, SaveEndMatchInfo refuses to credit again. It also
// gives pickedSurvivors one slot per hero kind, without which AddPickedUpCount ignores pickups.
// The startSquad and killedZombieCapsule lists are left as they are.
void DataLoader::ResetLocalInfo() {
	UpdateIdleHeroDamage();
	killedZombies.clear();
	pickedSurvivors.assign(static_cast<std::size_t>(kHeroKindCount), 0);
	ResetInGameMoneyCounter();
	CheckClosedWalls();
	secretPicked = false;
	if (MenuLink* menu = gui.get()) {
		menu->isnewHeroOpened = false;
	}
	m_runCredited = false;
}

// Records the kill and returns its gold, which is also added to the run's counter. With a power of
// 10 and a gold bonus of 0.5 the gold is 10 * 1.5 * 1.5 = 22.5 times InGameGoldConst. Powers are
// matched exactly, so any difference starts a new group.
double DataLoader::SaveDeadZombie(ZombieType kind, float power) {
	// Grouped by kind as well as power, so that every kind's kills reach its own saved count.
	const auto group = std::find_if(killedZombies.begin(), killedZombies.end(),
									[&](const KilledZombies& k) { return k.id == kind && k.power == power; });
	if (group != killedZombies.end()) {
		group->count = saturatingAdd(group->count, 1);
	} else {
		killedZombies.push_back({kind, 1, power});
	}
	const float gold = power * StaticConstants::InGameGoldConst * (1.0f + goldBonus()) * kKillGoldFactor;
	UpdateInGameMoneyCounter(gold);
	return gold;
}

void DataLoader::AddPickedUpCount(HeroType kind) {
	if (validIndex(pickedSurvivors, kind)) {
		auto& count = pickedSurvivors[static_cast<std::size_t>(kind)];
		count = saturatingAdd(count, 1);
	}
}

void DataLoader::SaveDeadByCapsule(ZombieType kind) {
	if (validIndex(killedZombieCapsule, kind)) {
		auto& count = killedZombieCapsule[static_cast<std::size_t>(kind)];
		count = saturatingAdd(count, 1);
	}
}

// The boss counts are stored at once, so they survive a run that is never finished. The gold takes
// the usual path through SaveDeadZombie and waits for the end of the run.
double DataLoader::SaveKilledBoss(float power, const std::string& bossName) {
	if (playerData) {
		// A saved list too short to hold the boss record is left alone; the kill is still noted by
		// name below.
		if (playerData->zombieData && playerData->zombieData->size() > kBossRecordIndex) {
			auto& boss = (*playerData->zombieData)[kBossRecordIndex];
			boss.totalTimesKilled = saturatingAdd(boss.totalTimesKilled, 1);
		}
		if (!playerData->killedBosses) {
			playerData->killedBosses.emplace();
		}
		auto& bosses = *playerData->killedBosses;
		const auto known =
			std::find_if(bosses.begin(), bosses.end(), [&](const KilledBosses& b) { return b.name == bossName; });
		if (known != bosses.end()) {
			known->count = saturatingAdd(known->count, 1);
		} else {
			bosses.push_back({bossName, 1, false, 0});
		}
		SavePlayerData();
	}
	const GameFlowLink* flow = findLink<GameFlowLink>();
	logEvent(AnalyticsEvents::KilledBoss,
			 {{std::string(AnalyticsParams::Name), bossName},
			  {std::string(AnalyticsParams::TimeFromStart), std::to_string(flow != nullptr ? flow->runSeconds() : 0)}});
	// A power of 10 becomes 90 for the named boss and 20 for the others, before
	// BossZombieMultiplier. The group of kills keeps this raised power, not the original one.
	const float multiplier = bossName == kDeadBeast ? kDeadBeastMultiplier : kBossMultiplier;
	return SaveDeadZombie(ZombieType::BOSS,
						  power * multiplier * static_cast<float>(StaticConstants::BossZombieMultiplier));
}

// Without player data it returns before the run is marked, so the run can still be credited later.
void DataLoader::SaveEndMatchInfo() {
	if (!playerData) {
		return;
	}
	if (m_runCredited) {
		platform::logWarning("SaveEndMatchInfo: this run was credited already");
		return;
	}
	m_runCredited = true;
	SaveData& data = *playerData;
	const GameFlowLink* flow = findLink<GameFlowLink>();
	// With no game flow the run counts as 0 points in Idle mode: kills, heroes and games played
	// are still recorded, but no gold or experience is credited.
	const float points = flow != nullptr ? flow->runPoints() : 0.0f;
	const GameModes mode = flow != nullptr ? flow->currentMode() : GameModes::Idle;
	const std::int32_t runSeconds = flow != nullptr ? flow->runSeconds() : 0;

	// 1. Kills and damage.
	for (const KilledZombies& group : killedZombies) {
		if (data.zombieData) {
			auto& zombies = *data.zombieData;
			const auto first = std::find_if(zombies.begin(), zombies.end(),
											[&](const SaveData::ZombieData& z) { return z.HasType(group.id); });
			if (first != zombies.end()) {
				// The new total is based on the first record and copied to each record of the
				// kind, so duplicates end up equal: 5 with a group of 3 becomes 8 in all of them.
				// A second group of that kind, with another power, continues from 8.
				std::int32_t total = first->totalTimesKilled;
				// A boss was counted at its kill.
				if (group.id != ZombieType::BOSS) {
					total = saturatingAdd(total, group.count);
				}
				for (auto& record : zombies) {
					if (record.HasType(group.id)) {
						record.totalTimesKilled = total;
					}
				}
			}
		}
		data.totalDamage += group.CalculateTotalDamage();
	}

	// 2-3. Experience; gold and experience are credited here in story runs only.
	const auto experience = static_cast<std::int32_t>(std::ceil(points * StaticConstants::InGameExpConst));
	if (mode == GameModes::GamePlay) {
		data.money += inGameMoneyCounter;
		data.experience += experience;
		if (!levelExperience.empty()) {
			// Experience stops at the last threshold, where GetCurrentPlayerLevel gives the top
			// level. With thresholds 0, 100 and 250, 240 + 50 ends at 250.
			data.experience = std::min(data.experience, levelExperience.back());
		}
	}

	// 4. Heroes of the run: the freed ones count as picked up, and every hero of the run is lost by its end.
	std::int32_t freed = 0;
	if (data.heroData) {
		auto& heroes = *data.heroData;
		for (std::size_t i = 0; i < heroes.size(); ++i) {
			// Records are matched by position while pickedSurvivors is indexed by kind, so the
			// saved heroes must stay in kind order. Positions past the end of either list count as
			// 0.
			const std::int32_t picked = i < pickedSurvivors.size() ? pickedSurvivors[i] : 0;
			const std::int32_t started = i < startSquad.size() ? startSquad[i] : 0;
			heroes[i].pickedUpCount = saturatingAdd(heroes[i].pickedUpCount, picked);
			// With 2 picked up and 1 at the start, the hero's losses rise by 3.
			heroes[i].diedCount = saturatingAdd(heroes[i].diedCount, static_cast<std::int64_t>(picked) + started);
			freed = saturatingAdd(freed, picked);
		}
	}

	// 5-7. Games played, a new free-upgrade offer, the best score.
	data.gamesPlayed = saturatingAdd(data.gamesPlayed, 1);
	if (MenuLink* menu = gui.get()) {
		menu->SetRandomVideo();
	}
	const std::int64_t score = truncatedScore(points);
	data.bestScore = std::max(data.bestScore, score);

	// 8-10. Leaderboard, game-over screen, save.
	if (LeaderboardLink* leaderboard = findLink<LeaderboardLink>()) {
		// Posts the score of this run, not the best one.
		leaderboard->PostScoreOnLeaderBoard(score);
	}
	if (MenuLink* menu = gui.get()) {
		menu->SetGameOverMenu(inGameMoneyCounter, freed, experience, score, runSeconds);
	}
	SavePlayerData();
	if (mode == GameModes::GamePlay) {
		platform::logInfo("Story run over after " + std::to_string(runSeconds) + " s: " + std::to_string(score) +
						  " points, " + std::to_string(static_cast<std::int64_t>(inGameMoneyCounter)) + " gold, " +
						  std::to_string(experience) + " experience");
	}
}

void DataLoader::SetZombieTemplateData() {
	for (ZombieTemplateData& record : zombieTemplateData) {
		// Both operands are made float first, which keeps the fraction: 5 / 2 gives 2.5. The power
		// is in place before SetTemplateData runs on the record.
		record.power = static_cast<float>(record.health) / static_cast<float>(StaticConstants::ZombiePowerConst);
		record.SetTemplateData();
	}
}
