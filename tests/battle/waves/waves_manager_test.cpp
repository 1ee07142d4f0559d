/*
 * Checks how zombies are chosen and when and where their groups appear, from the weighted draw up
 * to whole story and idle waves. A group is drawn by weight, one of its variants is drawn next,
 * and a choice that the mode or the remaining power forbids removes the group and draws again.
 * Tests that depend on chance seed the shared generator and repeat its draws on a replica with the
 * same seed, so the number, order and ranges of the draws are part of what they fix. The timing
 * tests advance the clock to just past a due moment and read currentWave.
 */
#include "waves_fixture.h"

#include "battle/waves/weighted_index.h"
#include "platform/scene/random.h"

#include <cmath>

namespace {

using waves_test::GameModes;
using waves_test::WavesTest;
using KindFilter = WavesManager::KindFilter;

// Weighted choice and kind choice.

TEST(WeightedIndex, TakesTheFirstEntryWhoseRunningTotalExceedsTheDraw) {
	// With weights 1, 0, 3 the running totals are 1, 1, 4: draw 0 takes entry 0, while draws 1 to
	// 3 pass over the zero weight and take entry 2. A negative weight counts as zero, so -4, 2
	// gives entry 1 for both draws. With no weight at all the answer is index 0, even for an empty
	// list, so a caller has to check for emptiness itself.
	struct Case {
		std::vector<std::int32_t> weights;
		std::int64_t r;
		std::int32_t expected;
	};
	const Case cases[] = {
		{{1, 0, 3}, 0, 0}, {{1, 0, 3}, 1, 2}, {{1, 0, 3}, 3, 2}, {{0, 5}, 0, 1},  {{2, 2}, 1, 0},
		{{2, 2}, 2, 1},	   {{0, 0, 0}, 0, 0}, {{}, 0, 0},		 {{-4, 2}, 0, 1}, {{-4, 2}, 1, 1},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(weightedIndex(c.weights, c.r), c.expected) << "draw " << c.r;
	}
}

class RankChoice : public WavesTest {
protected:
	WavesManager::ZombieRank rankOf(std::vector<WavesManager::ZombieVariants> groups) {
		WavesManager::ZombieRank rank;
		// The size must be read before the groups are moved away in the next line.
		rank.chances.assign(groups.size(), 1);
		rank.zombies = std::move(groups);
		return rank;
	}
};

TEST_F(RankChoice, TheModeDecidesWhichGroupsMayAppear) {
	struct Case {
		const char* name;
		KindFilter filter;
		std::int32_t minWave;
		bool readyInIdle;
		bool allowed;
	};
	// Filter values stand in the order mode, story waves running, current wave, arena limit, PVP
	// limit. Several rows carry a tempting value for another mode: in ArenaBeyondLimit wave 9
	// would satisfy the minimum of 7, but the arena limit of 6 refuses the group.
	const Case cases[] = {
		{"IdleReady", {GameModes::Idle, false, -1, 0, 0}, 50, true, true},
		{"IdleNotReady", {GameModes::Idle, false, -1, 0, 0}, 0, false, false},
		{"StoryAtItsWave", {GameModes::GamePlay, true, 5, 0, 0}, 5, false, true},
		{"StoryBeforeItsWave", {GameModes::GamePlay, true, 4, 0, 0}, 5, true, false},
		{"StoryWavesNotRunning", {GameModes::GamePlay, false, 0, 0, 0}, 5, true, true},
		{"ArenaWithinLimit", {GameModes::Arena, false, -1, 7, 0}, 7, false, true},
		{"ArenaBeyondLimit", {GameModes::Arena, false, 9, 6, 0}, 7, true, false},
		{"PvpWithinLimit", {GameModes::PVP, false, -1, 0, 3}, 3, false, true},
		{"PvpBeyondLimit", {GameModes::PVP, false, 9, 9, 2}, 3, true, false},
		{"DailyBossAlways", {GameModes::DailyBoss, false, -1, 0, 0}, 99, false, true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Built afresh for each case because GetZombie() removes refused groups from the rank it
		// is called on. The 10 power below far exceeds the weak kind's 1, so strength plays no
		// part.
		auto rank = rankOf({{{weak}, c.minWave, c.readyInIdle}});
		EXPECT_EQ(rank.GetZombie(10.0f, c.filter), c.allowed ? weak : nullptr);
		EXPECT_EQ(rank.zombies.empty(), !c.allowed) << "a refused group leaves the copy";
	}
}

TEST_F(RankChoice, AGroupGoesWhenTheOneTemplateDrawnIsTooStrongEvenIfAnotherWouldFit) {
	// One group of a strong (5) and a weak (1) kind, 2 power to spend: the draw of the variant decides.
	const KindFilter story{GameModes::GamePlay, true, 10, 0, 0};
	bool sawStrong = false;
	bool sawWeak = false;
	// Tries seeds until both outcomes have been seen; the check after the loop fails if 20 seeds
	// show only one of them.
	for (std::uint64_t seed = 1; seed <= 20 && !(sawStrong && sawWeak); ++seed) {
		platform::Random replica(seed);
		// Stands for the draw of the group. With a single weight of 1 the result can only be 0,
		// but the draw still uses up a number, and without it the variant draw below would be out
		// of step.
		replica.range(0, 1);
		const bool drawsStrong = replica.range(0, 2) == 0;
		platform::random().seed(seed);
		auto rank = rankOf({{{strong, weak}, 0, true}});
		const WavesManager::ZombieRank shared = rank;
		ZombieHuman* chosen = rank.GetZombie(2.0f, story);
		if (drawsStrong) {
			sawStrong = true;
			EXPECT_EQ(chosen, nullptr) << "seed " << seed;
			EXPECT_TRUE(rank.zombies.empty());
			// The weight must go together with its group, or the remaining weights would belong to
			// the wrong groups.
			EXPECT_TRUE(rank.chances.empty());
		} else {
			sawWeak = true;
			EXPECT_EQ(chosen, weak) << "seed " << seed;
		}
		EXPECT_EQ(shared.zombies.size(), 1u) << "the shared rank keeps its groups";
	}
	EXPECT_TRUE(sawStrong && sawWeak);
}

TEST_F(RankChoice, GroupsAreDrawnByWeightAndRefusedOnesAreDrawnNoMore) {
	// Weights 1 : 3 over a refused group (too strong) and an allowed one: whatever the sequence, the
	// answer is the allowed kind, and the draws follow the source: the first draw over the sum 4, the
	// second (after the refusal) over the remaining weight.
	const KindFilter story{GameModes::GamePlay, true, 10, 0, 0};
	for (std::uint64_t seed = 1; seed <= 8; ++seed) {
		platform::Random replica(seed);
		// Replaying the first draw is enough: 0 falls on the strong group, 1 to 3 on the weak one.
		// A strong group drawn first is removed, leaving one group; a weak one drawn first ends
		// the choice with both still there.
		const std::int32_t first = weightedIndex({1, 3}, replica.range(0, 4));
		platform::random().seed(seed);
		auto rank = rankOf({{{strong}, 0, true}, {{weak}, 0, true}});
		rank.chances = {1, 3};
		EXPECT_EQ(rank.GetZombie(2.0f, story), weak);
		EXPECT_EQ(rank.zombies.size(), first == 0 ? 1u : 2u)
			<< "seed " << seed << ": the strong group went only if drawn";
	}
}

TEST_F(RankChoice, AnEmptyRankOrWeightsOfTheWrongLengthGiveNoKindAndNoCrash) {
	const KindFilter idle{};
	WavesManager::ZombieRank empty;
	EXPECT_EQ(empty.GetZombie(100.0f, idle), nullptr);
	auto shortWeights = rankOf({{{weak}, 0, true}, {{weak}, 0, true}});
	// One zero weight for two groups. Both hold the weak kind, so the answer does not depend on
	// which of them is taken.
	shortWeights.chances = {0};
	EXPECT_EQ(shortWeights.GetZombie(100.0f, idle), weak);
	// A group without variants must end in no kind, not in a draw from an empty list.
	auto noVariants = rankOf({{{}, 0, true}});
	EXPECT_EQ(noVariants.GetZombie(100.0f, idle), nullptr);
}

// Story groups.

class StoryGroups : public WavesTest {
protected:
	/// The waves without the flow, one story point registered (too few to spawn from, so that each group
	/// draws only its budget factor).
	void setUpAlone() {
		addWaves();
		platform::GameObject& point = world().createObject("Point");
		point.addComponent<ZombiesSpawn>();
		// The spawn point is expected in the manager's list only after this step.
		step();
		ASSERT_EQ(waves->zombiesSpawns.size(), 1u);
	}
};

TEST_F(StoryGroups, EachGroupHasTheGrowingPowerTimesAUniformFactorAndComesAtTheLevelsDelay) {
	setUpAlone();
	const std::int32_t level = DataLoader::Instance()->GetCurrentPlayerLevel();
	waves->firstWavePowerByLevel[static_cast<std::size_t>(level)] = 4.0f;
	waves->startFromWaveNumberByWorld[0].startFromWaveNumberByLevel[static_cast<std::size_t>(level)] = 3;
	waves->spawnDelayByLevel[static_cast<std::size_t>(level)] = 2.5f;
	waves->scale1 = 1.1f;
	waves->scale2 = 0.5f;
	constexpr std::uint64_t kGroupSeed = 99;
	// Seeded after the whole setup and right before the start, so that no earlier draw can put the
	// replica out of step.
	platform::random().seed(kGroupSeed);
	platform::Random replica(kGroupSeed);

	waves->StartGame();
	EXPECT_TRUE(WavesManager::inGameWavesActive);
	// One below the configured start wave of 3, because each group raises the number before using
	// it.
	EXPECT_EQ(waves->currentWave, 2);
	EXPECT_FLOAT_EQ(waves->maxCurrentWavePower, 4.0f);
	advance(0.95);
	EXPECT_EQ(waves->currentWave, 2) << "the first group comes 1 s after the start";
	for (int group = 0; group < 6; ++group) {
		// Keeps each look about 0.05 s behind the group: 1.05 s, 3.55 s, 6.05 s and so on.
		advance(group == 0 ? 0.1 : 2.5);
		const int w = 3 + group;
		ASSERT_EQ(waves->currentWave, w);
		// For wave 3 this is 4 x 1.331 + 1.5 = 6.824, which the random factor then raises to
		// somewhere between 6.824 and 13.648. The replica is drawn once per group; a second draw
		// inside a group would break the next comparison.
		const float power = 4.0f * std::pow(1.1f, static_cast<float>(w)) + 0.5f * static_cast<float>(w);
		EXPECT_FLOAT_EQ(waves->maxCurrentWavePower, power * replica.range(1.0f, 2.0f)) << "wave " << w;
	}
}

TEST_F(StoryGroups, AStartWaveOfOneMakesTheFirstGroupWaveOne) {
	setUpAlone();
	waves->StartGame();
	advance(1.05);
	EXPECT_EQ(waves->currentWave, 1);
	// Wave 1 is worth 4 before the random factor, the fixture's 3 and one more, so the quotient is
	// the factor itself.
	const float factor = waves->maxCurrentWavePower / (3.0f + 1.0f);
	EXPECT_GE(factor, 1.0f);
	EXPECT_LE(factor, 2.0f);
}

TEST_F(StoryGroups, StartingTwiceRunsOneChainOfGroups) {
	setUpAlone();
	waves->StartGame();
	waves->StartGame();
	// Groups come at 1, 5, 9 and 13 s, the last one just before this moment.
	advance(1.05 + 4.0 * 3);
	EXPECT_EQ(waves->currentWave, 4) << "four groups, not eight";
}

TEST_F(StoryGroups, AWorldBeyondTheStartWavesGetsNoGroupsButCountsAsRunning) {
	setUpAlone();
	// With the list empty, even the first world lies beyond it.
	waves->startFromWaveNumberByWorld.resize(0);
	waves->StartGame();
	advance(10.0);
	EXPECT_TRUE(WavesManager::inGameWavesActive);
	EXPECT_EQ(waves->currentWave, -1);
}

TEST_F(StoryGroups, GroupsComeFromTheNearestFittingPointBeyondTwentyOrOneOfTheTwoAfterIt) {
	startWorld();
	flow->Go();
	// The points at 25, 30 and 35 m. The one at 10 m is too near, and the one at 50 m would be the
	// fourth choice.
	const std::vector<platform::Vec3> candidates(std::begin(kStoryPoints) + 1, std::begin(kStoryPoints) + 4);
	for (int group = 0; group < 12; ++group) {
		advance(group == 0 ? 1.05 : 4.0);
		// The group's first zombie stands within [-1, 2] of its point on each axis.
		const auto copies = zombieCopies();
		ASSERT_FALSE(copies.empty());
		const platform::Vec3 at = copies.back()->transform().position();
		const bool nearCandidate = std::any_of(candidates.begin(), candidates.end(), [&](const platform::Vec3& p) {
			return at.x >= p.x - 1.0f && at.x <= p.x + 2.0f && at.z >= p.z - 1.0f && at.z <= p.z + 2.0f;
		});
		EXPECT_TRUE(nearCandidate) << "group " << group << " at " << at.x << ", " << at.z;
		// Clears the field so that the next look does not take a zombie of this group for one of
		// the next.
		flow->KillAll();
	}
}

// Idle waves.

TEST_F(WavesTest, IdleWavesComeFromTheStartPointsIdlePointsAndStopWithTheWorld) {
	startWorld();
	// Accepts the same scatter around a point as the story test, for the two idle points 12 m from
	// the given start. The areas of World1 and World2 do not overlap, so a wave still coming from
	// the old world would be caught.
	const auto nearIdlePointOf = [](platform::Vec3 start, platform::Vec3 at) {
		for (const platform::Vec3& offset : {platform::Vec3(12, 0, 0), platform::Vec3(0, 0, 12)}) {
			const platform::Vec3 p = start + offset;
			if (at.x >= p.x - 1.0f && at.x <= p.x + 2.0f && at.z >= p.z - 1.0f && at.z <= p.z + 2.0f) {
				return true;
			}
		}
		return false;
	};
	// Covers waves at about 1, 6 and 11 s, each bringing at least one zombie.
	advance(1.05 + 5.0 * 2);
	auto copies = zombieCopies();
	ASSERT_GE(copies.size(), 3u) << "one idle wave at once and then every 5 s";
	for (ZombieHuman* zombie : copies) {
		EXPECT_TRUE(nearIdlePointOf(kStart, zombie->transform().position()));
		EXPECT_TRUE(zombie->isActive);
	}

	// The kills are set before the move to World2, which is expected to succeed, shown by the
	// result 0.
	setBossKills(9);
	ASSERT_EQ(flow->ChangeWorld(+1), 0);
	settle();
	EXPECT_EQ(flow->currentWorldNumber, 2);
	advance(1.05 + 5.0 * 2);
	copies = zombieCopies();
	ASSERT_FALSE(copies.empty());
	for (ZombieHuman* zombie : copies) {
		EXPECT_TRUE(nearIdlePointOf(kWorld2Start, zombie->transform().position()))
			<< "no idle wave of the old world after the change";
	}
}

TEST_F(WavesTest, IdleWavesStopWhenTheStartPointIsGone) {
	startWorld();
	advance(1.05);
	const std::size_t before = zombieCopies().size();
	ASSERT_EQ(before, 1u);
	platform::destroy(flow->startPoint->gameObject());
	// More than two idle periods of 5 s, so a chain still running would have added zombies.
	advance(12.0);
	EXPECT_EQ(zombieCopies().size(), before);
	// The chain must have ended, not merely fire without effect.
	EXPECT_FALSE(waves->isInvoking("SpawnStaticWave"));
}

TEST_F(WavesTest, AStoryRunCancelsTheIdleWaves) {
	startWorld();
	// The run start swaps one chain for the other: idle waves off, story groups on.
	flow->Go();
	EXPECT_FALSE(waves->isInvoking("SpawnStaticWave"));
	EXPECT_TRUE(waves->isInvoking("SpawnGroup"));
}

} // namespace
