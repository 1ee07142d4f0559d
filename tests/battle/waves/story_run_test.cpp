/*
 * Loads the shipped main scene and first world and checks that the wave content is usable and that
 * a long run develops as intended. The first test reads the loaded managers without starting a
 * run. The second adds a component that shoots for the squad and keeps it alive, starts the run
 * with Go() and advances it one second at a time, sampling the wave number, the budget and the
 * zombie list. Boss arrivals are then taken from the log and boss deaths from the recorded
 * analytics, and the figures are printed before the checks.
 */
#include "app/game_scenes.h"
#include "battle/flow/game_manager.h"
#include "battle/squad/camera_target.h"
#include "battle/units/survivor_human.h"
#include "battle/units/zombies/boss_zombie.h"
#include "battle/units/zombies/zombie_human.h"
#include "battle/waves/boss_spawn_manager.h"
#include "battle/waves/waves_manager.h"
#include "platform/base/log.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "services/analytics_events.h"
#include "support/analytics_recorder.h"

#include "../shipped_world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Channel = testing_support::AnalyticsRecorder::Channel;

/// The squad's fire and care as a stand-in, for a run without a player: every tick the nearest listed
/// zombie within reach of the camera target takes a shot's damage, and the heroes cannot fall (a
/// level-1 squad would not outlast ten minutes of groups), so that only the waves decide what happens.
class SquadStandIn : public platform::Component {
public:
	// The test fills in the damage, reach and tick after adding the component but before the world
	// advances, so the routine starts with them set.
	void start() override { startRoutine(fire()); }
	void update() override {
		if (GameManager* flow = GameManager::instance.get()) {
			for (const auto& hero : flow->survivors) {
				if (SurvivorHuman* survivor = hero.get(); survivor != nullptr && survivor->countHealth > 0.0f) {
					survivor->maxCountHealth = kUnfallen;
					survivor->countHealth = kUnfallen;
				}
			}
		}
	}

	static constexpr float kUnfallen = 1.0e7f;

	float damagePerSecond = 0.0f;
	float reach = 0.0f;
	float tick = 0.0f;

private:
	platform::Routine fire() {
		while (true) {
			// The wait comes first in the loop, so each continue below leads back to it. A missing
			// manager or camera target costs one shot and does not end the routine or spin without
			// pause.
			co_await platform::WaitSeconds{tick};
			GameManager* flow = GameManager::instance.get();
			if (flow == nullptr) {
				continue;
			}
			const CameraTarget* centre = CameraTarget::instance.get();
			if (centre == nullptr) {
				continue;
			}
			ZombieHuman* nearest = nullptr;
			// Starting from the reach makes one comparison serve as both range limit and search
			// for the nearest; a zombie at exactly that distance is not hit.
			float best = reach;
			for (const auto& entry : flow->zombies) {
				ZombieHuman* zombie = entry.get();
				// The list can hold entries whose zombie is gone or already dead; shooting at
				// those would waste the tick.
				if (zombie == nullptr || zombie->countHealth <= 0.0f) {
					continue;
				}
				const float d = glm::distance(zombie->transform().position(), centre->transform().position());
				if (d < best) {
					best = d;
					nearest = zombie;
				}
			}
			if (nearest != nullptr) {
				// Damage per shot follows the tick: 400 per second at 0.25 s makes 100, so a
				// different tick keeps the same rate of fire.
				nearest->TakeDamage(damagePerSecond * tick, false);
			}
		}
	}
};

/// The shipped main scene and World1, the squad at its start point.
class StoryRun : public shipped_world_test::ShippedWorldTest {
protected:
	/// The log lines that contain `fragment`, in order.
	std::vector<std::string> logged(std::string_view fragment) {
		std::vector<std::string> lines;
		for (const auto& line : log().lines()) {
			if (line.text.find(fragment) != std::string::npos) {
				lines.push_back(line.text);
			}
		}
		return lines;
	}
};

