/*
 * Drives a whole run against a started hub and checks what is counted during it and what is
 * credited when it ends. Kills and pickups first go into the hub's own counters, while points,
 * seconds and mode sit in the fake game flow. SaveEndMatchInfo then moves them into the player
 * record, writes the save file and reports to the fake menu and leaderboard. Boss kills take a
 * different path and reach the record and the file at the moment of the kill. ResetLocalInfo has
 * to come before each run.
 */
#include "core/data/data_loader.h"

#include "hub_fixture.h"
#include "support/analytics_recorder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using hub_test::FakeGameFlow;
using hub_test::FakeLeaderboard;
using hub_test::FakeMenu;
using hub_test::HubTest;
using testing_support::AnalyticsRecorder;
using HeroType = SaveData::HeroData::HeroType;
using ZombieType = SaveData::ZombieData::ZombieType;

namespace {

class DataLoaderRuns : public HubTest {
protected:
	// The hub starts first, then the scene objects it talks to are added, and ResetLocalInfo comes
	// last so that each test begins as a new run. That call also touches the menu, whose new-hero
	// flag it clears.
	void SetUp() override {
		hub = &startHub();
		AnalyticsRecorder::ensureFacade(world());
		menu = &add<FakeMenu>("GUI");
		DataLoader::SetGui(*menu);
		flow = &add<FakeGameFlow>("GameManager");
		leaderboard = &add<FakeLeaderboard>("LeaderboardManager");
		hub->ResetLocalInfo();
	}

	// A small story run: kills of powers 10, 10 and 12, two freed shotgun heroes, a squad of three.
	void playFixtureRun() const {
		hub->SaveDeadZombie(ZombieType::NORMAL, 10.0f);
		hub->SaveDeadZombie(ZombieType::COP, 10.0f);
		hub->SaveDeadZombie(ZombieType::COP, 12.0f);
		hub->AddPickedUpCount(HeroType::SHOTGUN);
		hub->AddPickedUpCount(HeroType::SHOTGUN);
		// These three heroes are never picked up, so they show up later only as losses of hero
		// kind 0.
		hub->startSquad[0] = 3;
		flow->points = 333.0f;
		flow->seconds = 95;
	}

	// Indexes the list by the enum value, so it relies on the record holding its zombie entries in
	// kind order.
	static std::int32_t kills(const SaveData& record, ZombieType kind) {
		return (*record.zombieData)[static_cast<std::size_t>(kind)].totalTimesKilled;
	}

	AnalyticsRecorder analytics;
	DataLoader* hub = nullptr;
	FakeMenu* menu = nullptr;
	FakeGameFlow* flow = nullptr;
	FakeLeaderboard* leaderboard = nullptr;
};

} // namespace

TEST_F(DataLoaderRuns, KillsAreGroupedByKindAndPowerAndPayTheRunCounter) {
	playFixtureRun();
	ASSERT_EQ(hub->killedZombies.size(), 3u);
	// The two cops stay apart because an entry is keyed by kind and power together, and entries
	// keep the order of first kill.
	const KilledZombies expected[] = {
		{ZombieType::NORMAL, 1, 10.0f}, {ZombieType::COP, 1, 10.0f}, {ZombieType::COP, 1, 12.0f}};
	for (std::size_t i = 0; i < 3; ++i) {
		EXPECT_EQ(hub->killedZombies[i].id, expected[i].id);
		EXPECT_EQ(hub->killedZombies[i].count, expected[i].count);
		EXPECT_EQ(hub->killedZombies[i].power, expected[i].power);
	}
	// Same kind and power as the third entry, so that entry's count rises to 2 and no fourth one
	// appears. The gold is 44 x 1.5 = 66.
	hub->SaveDeadZombie(ZombieType::COP, 12.0f);
	EXPECT_EQ(hub->killedZombies[2].count, 2);
	EXPECT_DOUBLE_EQ(hub->inGameMoneyCounter, (10 + 10 + 12 + 12) * 1.5);
	EXPECT_EQ(DataLoader::playerData->money, 0) << "run gold is credited only at the end";
}

