/*
 * Plays the boss rules against the real flow and waves: when a story boss comes, what its presence
 * and death change, which bosses a run skips, and how the daily fight and the tutorial wave
 * differ. A kill adds its power to the run's points and makes the waves compare them, counted from
 * the last boss's death, with the next target. The boss state switches at that moment, while the
 * copy arrives a little later, so tests advance the clock before looking for it. The fixture's
 * bosses have targets of 100 and 200 points and a power of 20.
 */
#include "waves_fixture.h"

namespace {

using waves_test::GameModes;
using waves_test::WavesTest;

/// A story run in World1 with the idle waves and the groups out of the way, so that only the boss rule
/// brings zombies.
class Bosses : public WavesTest {
protected:
	void SetUp() override {
		WavesTest::SetUp();
		startWorld();
		flow->Go();
		// Go() schedules SpawnGroup, so cancelling has any effect only after it.
		waves->cancelInvoke("SpawnGroup");
	}

	/// A zombie of this power, listed with the flow and then killed: the flow adds its power and asks
	/// the waves for the boss.
	void killWorth(float power) {
		spawnZombie(1.0f, power);
		step();
		// killOne() hits the front of the flow's list, so the points gained are `power` only while
		// no other zombie is listed.
		killOne();
	}

	/// Brings the run's points to `points` without asking for a boss.
	void setPoints(float points) { flow->Points = points; }
};

TEST_F(Bosses, TheBossComesOnTheKillThatReachesItsTargetExactly) {
	struct Case {
		float before;
		float kill;
		bool comes;
	};
	// Boss 1 of World1 needs 100 points (its table row, and 0 for the level).
	const Case cases[] = {{98.0f, 1.0f, false}, {99.0f, 0.5f, false}, {99.0f, 1.0f, true}, {120.0f, 1.0f, true}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.before + c.kill);
		// StartGame() puts the boss count and the target back, so the target is 100 again even
		// after a case that brought a boss. It also schedules SpawnGroup anew, hence the second
		// cancel.
		waves->StartGame();
		waves->cancelInvoke("SpawnGroup");
		setPoints(c.before);
		ASSERT_EQ(waves->GetNextBossTargetPoints(), 100);
		killWorth(c.kill);
		EXPECT_EQ(waves->bossInDaHause, c.comes);
		EXPECT_EQ(waves->bossesSpawned, c.comes ? 1 : 0);
		EXPECT_FLOAT_EQ(waves->bossWavesDelayMultiplier, c.comes ? 2.0f : 1.0f);
		advance(0.55);
		EXPECT_EQ(bossCopies().size(), c.comes ? 1u : 0u);
		for (BossZombie* boss : bossCopies()) {
			// Destroyed rather than killed: a killing hit would credit the boss's 20 power and
			// report its death to the waves.
			platform::destroy(boss->gameObject());
		}
		step();
	}
}

TEST_F(Bosses, PointsTowardTheNextBossCountFromTheLastBossDeath) {
	setPoints(100.0f);
	// Asked for directly, without a kill, so that the points stay at exactly 100 when the boss
	// comes.
	waves->TrySpawnBoss();
	advance(0.55);
	ASSERT_EQ(bossCopies().size(), 1u);
	EXPECT_EQ(menu->bossStates.back(), true);
	// The run HUD's progress bar reads the same through its link.
	const BossProgressLink* progress = findLink<BossProgressLink>();
	ASSERT_NE(progress, nullptr);
	EXPECT_TRUE(progress->bossInDaHause());
	// The boss (power 20) dies: 120 points, the next boss needs 200 more.
	bossCopies()[0]->TakeDamage(1e6f, false);
	EXPECT_FALSE(waves->bossInDaHause);
	// The flow credits the boss's own power before the waves hear of the death, so the count
	// restarts from 100 + 20 and not from 100.
	EXPECT_EQ(waves->bossDeadAtPoints, 120);
	EXPECT_FLOAT_EQ(waves->bossWavesDelayMultiplier, 1.0f);
	EXPECT_EQ(menu->bossStates.back(), false);
	EXPECT_EQ(waves->GetNextBossTargetPoints(), 200);
	EXPECT_FALSE(progress->bossInDaHause());
	EXPECT_FLOAT_EQ(progress->bossDeadAtPoints(), 120.0f);
	EXPECT_FLOAT_EQ(progress->GetNextBossTargetPoints(), 200.0f);
	// The first kill makes 319.5, which is 199.5 past the last death and still short. The second
	// makes 320 and meets the target exactly.
	setPoints(319.0f);
	killWorth(0.5f);
	EXPECT_FALSE(waves->bossInDaHause);
	killWorth(0.5f);
	EXPECT_TRUE(waves->bossInDaHause) << "320 - 120 reaches 200";
	EXPECT_EQ(waves->bossesSpawned, 2);
	// A target of 0 means that no boss is left, not that one is due at once; the kill at 100000
	// points below confirms it.
	EXPECT_EQ(waves->GetNextBossTargetPoints(), 0) << "no third boss in the world";
	advance(0.55);
	bossCopies()[0]->TakeDamage(1e6f, false);
	setPoints(100000.0f);
	killWorth(1.0f);
	EXPECT_FALSE(waves->bossInDaHause) << "after the world's last boss no boss comes";
}

