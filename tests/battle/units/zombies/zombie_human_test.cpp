/*
 * Follows a zombie through its life: waking, choosing and chasing a survivor, swinging, dying and
 * paying out, and the arc it flies when it jumps. Most tests place survivors and a zombie, take a
 * few steps and read the zombie's public state. Where one test runs several cases, it destroys its
 * objects and takes a step after each, because destroyed objects go at the end of the frame. Death
 * is split in two: the credit and the delisting happen inside TakeDamage, while the object itself
 * goes with the step that follows.
 */
#include "zombies_fixture.h"

#include "battle/units/zombies/zombie_arc.h"
#include "core/data/data_loader.h"
#include "core/data/time_manager.h"
#include "platform/animation/animator.h"
#include "platform/render/render_components.h"
#include "platform/storage/files.h"

#include <filesystem>

namespace {

using zombies_test::ZombiesTest;
using GameModes = GameManager::GameModes;

// Waking.

TEST_F(ZombiesTest, ASleepingZombieWakesOnceTheCameraTargetIsNearerThanThirty) {
	struct Case {
		float cameraDistance;
		bool cameraEnabled;
		bool wakes;
	};
	// The two sleeping cases have different causes: 30.1 is too far, while at 10 the camera target
	// is near but switched off, which also keeps the zombie asleep.
	const Case cases[] = {{29.9f, true, true}, {30.1f, true, false}, {10.0f, false, false}};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.cameraDistance << (c.cameraEnabled ? "" : " (camera target off)"));
		cameraTarget->transform().setPosition({c.cameraDistance, 0, 0});
		cameraTarget->setEnabled(c.cameraEnabled);
		ZombieHuman& zombie = walker({0, 0, 0}, false);
		step(3);
		EXPECT_EQ(zombie.isActive, c.wakes);
		// Removed before the next case, so that each one has a single zombie.
		platform::destroy(zombie.gameObject());
		step();
	}
}

TEST_F(ZombiesTest, ASleepingZombieNeitherRunsNorStrikes) {
	cameraTarget->transform().setPosition({60, 0, 0});
	// Two away is well inside the swing's reach, so an awake zombie would strike here; only its
	// sleep spares the survivor.
	SurvivorHuman& survivor = standingHero({2, 0, 0});
	ZombieHuman& zombie = walker({0, 0, 0}, false);
	advance(2.0);
	EXPECT_FALSE(zombie.isActive);
	EXPECT_FLOAT_EQ(survivor.countHealth, 100.0f);
	EXPECT_NEAR(zombie.transform().position().x, 0.0f, 1e-3f);
	EXPECT_FALSE(zombie.animator->enabled()) << "a sleeping zombie's animator rests";
}

// The chase.

TEST_F(ZombiesTest, AZombieRunsUpAtFiveTimesItsSpeedWhenItsTargetIsBeyondThirty) {
	struct Case {
		GameModes mode;
		float distance;
		float speed;
	};
	// The agent's speed is 3; under the menu zombies are slower by 1.5.
	const Case cases[] = {
		{GameModes::GamePlay, 31.0f, 15.0f},
		{GameModes::GamePlay, 30.0f, 3.0f},
		{GameModes::Idle, 31.0f, 10.0f},
		{GameModes::Idle, 20.0f, 2.0f},
	};
	// In play 3 x 5 = 15 beyond thirty. Under the menu the base is 3 / 1.5 = 2, and five times
	// that is 10. Exactly 30 does not count as beyond.
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " at " << c.distance);
		flow->currentGameMode = c.mode;
		SurvivorHuman& survivor = standingHero({c.distance, 0, 0});
		ZombieHuman& zombie = walker({0, 0, 0});
		step(2);
		EXPECT_EQ(zombie.target(), &survivor);
		EXPECT_NEAR(zombie.navAgent->speed(), c.speed, 1e-4f);
		platform::destroy(zombie.gameObject());
		// The survivor goes too, or the next round's zombie could choose it instead of its own.
		platform::destroy(survivor.gameObject());
		step();
	}
}