TEST_F(DataLoaderRuns, EndOfStoryRunCreditsEverythingInOrderAndSaves) {
	DataLoader::playerData->money = 100;
	DataLoader::playerData->bestScore = 200;
	playFixtureRun();
	// With the file gone, the record read back below can only have been written by the end of the
	// run.
	fs::remove(savePath());
	hub->SaveEndMatchInfo();

	const SaveData& data = *DataLoader::playerData;
	EXPECT_EQ(kills(data, ZombieType::NORMAL), 1);
	EXPECT_EQ(kills(data, ZombieType::COP), 2);
	// The powers add up to 32, which gives 32 x 53 = 1696.
	EXPECT_FLOAT_EQ(data.totalDamage, (10 * 2 + 12) * 53.0f);
	EXPECT_DOUBLE_EQ(data.money, 100 + 48) << "the run gold";
	EXPECT_EQ(data.experience, 100) << "ceiling of 333 x 0.3";
	EXPECT_EQ((*data.heroData)[1].pickedUpCount, 2);
	// Heroes freed during the run count as lost too, not just the starting squad.
	EXPECT_EQ((*data.heroData)[1].diedCount, 2);
	EXPECT_EQ((*data.heroData)[0].diedCount, 3) << "the starting squad is lost by the end";
	EXPECT_EQ(data.gamesPlayed, 1);
	EXPECT_EQ(data.bestScore, 333);
	EXPECT_EQ(leaderboard->posted, std::vector<std::int64_t>{333});
	EXPECT_EQ(menu->videoOffers, 1);
	ASSERT_EQ(menu->gameOvers.size(), 1u);
	const auto& shown = menu->gameOvers.front();
	EXPECT_DOUBLE_EQ(shown.newcoins, 48);
	EXPECT_EQ(shown.newGrumblers, 2);
	EXPECT_EQ(shown.exp, 100);
	EXPECT_EQ(shown.score, 333);
	EXPECT_EQ(shown.time, 95);
	// Balance runs read the run's figures from the log.
	EXPECT_TRUE(log().contains("Story run over after 95 s: 333 points, 48 gold, 100 experience"));

	// The file must hold the credited totals, so the save has to come after the gold and the kills
	// are added.
	const auto saved = savedRecord();
	ASSERT_TRUE(saved);
	EXPECT_DOUBLE_EQ(saved->money, 148);
	EXPECT_EQ(saved->gamesPlayed, 1);
	EXPECT_EQ(kills(*saved, ZombieType::COP), 2);

	// A run ends once: a second credit before the next run start changes nothing.
	hub->SaveEndMatchInfo();
	EXPECT_DOUBLE_EQ(DataLoader::playerData->money, 148);
	EXPECT_EQ(DataLoader::playerData->gamesPlayed, 1);
	EXPECT_EQ(menu->gameOvers.size(), 1u);
	EXPECT_TRUE(hub->killedZombies.size() == 3u) << "the counters stay for the game-over screens";
}

TEST_F(DataLoaderRuns, OtherModesCountTheGameButCreditNoGoldOrExperience) {
	// The mode has to be set before the run ends, because it decides whether gold and experience
	// are credited.
	flow->mode = FakeGameFlow::GameModes::Arena;
	playFixtureRun();
	hub->SaveEndMatchInfo();
	EXPECT_EQ(DataLoader::playerData->money, 0);
	EXPECT_EQ(DataLoader::playerData->experience, 0);
	EXPECT_EQ(DataLoader::playerData->gamesPlayed, 1);
	EXPECT_EQ(DataLoader::playerData->bestScore, 333);
	EXPECT_DOUBLE_EQ(menu->gameOvers.front().newcoins, 48) << "shown, not credited";
	EXPECT_FALSE(log().contains("Story run over"));
}

TEST_F(DataLoaderRuns, ExperienceStopsAtTheLastThreshold) {
	// 1000 plus the 100 experience from 333 points would be 1100, so the last threshold caps it at
	// 1050. All three thresholds are then reached, which makes the level 3.
	hub->levelExperience = {0, 500, 1050};
	DataLoader::playerData->experience = 1000;
	flow->points = 333.0f;
	hub->SaveEndMatchInfo();
	EXPECT_EQ(DataLoader::playerData->experience, 1050);
	EXPECT_EQ(hub->GetCurrentPlayerLevel(), 3);
}

TEST_F(DataLoaderRuns, ABossKillIsSavedAtOnceAndCountedOnlyOnce) {
	flow->seconds = 42;
	fs::remove(savePath());
	// The power of 100 is worth 1800 for this boss and 400 for the other one below. The call
	// returns that value x 1.5, so 2700 and 600.
	const double bounty = hub->SaveKilledBoss(100.0f, "Dead Beast");
	EXPECT_DOUBLE_EQ(bounty, 1800 * 1.5);
	const auto saved = savedRecord();
	ASSERT_TRUE(saved) << "saved at the kill";
	EXPECT_EQ(kills(*saved, ZombieType::BOSS), 1);
	ASSERT_EQ(saved->killedBosses->size(), 1u);
	EXPECT_EQ(saved->killedBosses->front().name, "Dead Beast");
	EXPECT_EQ(saved->killedBosses->front().count, 1);
	EXPECT_TRUE(analytics.loggedOnce("KilledBoss", {{"Name", "Dead Beast"}, {"TimeFromStart", "42"}}));

	EXPECT_DOUBLE_EQ(hub->SaveKilledBoss(100.0f, "Butcher"), 400 * 1.5) << "other bosses x 2 x 2";
	// Bosses are matched by name: the repeat raises the first entry to 2 and the list stays at two
	// names.
	hub->SaveKilledBoss(100.0f, "Dead Beast");
	EXPECT_EQ((*DataLoader::playerData->killedBosses)[0].count, 2);
	EXPECT_EQ(DataLoader::playerData->killedBosses->size(), 2u);

	hub->SaveEndMatchInfo();
	EXPECT_EQ(kills(*DataLoader::playerData, ZombieType::BOSS), 3) << "the end of the run adds no boss kills";
	// Damage uses the raised values, (3600 + 400) x 53, not the power of 100 passed in.
	EXPECT_FLOAT_EQ(DataLoader::playerData->totalDamage, (1800 * 2 + 400) * 53.0f);
}

TEST_F(DataLoaderRuns, RunStartClearsTheCountersAndTheNewHeroFlag) {
	playFixtureRun();
	// Both flags are set by hand so that the reset has something to clear.
	hub->secretPicked = true;
	menu->isnewHeroOpened = true;
	hub->ResetLocalInfo();
	EXPECT_TRUE(hub->killedZombies.empty());
	EXPECT_EQ(hub->pickedSurvivors, std::vector<std::int32_t>(9, 0));
	EXPECT_EQ(hub->inGameMoneyCounter, 0);
	EXPECT_FALSE(hub->secretPicked);
	EXPECT_FALSE(menu->isnewHeroOpened);
}