TEST_F(StoryRun, TheShippedWaveContentReadsAndABossFindsASpotInTheFirstWorld) {
	ASSERT_NE(WavesManager::instance.get(), nullptr);
	const WavesManager& waves = *WavesManager::instance;
	EXPECT_FALSE(log().contains("cannot start"));
	// CheckSettings returns its complaints, so an empty result means it found none.
	EXPECT_TRUE(waves.CheckSettings().empty());
	ASSERT_EQ(waves.bossesByWorld.size(), 4u);
	for (const WavesManager::Bosses& world : waves.bossesByWorld) {
		ASSERT_FALSE(world.bosses.empty());
		EXPECT_EQ(world.bosses.front().bossTemplate->gameObject().name(), "Boss1") << "the daily boss";
		for (const WavesManager::Boss& boss : world.bosses) {
			EXPECT_GT(boss.pointsToGo, 0) << boss.bossTemplate->myNameIs;
			EXPECT_GT(boss.gemsReward, 0) << boss.bossTemplate->myNameIs;
			// The table's health is now the template's; its kill must be worth that health in points.
			EXPECT_NEAR(boss.bossTemplate->power,
						boss.bossTemplate->countHealth / static_cast<float>(StaticConstants::ZombiePowerConst), 1e-2f)
				<< boss.bossTemplate->myNameIs;
		}
	}
	EXPECT_GE(waves.zombiesSpawns.size(), 3u) << "World1's story points registered";
	ASSERT_NE(BossSpawnManager::instance.get(), nullptr);
	platform::Vec3 spot{0.0f};
	EXPECT_TRUE(BossSpawnManager::instance->GetSpawnPosition(spot));
	EXPECT_FALSE(log().contains("Cant find Ground"));
	EXPECT_GT(glm::distance(spot, CameraTarget::instance->transform().position()), 2.5f);
}

TEST_F(StoryRun, TenMinutesOfAFirstRunBringGrowingGroupsAndABossEveryFewMinutes) {
	ASSERT_NE(WavesManager::instance.get(), nullptr);
	WavesManager& waves = *WavesManager::instance;
	GameManager& flow = *GameManager::instance;
	// A fixed seed, set before the run starts, makes the random draws repeat from one test run to
	// the next.
	platform::random().seed(20240311);
	auto& squad = world().createObject("SquadStandIn").addComponent<SquadStandIn>();
	squad.damagePerSecond = 400.0f;
	squad.reach = 25.0f;
	squad.tick = 0.25f;

	flow.Go();
	ASSERT_EQ(flow.currentGameMode, GameManager::GameModes::GamePlay);
	// Read after Go(), so the count of waves below covers this run alone.
	const int firstWave = waves.currentWave;
	std::size_t mostListed = 0;
	std::vector<std::pair<int, float>> byMinute;
	for (int second = 1; second <= 600; ++second) {
		advance(1.0);
		mostListed = std::max(mostListed, flow.zombies.size());
		// Gives ten samples, at 60, 120 and so on up to 600 s; the first and last are compared
		// below to show growth.
		if (second % 60 == 0) {
			byMinute.emplace_back(waves.currentWave, waves.maxCurrentWavePower);
		}
		// Checked every second, so a run that ends early stops the test at that second instead of
		// failing later on totals that say little.
		ASSERT_EQ(flow.currentGameMode, GameManager::GameModes::GamePlay);
		ASSERT_FALSE(flow.survivors.empty()) << "the squad lasts the run (second " << second << ")";
	}

	// Printed before the checks on the totals, so the figures are there to read even when one of
	// those checks fails.
	for (std::size_t m = 0; m < byMinute.size(); ++m) {
		std::printf("minute %zu: wave %d, last budget %.1f\n", m + 1, byMinute[m].first,
					static_cast<double>(byMinute[m].second));
	}
	const auto bossSpawns = logged("Boss spawned");
	for (const std::string& line : bossSpawns) {
		std::printf("%s\n", line.c_str());
	}
	const auto kills = analytics.events(Channel::Facade, AnalyticsEvents::KilledBoss);
	for (const auto& kill : kills) {
		std::printf("KilledBoss %s at %s s\n", kill.parameters.at("Name").c_str(),
					kill.parameters.at("TimeFromStart").c_str());
	}
	std::printf("points %.0f, most zombies listed at once %zu\n", static_cast<double>(flow.Points), mostListed);
	if (const DataLoader* hub = DataLoader::Instance()) {
		std::int64_t killed = 0;
		for (const auto& group : hub->killedZombies) {
			killed += group.count;
		}
		std::printf("kills %lld, run gold %.2f\n", static_cast<long long>(killed), hub->inGameMoneyCounter);
	}

	EXPECT_FALSE(log().contains("cannot start"));
	// 60 waves in 600 s is one every 10 s on average.
	EXPECT_GE(waves.currentWave - firstWave, 60) << "groups every few seconds";
	EXPECT_GT(byMinute.back().second, byMinute.front().second) << "the groups grow";
	// The list may pass the manager's limit by at most ten entries. It is sampled once a second,
	// so a shorter peak can go unseen.
	EXPECT_LE(mostListed, static_cast<std::size_t>(waves.maxCountZombies) + 10u);
	ASSERT_GE(bossSpawns.size(), 2u);
	EXPECT_GE(kills.size(), 2u) << "each boss that came died";
	// The last boss may still be alive when the ten minutes end: three arrivals with two kills
	// pass, four with two do not.
	EXPECT_GE(kills.size() + 1, bossSpawns.size());
}

} // namespace