TEST_F(ZombiesTest, ZombiesChaseTheNearestSurvivorAndLookAgainEveryOneAndAHalfSeconds) {
	// The farther survivor is made first, so the result shows that distance decides and not the
	// order of the list.
	SurvivorHuman& far = standingHero({8, 0, 0});
	SurvivorHuman& near = standingHero({5, 0, 0});
	ZombieHuman& zombie = walker({0, 0, 0}, true, 0.0f);
	step(2);
	EXPECT_EQ(zombie.target(), &near);

	// A nearer survivor counts only at the next search.
	SurvivorHuman& nearer = standingHero({0, 0, 4});
	// Three steps are far less than the 1.5 s between searches; the 1.6 s below are certain to
	// contain one.
	step(3);
	EXPECT_EQ(zombie.target(), &near);
	advance(1.6);
	EXPECT_EQ(zombie.target(), &nearer);

	// A dead target is replaced at once.
	platform::destroy(nearer.gameObject());
	// Two steps are too short for the regular search, so the loss of the target itself must have
	// set off a new one.
	step(2);
	EXPECT_EQ(zombie.target(), &near);
	EXPECT_NE(zombie.target(), &far);
}

TEST_F(ZombiesTest, OnEqualDistanceTheSurvivorListedFirstStays) {
	SurvivorHuman& first = standingHero({5, 0, 0});
	// Both are 5 away. A later survivor has to be strictly nearer to take over, so the tie leaves
	// the first in place.
	standingHero({-5, 0, 0});
	ZombieHuman& zombie = walker({0, 0, 0}, true, 0.0f);
	step(2);
	EXPECT_EQ(zombie.target(), &first);
}

TEST_F(ZombiesTest, AZombieRunsToItsTargetOnTheMesh) {
	SurvivorHuman& survivor = standingHero({12, 0, 0});
	ZombieHuman& zombie = walker({0, 0, 0});
	// At a speed of 3 the zombie covers at most 6 of the 12 in this time; the limit of 8 leaves it
	// room to get going.
	advance(2.0);
	const float distance = glm::length(zombie.transform().position() - survivor.transform().position());
	EXPECT_LT(distance, 8.0f);
	EXPECT_TRUE(zombie.animator->getBool("Run"));
}

// The swing.

TEST_F(ZombiesTest, ASwingStartsWithinTheXScalePlusThree) {
	struct Case {
		float scale;
		float distance;
		bool swings;
	};
	// The limits are 1 + 3 = 4 and 1.3 + 3 = 4.3. The distance must be strictly below: 3.99 swings
	// and 4.0 does not.
	const Case cases[] = {{1.0f, 3.99f, true}, {1.0f, 4.0f, false}, {1.3f, 4.29f, true}, {1.3f, 4.31f, false}};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.distance);
		SurvivorHuman& survivor = standingHero({c.distance, 0, 0});
		ZombieHuman& zombie = walker({0, 0, 0}, true, 0.0f);
		// Scaled after it was made but before the first step, so the reach has to come from the
		// transform as it is when the swing is considered.
		zombie.transform().setLocalScale(platform::Vec3(c.scale));
		step(2);
		// canDamage turns false when a swing starts and true when the zombie may swing again.
		EXPECT_EQ(!zombie.canDamage, c.swings);
		platform::destroy(zombie.gameObject());
		platform::destroy(survivor.gameObject());
		step();
	}
}

class StrikeTimeline : public ZombiesTest {
protected:
	/// A standing zombie beside a standing survivor; returns when the first swing starts.
	void SetUp() override {
		ZombiesTest::SetUp();
		survivor = &standingHero({2, 0, 0});
		zombie = &walker({0, 0, 0}, true, 0.0f);
		// Stepping until canDamage drops puts swingStart at the step in which the swing began, and
		// the times in the tests are counted from there.
		while (zombie->canDamage) {
			step();
		}
		swingStart = platform::gameTime().time();
	}
	// The time is counted from the swing and not from the last call, so calls do not add up. One
	// that names a moment already past, such as 0.55 after 0.65, returns without a step.
	void until(double sinceSwing) {
		while (platform::gameTime().time() < swingStart + sinceSwing) {
			step();
		}
	}

