/*
 * Checks how a soldier picks a target, borrows one from a squad mate, turns its body and fires.
 * The search tests start soldiers without a projectile and either let frames run or set
 * lastFindTime and targetZombie by hand and call FindTargetShoot directly. The firing tests add a
 * bullet template and read reload to see a shot and the zombie's recorded hits to see its damage.
 * Zombies and walls are mostly placed before the soldier, because its first frame already
 * searches.
 */
#include "units_fixture.h"

#include "platform/scene/random.h"

#include <glm/geometric.hpp>

namespace {

using units_test::FakeAbilities;
using units_test::TestZombie;
using units_test::UnitsTest;
using HeroType = SurvivorHuman::HeroType;

// Base for both groups of tests. It adds a way to start a soldier and to read its target as a
// plain pointer, which is null when there is none.
class SoldierTest : public UnitsTest {
protected:
	/// A started soldier that fires nothing: the search and the turning alone.
	SoldierSurvivor& searcher(platform::Vec3 at) {
		SoldierSurvivor& unit = soldier(at);
		unit.gameObject().setActive(true);
		// One frame starts the soldier and runs its first search, so a zombie that this search
		// should find must exist before the call.
		step();
		return unit;
	}
	platform::Transform* targetOf(const SoldierSurvivor& unit) const { return unit.targetZombie.get(); }
};

// The search.

TEST_F(SoldierTest, TheFullSearchTakesTheNearestZombieItCanSee) {
	TestZombie& far = zombie({0, 0, 8});
	TestZombie& near = zombie({4, 0, 0});
	SoldierSurvivor& unit = searcher({0, 0, 0});
	// A last search this long ago is past any search interval, so the next call does the full
	// search even though the first frame has already found a target.
	unit.lastFindTime = -100.0;
	unit.FindTargetShoot();
	EXPECT_EQ(targetOf(unit), &near.transform());
	EXPECT_NE(targetOf(unit), &far.transform());
}

TEST_F(SoldierTest, AWallHidesAZombieFromTheSightRay) {
	wall({2, 0, 0}, {0.5f, 3, 4});
	zombie({4, 0, 0});
	TestZombie& seen = zombie({0, 0, 7});
	SoldierSurvivor& unit = searcher({0, 0, 0});
	unit.lastFindTime = -100.0;
	unit.FindTargetShoot();
	EXPECT_EQ(targetOf(unit), &seen.transform());
}

TEST_F(SoldierTest, ARayTowardAFarZombieThatMeetsANearerOneTakesTheNearerOne) {
	// The far one is found first: its ray meets the front one.
	zombie({0, 0, 6});
	TestZombie& front = zombie({0, 0, 3});
	SoldierSurvivor& unit = searcher({0, 0, 0});
	unit.lastFindTime = -100.0;
	unit.FindTargetShoot();
	EXPECT_EQ(targetOf(unit), &front.transform());
}

TEST_F(SoldierTest, NothingInReachIsTakenAndEachSearchingFrameSearchesAgain) {
	zombie({0, 0, 10.5f});
	SoldierSurvivor& unit = searcher({0, 0, 0});
	step(3);
	EXPECT_EQ(targetOf(unit), nullptr);
	EXPECT_NEAR(unit.lastFindTime, world().time().time(), 1e-6) << "no target: the full search runs every frame";
}

TEST_F(SoldierTest, ASquadMatesTargetWithinReachIsBorrowedEvenBehindAWall) {
	// The wall hides the zombie from the borrower's own search: only borrowing can give it.
	wall({0, 0, 2}, {4, 3, 0.5f});
	TestZombie& shared = zombie({0, 0, 8});
	// The mate stands 3 m from the zombie and on the far side of the wall, while the borrower is 8
	// m from it. The target is also set by hand below, so the test does not hang on the mate's own
	// search.
	SoldierSurvivor& mate = searcher({-3, 0, 8});
	SoldierSurvivor& unit = searcher({0, 0, 0});
	mate.targetZombie = &shared.transform();
	unit.targetZombie = nullptr;
	unit.lastFindTime = world().time().time();
	unit.FindTargetShoot();
	EXPECT_EQ(targetOf(unit), &shared.transform());
}

TEST_F(SoldierTest, OfTheMatesTargetsTheNearestIsBorrowed) {
	// Both hidden from the borrower behind walls; each mate sees its own.
	wall({0, 0, 2}, {12, 3, 0.5f});
	TestZombie& far = zombie({-6, 0, 6});
	TestZombie& near = zombie({4, 0, 5});
	// Both mates start before the borrower, so they already hold their targets when it first
	// searches. From the borrower the zombies are about 8.5 m and 6.4 m away, both in reach, so
	// the choice rests on distance.
	SoldierSurvivor& first = searcher({-6, 0, 9});
	SoldierSurvivor& second = searcher({4, 0, 8});
	SoldierSurvivor& unit = searcher({0, 0, 0});
	ASSERT_EQ(targetOf(first), &far.transform());
	ASSERT_EQ(targetOf(second), &near.transform());
	EXPECT_EQ(targetOf(unit), &near.transform());
}

TEST_F(SoldierTest, ASquadMatesTargetBeyondReachIsNotBorrowed) {
	TestZombie& shared = zombie({0, 0, 12});
	// The zombie is 3 m from the mate but 12 m from the borrower, so it is the borrower's own
	// reach that decides.
	SoldierSurvivor& mate = searcher({0, 0, 9});
	SoldierSurvivor& unit = searcher({0, 0, 0});
	mate.targetZombie = &shared.transform();
	unit.lastFindTime = world().time().time();
	unit.FindTargetShoot();
	EXPECT_EQ(targetOf(unit), nullptr);
}

TEST_F(SoldierTest, WhileItHoldsATargetANearerZombieWaitsForTheNextFullSearch) {
	TestZombie& first = zombie({0, 0, 8});
	SoldierSurvivor& unit = searcher({0, 0, 0});
	// Fixes the interval, which otherwise differs from soldier to soldier. At 1.0 s the next full
	// search is not yet due and at 1.6 s it is. An interval of 1.7 would still hold the old target
	// at the last check.
	unit.refindTargetTime = 1.5f;
	ASSERT_EQ(targetOf(unit), &first.transform());
	const double found = unit.lastFindTime;
	TestZombie& nearer = zombie({0, 0, 3});
	advance(1.0);
	EXPECT_EQ(targetOf(unit), &first.transform()) << "kept: seen and in reach, the last full search is recent";
	EXPECT_EQ(unit.lastFindTime, found);
	advance(0.6);
	EXPECT_EQ(targetOf(unit), &nearer.transform());
}

TEST_F(SoldierTest, SoldiersSpreadTheirSearchIntervals) {
	std::vector<float> intervals;
	for (int i = 0; i < 8; ++i) {
		// The interval is read after the soldier's first frame, when it has been set. All eight
		// must lie between 1.3 and 1.7 and differ by more than 0.05 overall, so the squad does not
		// search in step.
		intervals.push_back(searcher({static_cast<float>(i), 0, -5}).refindTargetTime);
	}
	for (const float interval : intervals) {
		EXPECT_GE(interval, 1.3f);
		EXPECT_LE(interval, 1.7f);
	}
	EXPECT_GT(*std::max_element(intervals.begin(), intervals.end()) -
				  *std::min_element(intervals.begin(), intervals.end()),
			  0.05f);
}

// Turning and firing.

class FiringSoldier : public SoldierTest {
protected:
	/// Started on the next frame; without the hub's tables its shots deal 10.
	SoldierSurvivor& gunner(platform::Vec3 at, HeroType kind = HeroType::AUTOMATIC, float shootDelay = 0.5f) {
		SoldierSurvivor& unit = soldier(at, &bulletTemplate(), kind);
		unit.shootDelay = shootDelay;
		unit.gameObject().setActive(true);
		// Kept for the hook in SetUp, which follows just the latest gunner. Unlike searcher, no
		// frame runs here, so a test can still act before the soldier starts.
		m_gunner = &unit;
		return unit;
	}
	void SetUp() override {
		SoldierTest::SetUp();
		// Runs every frame because the soldier starts after gunner has returned. It replaces a
		// zero damage and leaves any other value alone, and the Ref gives null once the soldier is
		// destroyed.
		world().addPhaseHook(platform::FramePhase::Input, [this] {
			if (SoldierSurvivor* unit = m_gunner.get(); unit != nullptr && unit->heroDamage == 0.0f) {
				unit->heroDamage = 10.0f;
			}
		});
	}

private:
	platform::Ref<SoldierSurvivor> m_gunner;
};

TEST_F(FiringSoldier, ItFiresOnlyOnceItsBodyLooksAtTheTargetWithinTwoDegrees) {
	TestZombie& target = zombie({6, 0, 0}, 1000.0f);
	SoldierSurvivor& unit = gunner({0, 0, 0});
	int frames = 0;
	// A reload above zero is the sign of a shot. The limit of 30 frames ends the loop if none
	// comes.
	while (unit.reload <= 0.0f && frames < 30) {
		step();
		++frames;
	}
	ASSERT_GT(unit.reload, 0.0f) << "it fired";
	EXPECT_GT(frames, 3) << "it turned first";
	EXPECT_NEAR(platform::yawDegrees(unit.body->rotation()), 90.0f, 2.0f);
	advance(1.0);
	EXPECT_FALSE(target.hits.empty());
	EXPECT_FLOAT_EQ(target.hits.front().first, 10.0f);
}

TEST_F(FiringSoldier, EveryShotRollsItsOwnCriticalHit) {
	startHub();
	FakeAbilities& abilities = add<FakeAbilities>("Abilities");
	abilities.criticalChance = 0.5f;
	DataLoader::Instance()->passiveAbilitiesManager = &abilities;
	TestZombie& target = zombie({0, 0, 4}, 100000.0f);
	SoldierSurvivor& unit = gunner({0, 0, 0});
	advance(8.0);
	const float shot = unit.heroDamage;
	ASSERT_GT(shot, 0.0f) << "the hub's damage of the hero kind";
	// At least nine hits are needed for the two checks at the end. With an even chance on each
	// shot, nine hits all alike would come up in about 2 of 512 runs.
	ASSERT_GT(target.hits.size(), 8u);
	int critical = 0;
	for (const auto& [damage, isCritical] : target.hits) {
		EXPECT_FLOAT_EQ(damage, isCritical ? 2.0f * shot : shot);
		critical += isCritical ? 1 : 0;
	}
	EXPECT_GT(critical, 0);
	EXPECT_LT(critical, static_cast<int>(target.hits.size()));
}

TEST_F(FiringSoldier, TheMinerThrowsAFifthOfASecondAndMoreAfterItTurnedInAStoryRunAtOnceInPvp) {
	for (const GameManager::GameModes mode : {GameManager::GameModes::GamePlay, GameManager::GameModes::PVP}) {
		SCOPED_TRACE(static_cast<int>(mode));
		flow->currentGameMode = mode;
		zombie({0, 0, 5}, 1000.0f);
		SoldierSurvivor& unit = gunner({0, 0, 0}, HeroType::MINER);
		// The zombie is straight ahead, so no turning delays the shot. Two frames are far less
		// than a fifth of a second, so a delayed throw is still pending as an AddBullet call,
		// while in PVP nothing is left waiting.
		step(2);
		ASSERT_GT(unit.reload, 0.0f) << "already facing its target: it fired on the first searching frame";
		const bool thrown = unit.isInvoking("AddBullet");
		EXPECT_EQ(thrown, mode == GameManager::GameModes::GamePlay);
		platform::destroy(unit.gameObject());
		step();
	}
}

TEST_F(FiringSoldier, TheBodyTurnsBackTowardTheMoveTargetASecondAfterTheLastTarget) {
	TestZombie& target = zombie({5, 0, 0}, 1000.0f);
	// Short reloads: the last frame that searched and held the target is the last before it goes.
	SoldierSurvivor& unit = gunner({0, 0, 0}, HeroType::AUTOMATIC, 0.1f);
	advance(0.5);
	ASSERT_EQ(unit.targetRotation.get(), &target.transform());
	platform::destroy(target.gameObject());
	// 0.85 s after the target went is short of the one-second wait, and the next 0.3 s bring it to
	// 1.15 s, past it. The short reload matters because the wait counts from the last frame that
	// searched with the target still there.
	advance(0.85);
	EXPECT_NE(unit.targetRotation.get(), unit.targetMove.get()) << "not yet: the call waits at least a second";
	advance(0.3);
	EXPECT_EQ(unit.targetRotation.get(), unit.targetMove.get());
}

} // namespace