TEST_F(Bosses, AGroupScheduledWhileABossIsInPlayWaitsTwiceAsLong) {
	// SetUp() cancelled the groups, so this starts the chain again. Groups then come at about 1 s
	// and 5 s. The second one schedules its successor with the delay doubled, so wave 3 is due at
	// 13 s: the checks look at 12.95 s and 13.15 s. The multiplier counts when a group is
	// scheduled, not while it waits.
	waves->StartGame();
	advance(1.05);
	ASSERT_EQ(waves->currentWave, 1);
	// The boss comes while the next group (due in 4 s) is pending: that one keeps its delay.
	setPoints(100.0f);
	waves->TrySpawnBoss();
	advance(4.0);
	ASSERT_EQ(waves->currentWave, 2);
	advance(7.9);
	EXPECT_EQ(waves->currentWave, 2) << "scheduled with the boss in play: 8 s";
	advance(0.2);
	EXPECT_EQ(waves->currentWave, 3);
}

TEST_F(Bosses, ABossThatCannotBePlacedChangesNothingAndTheNextKillTriesAgain) {
	// No boss spot manager, and too few spawn points to stand beside.
	const auto registered = waves->zombiesSpawns;
	// Two points are too few for a place beside them; the full list was copied above so that it
	// can be put back.
	waves->zombiesSpawns.resize(2);
	setPoints(150.0f);
	const std::size_t statesBefore = menu->bossStates.size();
	killWorth(1.0f);
	EXPECT_FALSE(waves->bossInDaHause);
	EXPECT_EQ(waves->bossesSpawned, 0);
	EXPECT_FLOAT_EQ(waves->bossWavesDelayMultiplier, 1.0f);
	EXPECT_EQ(menu->bossStates.size(), statesBefore);
	EXPECT_TRUE(log().contains("no place for Boss 1 of 1"));
	// The failed attempt must not leave an arrival pending either.
	advance(0.55);
	EXPECT_TRUE(bossCopies().empty());

	waves->zombiesSpawns = registered;
	// With the points restored, an ordinary kill is enough. A failed attempt that had counted the
	// boss as spawned would have moved the target on to 200, out of reach at 152 points.
	killWorth(1.0f);
	EXPECT_TRUE(waves->bossInDaHause);
	advance(0.55);
	EXPECT_EQ(bossCopies().size(), 1u);
}

TEST_F(Bosses, NoBossComesAfterTheRunEndedOrWhileOneIsOnItsWay) {
	struct Case {
		const char* name;
		bool endBeforeTheKill;
		void (*end)(GameManager&);
	};
	const Case cases[] = {
		{"KillAfterGameOver", true, [](GameManager& f) { f.GameOver(); }},
		{"GameOverDuringTheArrival", false, [](GameManager& f) { f.GameOver(); }},
		{"ResetDuringTheArrival", false,
		 [](GameManager& f) {
			 f.GameOver();
			 f.Reset();
		 }},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		flow->Reset();
		step();
		flow->Go();
		waves->cancelInvoke("SpawnGroup");
		// Far above the target of 100, so only the end of the run can keep the boss away.
		setPoints(500.0f);
		if (c.endBeforeTheKill) {
			c.end(*flow);
			killWorth(1.0f);
			EXPECT_FALSE(waves->bossInDaHause);
		} else {
			// Here the boss is already announced when the run ends, so what must be dropped is its
			// pending arrival.
			killWorth(1.0f);
			ASSERT_TRUE(waves->bossInDaHause);
			c.end(*flow);
		}
		// Longer than the 0.55 s after which the other tests find the copy.
		advance(1.0);
		EXPECT_TRUE(bossCopies().empty());
	}
}

TEST_F(Bosses, NoBossInTheTutorial) {
	flow->isTutorialNow = true;
	// Ten times the first target, which leaves the tutorial flag as the reason for no boss.
	setPoints(1000.0f);
	waves->TrySpawnBoss();
	EXPECT_FALSE(waves->bossInDaHause);
}