	SurvivorHuman* survivor = nullptr;
	ZombieHuman* zombie = nullptr;
	double swingStart = 0.0;
};

TEST_F(StrikeTimeline, TheBlowLandsSixTenthsAfterTheSwingAndTheNextSwingComesAfterTheDelay) {
	until(0.55);
	EXPECT_FLOAT_EQ(survivor->countHealth, 100.0f);
	until(0.65);
	EXPECT_FLOAT_EQ(survivor->countHealth, 90.0f);
	// The next swing may start 0.3 + damageDelay after the first one.
	until(0.55);
	until(1.15);
	EXPECT_FLOAT_EQ(survivor->countHealth, 90.0f);
	// A blow comes 0.6 s after its swing, so a second one between 1.15 and 1.3 means that the
	// second swing began between 0.55 and 0.7.
	until(1.3);
	EXPECT_FLOAT_EQ(survivor->countHealth, 80.0f);
}

TEST_F(StrikeTimeline, ASurvivorWhoLeavesReachBeforeTheTestIsMissedAndTheZombieMaySwingAgainAtOnce) {
	// The reach test comes after this moment and before 0.35, by which time the miss has already
	// given canDamage back.
	until(0.15);
	teleport(*survivor, {10, 0, 0});
	until(0.35);
	EXPECT_TRUE(zombie->canDamage);
	// Well past 0.6, when the blow would have landed, to show that the missed swing does no harm
	// later.
	until(1.0);
	EXPECT_FLOAT_EQ(survivor->countHealth, 100.0f);
}

TEST_F(StrikeTimeline, ASurvivorWhoLeavesAfterTheTestIsStillHit) {
	// The reach test is over by now. The blow does not measure the distance again when it lands,
	// so moving 10 away does not help.
	until(0.45);
	teleport(*survivor, {10, 0, 0});
	until(0.65);
	EXPECT_FLOAT_EQ(survivor->countHealth, 90.0f);
}

// Death.

TEST_F(ZombiesTest, AKillIsCreditedOnceHoweverManyHitsLandInTheSameStep) {
	struct Case {
		const char* what;
		float firstHit;
		bool killAllSecond;
		float secondHit;
	};
	const Case cases[] = {
		{"an exact kill and a second hit", 20.0f, false, 5.0f},
		{"an overkill and a second overkill", 50.0f, false, 50.0f},
		{"a hit and the kill-all booster", 30.0f, true, 0.0f},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		flow->Points = 0.0f;
		ZombieHuman& zombie = walker({0, 0, 0}, true, 0.0f, 20.0f);
		// A kill adds the zombie's power to Points, so a second credit would show as 6.
		zombie.power = 3.0f;
		// This step lets the zombie enter the flow's list, which the kill must then clear.
		step();
		ASSERT_EQ(flow->zombies.size(), 1u);
		EXPECT_LE(zombie.TakeDamage(c.firstHit, false), 0.0f);
		// Kept as it is, since it may lie below zero: a hit of 50 on 20 health is an overkill. The
		// second hit must return this same number unchanged.
		const float healthAfterKill = zombie.countHealth;
		if (c.killAllSecond) {
			// No step has passed, so the dead zombie's object still exists when the booster
			// strikes; it must not be credited again.
			flow->KillAll();
		} else {
			EXPECT_EQ(zombie.TakeDamage(c.secondHit, false), healthAfterKill) << "a dead zombie takes no more";
		}
		EXPECT_FLOAT_EQ(flow->Points, 3.0f);
		EXPECT_TRUE(flow->zombies.empty());
		// Marked for destruction but not yet gone, which is why its fields can still be read here.
		EXPECT_TRUE(zombie.isBeingDestroyed());
		step();
	}
}

