/*
 * Drives a hero through damage, healing, death, running, facing and damage refreshes in a headless
 * world. squadHero builds a hero, activates it and takes one step, after which it is in the flow's
 * survivor list. The tests then write the fields of the flow or the hero and either call
 * TakeDamage or PhysicsStep directly, for a result within the call, or let time pass with step and
 * advance. TakeDamage returns the health left and takes a negative amount as healing, so both
 * directions go through the same mode gates.
 */
#include "units_fixture.h"

#include "battle/units/figure_pose.h"
#include "platform/animation/animator.h"
#include "platform/input/input_system.h"
#include "platform/render/effect_components.h"

#include <glm/geometric.hpp>

namespace {

using GameModes = GameManager::GameModes;
using units_test::UnitsTest;

class HeroTest : public UnitsTest {
protected:
	/// A started hero of the squad.
	SurvivorHuman& squadHero(platform::Vec3 at = {0, 0, 0}) {
		// hero() hands back an inactive object, so FigurePose is already in place when activation
		// wakes the components; the step after it lets the hero start.
		SurvivorHuman& unit = hero(at);
		unit.body->gameObject().addComponent<FigurePose>();
		unit.gameObject().setActive(true);
		step();
		return unit;
	}
	bool listed(const SurvivorHuman& unit) const {
		for (const auto& entry : flow->survivors) {
			// Compared by address: the question is whether this very hero is listed, not one like
			// it.
			if (entry.get() == &unit) {
				return true;
			}
		}
		return false;
	}
};

// Mode gates.

struct GateCase {
	const char* name;
	GameModes mode;
	bool finishLine;
	bool tutorial;
	float health;
	float left;
};

class HeroGates : public HeroTest, public testing::WithParamInterface<GateCase> {};

TEST_P(HeroGates, DamageReachesAHeroOnlyWhereTheModeAllowsIt) {
	const GateCase& c = GetParam();
	SurvivorHuman& unit = squadHero();
	// The flow is changed after the hero's first step, so the case's values meet nothing but the
	// TakeDamage call below.
	flow->currentGameMode = c.mode;
	flow->GoToFinishLine = c.finishLine;
	flow->isTutorialNow = c.tutorial;
	// The tutorial gate looks at the health before the hit: 60 is above half, so a hit of 30 lands
	// and leaves 30, while 50 is not above half and stays 50.
	unit.countHealth = c.health;
	EXPECT_FLOAT_EQ(unit.TakeDamage(30, false), c.left);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeroGates,
						 testing::Values(GateCase{"StoryRun", GameModes::GamePlay, false, false, 100, 70},
										 GateCase{"IdleWorldIsSafe", GameModes::Idle, false, false, 100, 100},
										 GateCase{"CarMode", GameModes::Arena, false, false, 100, 70},
										 GateCase{"CarLastLegIsSafe", GameModes::Arena, true, false, 100, 100},
										 GateCase{"TutorialAboveHalf", GameModes::GamePlay, false, true, 60, 30},
										 GateCase{"TutorialAtHalfIsSafe", GameModes::GamePlay, false, true, 50, 50},
										 GateCase{"FinishLineOutsideTheCarMode", GameModes::GamePlay, true, false, 100,
												  70}),
						 [](const testing::TestParamInfo<GateCase>& param) { return param.param.name; });

TEST_F(HeroTest, InTheTutorialAHeroAtHalfHealthIsNotHealedEither) {
	SurvivorHuman& unit = squadHero();
	flow->isTutorialNow = true;
	unit.countHealth = 60;
	unit.TakeDamage(30, false);
	// The first hit took 60 to 30, under half, so the gate now refuses the heal as well as the
	// next hit, and both return 30.
	EXPECT_FLOAT_EQ(unit.TakeDamage(-10, false), 30);
	EXPECT_FLOAT_EQ(unit.TakeDamage(10, false), 30);
}

// Death and healing.

TEST_F(HeroTest, AKillingHitDelistsTheHeroAndLeavesItsBodyLyingForTwoSeconds) {
	SurvivorHuman& unit = squadHero({3, 0, 4});
	ASSERT_TRUE(listed(unit));
	// Refs turn false once their object is destroyed, so they can be asked after the hero is gone;
	// `unit` itself must not be touched after the next step.
	platform::Ref<platform::GameObject> model(&unit.body->gameObject());
	platform::Ref<platform::GameObject> heroObject(&unit.gameObject());
	EXPECT_LE(unit.TakeDamage(150, false), 0.0f);
	// The hero leaves the list within the TakeDamage call, a step before its object goes.
	EXPECT_TRUE(flow->survivors.empty());
	step();
	EXPECT_FALSE(heroObject) << "the hero goes at the end of the frame";
	ASSERT_TRUE(model);
	// The model has been taken off the hero, otherwise it would go with its parent; it keeps its
	// world place, x = 3.
	EXPECT_EQ(model->transform().parent(), nullptr);
	EXPECT_NEAR(model->transform().position().x, 3.0f, 1e-4f);
	step();
	EXPECT_TRUE(model->getComponent<platform::FigureRenderer>()->fallen);
	// With the two steps above this is still short of two seconds; the 0.3 s that follow bring it
	// past them.
	advance(1.75);
	EXPECT_TRUE(model);
	advance(0.3);
	EXPECT_FALSE(model);
}

TEST_F(HeroTest, AHitOnADeadHeroChangesNothing) {
	SurvivorHuman& unit = squadHero();
	// Health is written directly, without a killing hit, so the hero is still listed; it must stay
	// so, as a hit on zero health returns before the work of dying.
	unit.countHealth = 0;
	EXPECT_FLOAT_EQ(unit.TakeDamage(10, false), 0);
	EXPECT_FLOAT_EQ(unit.TakeDamage(-10, false), 0);
	EXPECT_TRUE(listed(unit));
}

class GlowingHero : public HeroTest {
protected:
	void SetUp() override {
		HeroTest::SetUp();
		platform::GameObject& glow = world().createTemplate("Glow");
		glow.addComponent<platform::ParticleEffect>("coin_sparkle");
		// Set before squadHero, because the hero makes its glow from this template when it starts.
		flow->healingFxTemplate = &glow;
		unit = &squadHero();
	}
	bool glowing() const { return unit->healingFx && unit->healingFx->isPlaying(); }
	SurvivorHuman* unit = nullptr;
};

TEST_F(GlowingHero, AHealGlowsUntilASecondAfterTheLastHeal) {
	ASSERT_TRUE(unit->healingFx) << "made from the flow's template when the hero started";
	unit->countHealth = 50;
	unit->TakeDamage(-1, false);
	EXPECT_TRUE(glowing());
	// The second heal comes 0.7 s after the first. Another 0.7 s makes 1.4 s since the first but
	// only 0.7 s since the last, so the glow holds; 0.4 s more makes 1.1 s and ends it.
	advance(0.7);
	unit->TakeDamage(-1, false);
	advance(0.7);
	EXPECT_TRUE(glowing());
	advance(0.4);
	EXPECT_FALSE(glowing());
}

TEST_F(GlowingHero, HealingToTheMaximumStopsTheGlowAtOnce) {
	// No step lies between this heal and the checks, so both the cap at maxCountHealth and the
	// stop happen inside the call.
	unit->TakeDamage(-1, false);
	EXPECT_FLOAT_EQ(unit->countHealth, unit->maxCountHealth);
	EXPECT_FALSE(glowing());
}

// Running.

struct RunCase {
	const char* name;
	float distance;
	float arena;
	float booster;
	float speed;
};

class HeroRun : public HeroTest, public testing::WithParamInterface<RunCase> {
protected:
	void TearDown() override {
		// The multipliers are static and would carry over into later tests.
		SurvivorHuman::moveForceArenaMultiplier = 1.0f;
		SurvivorHuman::moveForceAbilityMultiplier = 1.0f;
		HeroTest::TearDown();
	}
};

TEST_P(HeroRun, SpeedIsTheShortenedOffsetTimesTheFactors) {
	const RunCase& c = GetParam();
	SurvivorHuman::moveForceArenaMultiplier = c.arena;
	SurvivorHuman::moveForceAbilityMultiplier = c.booster;
	SurvivorHuman& unit = squadHero();
	cameraTarget->transform().setPosition({c.distance, 0, 0});
	// Called by hand so that the squad point takes the camera target's new place before the single
	// PhysicsStep measures its offset.
	squadTarget->update();
	unit.PhysicsStep();
	EXPECT_NEAR(glm::length(unit.rigid->velocity()), c.speed, 1e-3f);
	EXPECT_GT(unit.rigid->velocity().x, 0.0f);
}

// The offset's length is cut to at most 1 and multiplied by 5.15 and both factors: 5 away gives 1
// x 5.15, half a unit gives 0.5 x 5.15 = 2.575, the booster 5.15 x 1.5 = 7.725, and cans 5.15 x
// 0.88 = 4.532.
INSTANTIATE_TEST_SUITE_P(Cases, HeroRun,
						 testing::Values(RunCase{"Far", 5, 1, 1, 5.15f},
										 RunCase{"InsideTheLastUnit", 0.5f, 1, 1, 2.575f},
										 RunCase{"Booster", 5, 1, 1.5f, 7.725f},
										 RunCase{"CarryingCans", 5, 0.88f, 1, 4.532f}),
						 [](const testing::TestParamInfo<RunCase>& param) { return param.param.name; });

TEST_F(HeroTest, AHeroRunsToTheRestingSquadPointAndStopsThere) {
	SurvivorHuman& unit = squadHero();
	cameraTarget->transform().setPosition({6, 0, 0});
	// Six units at 5.15 a second take about 1.2 s, which leaves time to come to rest.
	advance(3.0);
	EXPECT_LT(glm::distance(unit.transform().position(), platform::Vec3(6, 0, 0)), 1.0f);
	EXPECT_FALSE(unit.isMoving);
	EXPECT_EQ(unit.rigid->velocity(), platform::Vec3(0.0f));
}

TEST_F(HeroTest, TheStandStillCounterNeedsThreeStepsEachWay) {
	SurvivorHuman& unit = squadHero();
	// Without a move target the hero does not run by itself, so the only movement is what the test
	// gives it. previousPosition is set to the present place to make the first step count as
	// still.
	unit.targetMove = nullptr;
	unit.framesStay = 0;
	unit.isMoving = true;
	unit.previousPosition = unit.transform().position();
	unit.PhysicsStep();
	unit.PhysicsStep();
	EXPECT_TRUE(unit.isMoving) << "two still steps are not enough";
	unit.PhysicsStep();
	EXPECT_FALSE(unit.isMoving);
	const platform::Vec3 start = unit.transform().position();
	for (int i = 1; i <= 3; ++i) {
		// A full-speed step (5.15 x 0.02 = 0.103) counts as moving.
		unit.transform().setPosition(start + platform::Vec3(0.103f * static_cast<float>(i), 0, 0));
		unit.PhysicsStep();
		EXPECT_EQ(unit.isMoving, i == 3) << "after " << i << " moving steps";
	}
}

TEST_F(HeroTest, AStandingHeroFacesAwayFromTheSquadPointUntilTheJoystickMoves) {
	cameraTarget->transform().setPosition({0, 0, 0});
	SurvivorHuman& unit = squadHero({0, 0, -0.5f});
	advance(1.0);
	ASSERT_FALSE(unit.isMoving);
	// Yaw of 180 and -180 is the same heading, hence the absolute value.
	EXPECT_NEAR(std::abs(platform::yawDegrees(unit.body->rotation())), 180.0f, 2.0f)
		<< "the squad point is ahead, at +z";
	// The stick pushed along +x corresponds to a yaw of 90.
	world().system<platform::InputSystem>().input().setJoystickAxes({1, 0});
	advance(0.3);
	EXPECT_NEAR(platform::yawDegrees(unit.body->rotation()), 90.0f, 5.0f);
}

// Damage refreshes.

TEST_F(HeroTest, TheHubsDamageRefreshKeepsTheTutorialFactor) {
	SurvivorHuman& unit = squadHero();
	flow->isTutorialNow = true;
	unit.setHeroDamage(12);
	// The tutorial factor is 2.5: 12 x 2.5 = 30. The second call gives 12 again, so the value is
	// worked out from the argument and does not build up on the old one.
	EXPECT_FLOAT_EQ(unit.heroDamage, 30);
	flow->isTutorialNow = false;
	unit.setHeroDamage(12);
	EXPECT_FLOAT_EQ(unit.heroDamage, 12);
}

TEST_F(HeroTest, AHeroWakesWithTheHeroesStateMachineAndListsItselfWhenItStarts) {
	SurvivorHuman& unit = hero({0, 0, 0});
	unit.gameObject().setActive(true);
	// Activation alone has given the hero its animator; listing waits for the start in the first
	// step, so the two checks around step() tell the phases apart.
	ASSERT_TRUE(unit.animator);
	EXPECT_TRUE(unit.animator->hasParameter("WeaponType_int"));
	EXPECT_FALSE(listed(unit));
	step();
	EXPECT_TRUE(listed(unit));
	EXPECT_EQ(unit.targetMove.get(), &squadTarget->transform());
	EXPECT_TRUE(unit.shootExists);
}

} // namespace