// A saved kill record of World1's first boss and whether a new run skips that boss. Stage and
// count must both be high enough: stage 9 with 99 kills and stage 3 with 500 do not skip, stage 9
// with 100 does.
struct SkipCase {
	const char* name;
	bool hasRecord;
	std::int32_t rewardedStage;
	std::int32_t count;
	bool skipped;
};

class SkipRule : public Bosses, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipRule, FullyRewardedBossesAreSkippedAtTheRunStart) {
	const SkipCase& c = GetParam();
	if (c.hasRecord) {
		DataLoader::playerData->killedBosses->push_back({"Boss 1 of 1", c.count, false, c.rewardedStage});
	}
	// The skip is decided at the run start. SetUp() has already started one run without the
	// record, so another start is needed after adding it.
	waves->StartGame();
	EXPECT_EQ(waves->bossesSpawned, c.skipped ? 1 : 0);
	// A skipped boss counts as spawned but leaves no points behind: the second boss needs 200 from
	// zero, not 300.
	EXPECT_EQ(waves->GetNextBossTargetPoints(), c.skipped ? 200 : 100) << "a skipped boss adds nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, SkipRule,
						 ::testing::Values(SkipCase{"NoRecord", false, 0, 0, false},
										   SkipCase{"StageNineWith99Kills", true, 9, 99, false},
										   SkipCase{"StageNineWith100Kills", true, 9, 100, true},
										   SkipCase{"StageTen", true, 10, 100, true},
										   SkipCase{"EarlyStage", true, 3, 500, false}),
						 [](const ::testing::TestParamInfo<SkipCase>& param) { return param.param.name; });

// The daily boss.

class DailyBoss : public WavesTest {
protected:
	void startInWorld2() {
		// The kills and the stored world must be in place before the flow starts, so that it comes
		// up in World2.
		setBossKills(9);
		platform::prefs().setInt(StaticConstants::currentWorld, 2);
		startWorld();
	}
};

TEST_F(DailyBoss, TheBossOfTheStoredWorldStandsAtTheDailyPointAndGroupsComeFromWorldZero) {
	startInWorld2();
	ASSERT_EQ(flow->currentWorldNumber, 2);
	flow->GoDailyBoss();
	ASSERT_EQ(flow->currentGameMode, GameModes::DailyBoss);
	const auto daily = bossCopies();
	// No clock advance is needed here: unlike a story boss, the daily one stands there at once.
	ASSERT_EQ(daily.size(), 1u);
	EXPECT_EQ(daily[0]->myNameIs, "Boss 1 of 2");
	EXPECT_EQ(daily[0]->transform().position(), kDailyBossPoint);
	EXPECT_FALSE(waves->bossInDaHause);

	advance(1.05);
	EXPECT_EQ(waves->currentWave, 1);
	for (ZombieHuman* zombie : zombieCopies()) {
		// zombieCopies() includes the boss, which stands 10 m from the world-0 start and would
		// fail the distance check.
		if (dynamic_cast<BossZombie*>(zombie) != nullptr) {
			continue;
		}
		const platform::Vec3 at = zombie->transform().position();
		// The world-0 points lie 30 m out. A zombie may stand up to 2 m off its point on each
		// axis, about 2.8 m in all, which the tolerance of 3 covers.
		EXPECT_NEAR(glm::distance(at, kWorld0Start), 30.0f, 3.0f) << "from a world-0 point";
	}
}

TEST_F(DailyBoss, AWorldWithoutABossNamedBoss1GivesAnErrorAndNoFight) {
	startInWorld2();
	// Leaves World2 with its "Boss2" template. The lookup goes by the template object's name, not
	// by the display name "Boss 1 of 2".
	waves->bossesByWorld[1].bosses.erase(waves->bossesByWorld[1].bosses.begin());
	flow->GoDailyBoss();
	EXPECT_TRUE(bossCopies().empty());
	EXPECT_TRUE(log().contains("world 2 has no boss template named \"Boss1\""));
	advance(3.0);
	EXPECT_EQ(waves->currentWave, -1) << "no groups either";
}

// The tutorial wave.

TEST_F(WavesTest, TheTutorialWaveComesFromTheFirstWorldZeroPoint) {
	startWorld();
	// Silences the idle waves that the started world set going, so that the one copy counted below
	// is the tutorial's.
	waves->StopIt();
	waves->SpawnTutorialWave(1.5f, 7);
	EXPECT_EQ(waves->currentWave, 0);
	advance(0.5);
	const auto copies = zombieCopies();
	ASSERT_EQ(copies.size(), 1u) << "1.5 power buys one weak zombie";
	EXPECT_NEAR(glm::distance(copies[0]->transform().position(), kWorld0Start), 30.0f, 3.0f);
}

} // namespace