class ZombieDeath : public ZombiesTest {
protected:
	void SetUp() override {
		ZombiesTest::SetUp();
		platform::GameObject& blood = world().createTemplate("Blood");
		// The height of 0.02 matters: the blood takes x and z from the zombie but y from this
		// template.
		blood.transform().setPosition({0, 0.02f, 0});
		blood.addComponent<platform::PrismRenderer>();
		flow->zombieBloodTemplate = &blood;
	}

	/// A zombie with a body model at `at`, killed there; a sleeping one is kept asleep (the camera target off).
	void killAt(platform::Vec3 at, bool awake) {
		// Switched off, the camera target cannot wake a zombie that is meant to die asleep.
		cameraTarget->setEnabled(awake);
		platform::GameObject& object = unitObject("Zombie", "Dazuzi", "Dazuzi", at);
		object.addComponent<platform::Rigidbody>().freezeRotation = true;
		object.addComponent<platform::Collider>().radius = 0.36f;
		platform::GameObject& model = world().createObject("ZombieBody", &object.transform());
		model.addComponent<platform::FigureRenderer>().kind = "zombie";
		ZombieHuman& zombie = object.addComponent<ZombieHuman>();
		// The body is handed over before activation, so that the zombie has it from its first
		// moment.
		zombie.body = &model.transform();
		zombie.isActive = awake;
		object.setActive(true);
		step();
		// No step lies between this hit and the last one's start-up step, so the zombie dies in
		// the state it was given; the step below then removes its object.
		zombie.TakeDamage(1000.0f, false);
		step();
		cameraTarget->setEnabled(true);
	}
	std::size_t count(const char* name) {
		std::size_t n = 0;
		for (const auto& object : world().objects()) {
			// Whole names are compared, so "Zombie" does not count "ZombieBody", and
			// "Blood(Clone)" leaves out the template "Blood".
			n += object->name() == name ? 1 : 0;
		}
		return n;
	}
};

TEST_F(ZombieDeath, AZombieKilledNearTheCameraLeavesItsBodyAndBloodForAWhile) {
	killAt({10, 0, 0}, true);
	EXPECT_EQ(count("Zombie"), 0u);
	EXPECT_EQ(count("ZombieBody"), 1u);
	ASSERT_EQ(count("Blood(Clone)"), 1u);
	const platform::GameObject* blood = world().find("Blood(Clone)");
	EXPECT_EQ(blood->transform().position(), platform::Vec3(10, 0.02f, 0)) << "at the zombie, the template's height";
	// 3.1 s is past the longest time a body lies but short of the blood's 3.7 s; the next 0.8 s
	// bring it to 3.9 s.
	advance(3.1);
	EXPECT_EQ(count("ZombieBody"), 0u) << "the body lies 2 to 3 s";
	EXPECT_EQ(count("Blood(Clone)"), 1u);
	advance(0.8);
	EXPECT_EQ(count("Blood(Clone)"), 0u) << "blood stays 3.7 s";
}

TEST_F(ZombieDeath, FarFromTheCameraOrAsleepAZombieJustGoes) {
	// Each kill lacks one condition: the first zombie is awake but far off, the second is near but
	// asleep. Neither may leave anything behind.
	killAt({40, 0, 0}, true);
	killAt({5, 0, 0}, false);
	EXPECT_EQ(count("Zombie"), 0u);
	EXPECT_EQ(count("ZombieBody"), 0u);
	EXPECT_EQ(count("Blood(Clone)"), 0u);
}

// The menu's idle kills pay gold at once.

class IdleKill : public ZombiesTest {
protected:
	void SetUp() override {
		ZombiesTest::SetUp();
		hub = &zombies_test::startShippedHub(world());
		step();
		// playerData is an optional that the tests dereference, so a hub without loaded data must
		// end the test here.
		ASSERT_TRUE(DataLoader::playerData.has_value());
	}
	void TearDown() override {
		ZombiesTest::TearDown();
		// playerData is static and outlives the world, so without this the next test would find
		// this one's data.
		zombies_test::clearSharedHub();
	}
	DataLoader* hub = nullptr;
};

TEST_F(IdleKill, AnIdleKillOfPowerTenPaysFortyFiveTimesTheGoldBonus) {
	struct Case {
		GameModes mode;
		std::int32_t multiplier;
		double gold;
	};
	// 10 x 0.45 x 10 x (1 + gold bonus), then the hub's own x 1.5; a x2 money multiplier adds 1 to the bonus.
	const Case cases[] = {{GameModes::Idle, 1, 67.5}, {GameModes::Idle, 2, 135.0}, {GameModes::GamePlay, 1, 0.0}};
	// 10 x 0.45 x 10 = 45 and 45 x 1.5 = 67.5. With the x2 multiplier the bonus is 1, so 45 x 2 x
	// 1.5 = 135. Outside the menu the kill itself pays no money.
	for (const Case& c : cases) {
		flow->currentGameMode = c.mode;
		hub->moneyMultiplier = c.multiplier;
		// The money carries over from case to case, so the difference is compared and not the
		// balance.
		const double before = DataLoader::playerData->money;
		ZombieHuman& zombie = walker({0, 0, 0}, true, 0.0f, 20.0f);
		zombie.power = 10.0f;
		step();
		zombie.TakeDamage(20.0f, false);
		// Checked before any step: the payment is made inside TakeDamage.
		EXPECT_NEAR(DataLoader::playerData->money - before, c.gold, 1e-3);
		step();
	}
}

// Flights.

TEST(ZombieArc, AJumpOfSixMetresTakesFourTenthsAndPeaksHalfway) {
	ZombieArc arc;
	arc.start = {0, 0, 0};
	arc.end = {6, 0, 0};
	arc.speed = 15.0f;
	arc.peakHeight = 2.0f;
	// The duration is the distance over the speed: 6 / 15 = 0.4 s.
	EXPECT_FLOAT_EQ(arc.duration(), 0.4f);
	// positionAt takes the share of the flight from 0 to 1 and not seconds; 0.5 s would lie after
	// the landing.
	const platform::Vec3 half = arc.positionAt(0.5f);
	EXPECT_NEAR(half.x, 3.0f, 1e-5f);
	EXPECT_NEAR(half.y, 2.0f, 1e-5f);

	ZombieFlight flight(arc);
	platform::Vec3 at = arc.start;
	int frames = 0;
	// step gets the flyer's present place and tells whether the flight goes on, so the caller has
	// to feed each new position back. 0.4 s is about 24 frames; the cap of 60 stops a flight that
	// does not end.
	while (flight.step(1.0f / 60.0f, at)) {
		at = flight.position();
		ASSERT_LT(++frames, 60);
	}
	EXPECT_GT(flight.position().x, 6.0f) << "it comes down just past the target point";
	// One frame at speed 15 covers 0.25, so the landing may overshoot by no more than two frames'
	// worth, while the height ends at exactly 0.
	EXPECT_LT(flight.position().x, 6.5f);
	EXPECT_EQ(flight.position().y, 0.0f);
}

TEST(ZombieArc, AFlightOntoItsOwnStartEndsWithoutDividingByZero) {
	ZombieArc arc;
	// The distance is zero here, so a share of the flight worked out by plain division would be 0
	// / 0 and turn the position into NaN.
	arc.start = arc.end = {2, 0, 2};
	ZombieFlight flight(arc);
	platform::Vec3 at = arc.start;
	while (flight.step(1.0f / 60.0f, at)) {
		at = flight.position();
	}
	EXPECT_TRUE(std::isfinite(flight.position().x));
	EXPECT_EQ(flight.position(), platform::Vec3(2, 0, 2));
}

} // namespace
