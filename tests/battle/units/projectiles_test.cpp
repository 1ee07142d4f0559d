/*
 * Exercises the projectiles against test zombies and walls in a headless world: bullets, piercing
 * bullets, shells, mines, rockets, a flame, a laser and chain lightning. Pooled projectiles go
 * through one path: a template is built, a copy is taken from its pool, given its damage and
 * launched, then frames are advanced and the zombies' recorded hits are read. The flame, laser and
 * lightning are built as objects of their own and switched on or started by DoIt. Timing checks
 * work in pairs, one advance stopping short of a deadline and the next passing it, so changing a
 * duration means rechecking the sums of the advances before it.
 */
#include "units_fixture.h"

#include "battle/units/projectiles/flame.h"
#include "battle/units/projectiles/laser.h"
#include "battle/units/projectiles/lightning.h"
#include "battle/units/projectiles/mine.h"
#include "battle/units/projectiles/projectile_pool.h"
#include "battle/units/projectiles/shadow_bullet.h"
#include "battle/units/projectiles/shot_gun_bullet.h"
#include "core/common/object_disabler.h"

#include <glm/geometric.hpp>

namespace {

using units_test::TestZombie;
using units_test::UnitsTest;

/// Projectiles fired straight from the pool at a place and heading, with a given damage.
class ProjectileTest : public UnitsTest {
protected:
	/// The rotation whose right axis (the way projectiles fly) points along the yaw `heading` in degrees.
	static platform::Quat flyingToward(float heading) { return platform::fromYawDegrees(heading - 90.0f); }

	// Takes a copy from the template's pool, turns it to the heading and sets the damage on
	// whichever projectile component its root carries. The damage goes in before the launch
	// because a shell hands its own damage to its pellets. A rocket gets its damage through the
	// Mine branch, and a template with none of the three components keeps the damage it has.
	platform::GameObject& fire(platform::GameObject& projectileTemplate, platform::Vec3 at, float heading,
							   float damage = 10.0f) {
		platform::GameObject* shot = takeProjectile(projectileTemplate, at, flyingToward(heading));
		EXPECT_NE(shot, nullptr);
		if (auto* bullet = shot->getComponent<BaseBullet>()) {
			bullet->damage = damage;
		} else if (auto* mine = shot->getComponent<Mine>()) {
			mine->damage = damage;
		} else if (auto* shell = shot->getComponent<ShotGunBullet>()) {
			shell->damage = damage;
		}
		launchProjectile(*shot);
		return *shot;
	}

	/// A mine (or rocket) template: a small body on the "Bullet" layer with a visible part and a blast effect.
	template <class M = Mine> platform::GameObject& mineTemplate() {
		// The visible part and the blast are separate children, so the mine can treat its body and
		// its explosion apart. The type parameter lets a test put RPG in the place of Mine on the
		// same body.
		platform::GameObject& shape = world().createTemplate("Mine");
		shape.setLayer(layer("Bullet"));
		auto& rb = shape.addComponent<platform::Rigidbody>();
		rb.freezeRotation = true;
		rb.mass = 0.5f;
		rb.continuous = true;
		// The growing-blast test computes its distances from this radius, so a change here moves
		// the frames in which its zombies are hit.
		shape.addComponent<platform::Collider>().radius = 0.15f;
		platform::GameObject& visible = world().createObject("Visible", &shape.transform());
		platform::GameObject& blast = world().createObject("Blast", &shape.transform());
		M& mine = shape.addComponent<M>();
		mine.mineObject = &visible;
		mine.bangFx = &blast.addComponent<platform::ParticleEffect>("explosion");
		return shape;
	}
};

// Bullets.

TEST_F(ProjectileTest, ABulletStopsAtItsFirstContactAndHurtsOnlyThatZombie) {
	TestZombie& front = zombie({0, 1.2f, 5});
	TestZombie& behind = zombie({0, 1.2f, 8});
	platform::GameObject& shot = fire(bulletTemplate(), {0, 1.2f, 0}, 0.0f, 12.0f);
	advance(0.5);
	EXPECT_EQ(front.damages(), std::vector<float>{12.0f});
	EXPECT_TRUE(behind.hits.empty());
	auto* bullet = shot.getComponent<BaseBullet>();
	EXPECT_TRUE(bullet->stopped());
	// The zombie's circle of 0.4 puts its front at z 4.6, and the bullet's own size stops it a
	// little earlier. The tolerance accepts 4.3 to 4.7, well away from the second zombie at 8.
	EXPECT_NEAR(shot.transform().position().z, 4.5f, 0.2f) << "placed at the contact";
	EXPECT_FALSE(bullet->bulletObject->activeSelf());
	EXPECT_TRUE(bullet->hitFx->activeSelf());
	// The hit fell somewhere within the first 0.5 s, so 1.1 s more is past the one-second wait
	// however early or late it came.
	advance(1.1);
	EXPECT_FALSE(shot.activeSelf()) << "back in its pool a second after the hit";
}

TEST_F(ProjectileTest, ABulletStopsAtAWallAndHurtsNothing) {
	wall({0, 0, 4}, {3, 3, 0.5f});
	TestZombie& behind = zombie({0, 0, 6});
	platform::GameObject& shot = fire(bulletTemplate(), {0, 1.2f, 0}, 0.0f);
	advance(0.5);
	EXPECT_TRUE(behind.hits.empty());
	EXPECT_TRUE(shot.getComponent<BaseBullet>()->stopped());
	EXPECT_LT(shot.transform().position().z, 4.0f);
}

TEST_F(ProjectileTest, TheHitEffectShowsOnlyNearTheCameraTarget) {
	// The camera target is put about 35 m from where the bullet will hit. The bullet must still
	// stop there as usual, with just the effect left out.
	cameraTarget->transform().setPosition({0, 0, -30});
	zombie({0, 0, 5});
	platform::GameObject& shot = fire(bulletTemplate(), {0, 1.2f, 0}, 0.0f);
	advance(0.5);
	EXPECT_TRUE(shot.getComponent<BaseBullet>()->stopped());
	EXPECT_FALSE(shot.getComponent<BaseBullet>()->hitFx->activeSelf());
}

TEST_F(ProjectileTest, AnUnstoppedBulletIsBackInItsPoolAfterThreeSecondsAndIsFiredAgain) {
	platform::GameObject& projectile = bulletTemplate();
	platform::GameObject& shot = fire(projectile, {0, 1.2f, 0}, 0.0f);
	// 2.9 s stops short of the three-second life and the 0.2 s after it ends at 3.1 s, so the pair
	// pins the return to the pool between them.
	advance(2.9);
	EXPECT_TRUE(shot.activeSelf());
	advance(0.2);
	EXPECT_FALSE(shot.activeSelf());
	// Heading 90 flies along +x, across the first shot's path along +z. Starting from x 5 and
	// passing 5.5 within 0.1 s shows that the reused copy took the new place and direction and
	// kept nothing of its old flight.
	platform::GameObject& again = fire(projectile, {5, 1.2f, 0}, 90.0f);
	EXPECT_EQ(&again, &shot) << "the pool hands out the hidden copy";
	EXPECT_TRUE(again.getComponent<BaseBullet>()->bulletObject->activeSelf());
	advance(0.1);
	EXPECT_GT(again.transform().position().x, 5.5f);
}

TEST_F(ProjectileTest, APiercingBulletHitsEachZombieOnceAndPassesWalls) {
	TestZombie& first = zombie({0, 0, 3});
	// The wall stands between the two zombies, so a hit on the second proves that the bullet went
	// through both the first zombie and the wall.
	wall({0, 0, 4.5f}, {3, 3, 0.5f});
	TestZombie& second = zombie({0, 0, 6});
	platform::GameObject& shot = fire(bulletTemplate<ShadowBullet>(true), {0, 1.2f, 0}, 0.0f, 7.0f);
	advance(0.6);
	EXPECT_EQ(first.damages(), std::vector<float>{7.0f});
	EXPECT_EQ(second.damages(), std::vector<float>{7.0f});
	EXPECT_GT(shot.transform().position().z, 8.0f) << "it flies on";
	// The advances add up to 2.1 s here, just past the two seconds of flight, and to 3.1 s after
	// the next one, when the whole object must be back in its pool. The visible part goes out
	// first and the object later.
	advance(1.5);
	EXPECT_FALSE(shot.getComponent<ShadowBullet>()->bulletObject->activeSelf()) << "its flight ends after 2 s";
	advance(1.0);
	EXPECT_FALSE(shot.activeSelf());
}

TEST_F(ProjectileTest, PiercingBulletsOfOneKindShareTheirPassedHitCopies) {
	platform::GameObject& projectile = bulletTemplate<ShadowBullet>(true);
	// Counts the passed-hit copies by the ObjectDisabler they carry. The argument takes in
	// inactive objects, so a copy that has gone out still counts, and the search runs anew at each
	// call.
	auto copies = [this] { return world().findObjectsOfType<ObjectDisabler>(true); };
	zombie({0, 0, 3});
	fire(projectile, {0, 1.2f, 0}, 0.0f);
	advance(0.3);
	ASSERT_EQ(copies().size(), 1u);
	// A second bullet in flight passes a zombie while the first copy still shows: a second copy.
	zombie({10, 0, 3});
	// The lanes lie 10 m apart, so each bullet meets just the zombie set up for it and a copy's x
	// tells which bullet placed it.
	fire(projectile, {10, 1.2f, 0}, 0.0f);
	advance(0.3);
	ASSERT_EQ(copies().size(), 2u);
	// Once both went out, a third bullet takes the first of them, where it passes.
	advance(1.5);
	// The count must stay at two, and the first copy must have moved to x -10 and be showing
	// again. A pool that made a new copy for each hit would give three.
	zombie({-10, 0, 3});
	fire(projectile, {-10, 1.2f, 0}, 0.0f);
	advance(0.3);
	const std::vector<ObjectDisabler*> after = copies();
	ASSERT_EQ(after.size(), 2u);
	EXPECT_TRUE(after[0]->gameObject().activeSelf());
	EXPECT_NEAR(after[0]->transform().position().x, -10.0f, 0.5f);
	EXPECT_FALSE(after[1]->gameObject().activeSelf());
}

// Shells.

TEST(ShotGunFan, SpreadsItsPelletsEvenlyAroundTheMiddle) {
	// The expected angles step by 50 divided by the pellet count, starting count / 2 steps to the
	// left in whole numbers. Five pellets step by 10 from -20 and end at 20. Four step by 12.5
	// from -25 and end at 12.5, so an even count has one pellet more on the left than on the
	// right.
	const std::vector<float> five = {-20, -10, 0, 10, 20};
	const std::vector<float> four = {-25, -12.5f, 0, 12.5f};
	for (int i = 0; i < 5; ++i) {
		EXPECT_FLOAT_EQ(ShotGunBullet::fanAngle(i, 5, 25), five[static_cast<std::size_t>(i)]);
	}
	for (int i = 0; i < 4; ++i) {
		EXPECT_FLOAT_EQ(ShotGunBullet::fanAngle(i, 4, 25), four[static_cast<std::size_t>(i)]);
	}
}

TEST_F(ProjectileTest, AShellFansItsPelletsWithTheShellsDamage) {
	platform::GameObject& shell = world().createTemplate("Shell");
	shell.addComponent<ShotGunBullet>();
	constexpr int kPellets = 5;
	for (int i = 0; i < kPellets; ++i) {
		// The pellets are children of the shell template, so every copy of the shell brings its
		// own five and they are flown again with it.
		bulletTemplate(false, &shell);
	}
	platform::GameObject& shot = fire(shell, {0, 1.2f, 0}, 0.0f, 25.0f);
	const auto pellets = shot.getComponentsInChildren<BaseBullet>();
	ASSERT_EQ(pellets.size(), static_cast<std::size_t>(kPellets));
	for (int i = 0; i < kPellets; ++i) {
		const BaseBullet& pellet = *pellets[static_cast<std::size_t>(i)];
		const platform::Vec3 v = pellet.rigid->velocity();
		// Yaw is counted from +z toward +x, hence x before z in atan2. This matches the heading
		// given to fire, where 0 flies along +z.
		const float heading = std::atan2(v.x, v.z) * platform::kRadToDeg;
		// The tolerance lets a pellet stray up to 3 degrees from its place in the fan, with a
		// little over for rounding. Neighbours are 10 degrees apart, so a pellet cannot pass for
		// the one beside it.
		EXPECT_NEAR(heading, ShotGunBullet::fanAngle(i, kPellets, 25), 3.01f) << "pellet " << i;
		EXPECT_FLOAT_EQ(pellet.damage, 25.0f);
	}
	advance(3.1);
	EXPECT_FALSE(shot.activeSelf());
}

// Mines and rockets.

TEST_F(ProjectileTest, AMineExplodesOnContactAndItsBlastHitsEveryZombieInReachOnce) {
	// The mine's 0.15 and the zombie's 0.4 add up to 0.55, so at 0.6 they start 0.05 apart and the
	// mine touches it almost at once. The second zombie stands about 3 m away, where just the
	// blast can reach it, and the third at 7 m is beyond the blast.
	TestZombie& struck = zombie({0, 0, 0.6f});
	TestZombie& nearby = zombie({3, 0, 0.6f});
	TestZombie& far = zombie({7, 0, 0});
	platform::GameObject& shot = fire(mineTemplate(), {0, 0, 0}, 0.0f, 20.0f);
	advance(0.2);
	Mine& mine = *shot.getComponent<Mine>();
	ASSERT_TRUE(mine.bangIs);
	advance(0.2);
	EXPECT_EQ(struck.damages(), std::vector<float>{20.0f}) << "struck directly and in the blast: hit once";
	EXPECT_EQ(nearby.damages(), std::vector<float>{20.0f});
	EXPECT_TRUE(far.hits.empty());
	advance(1.0);
	EXPECT_FALSE(shot.activeSelf());
}

TEST_F(ProjectileTest, AMineThatTouchesNothingExplodesAfterTwoSecondsWithAGrowingBlast) {
	platform::GameObject& shot = fire(mineTemplate(), {0, 0, 0}, 0.0f);
	Mine& mine = *shot.getComponent<Mine>();
	advance(1.0);
	const platform::Vec3 rest = shot.transform().position();
	EXPECT_GT(rest.z, 0.1f) << "thrown forward";
	advance(0.5);
	EXPECT_EQ(shot.transform().position(), rest) << "it landed and lies still";
	// Zombies 2 and 3 from where it lies: the blast starts at the mine's radius (0.15) and grows 1 m a frame,
	// and reaches a zombie once it touches the zombie's own circle (0.4).
	TestZombie& inner = zombie(rest + platform::Vec3(2.0f, 0, 0));
	TestZombie& outer = zombie(rest + platform::Vec3(-3.0f, 0, 0));
	// The time limit ends the loop if the mine does not go off, and the assertion after it then
	// fails instead of the test running on without end.
	while (!mine.bangIs && world().time().time() < 2.5) {
		step();
	}
	ASSERT_TRUE(mine.bangIs);
	EXPECT_NEAR(world().time().time(), 2.0, 0.05);
	EXPECT_TRUE(inner.hits.empty()) << "the first frame's 1.15 m blast falls short";
	EXPECT_TRUE(outer.hits.empty());
	// A zombie is reached when the blast radius plus its own 0.4 covers its distance. The first
	// frame gives 1.15 + 0.4 = 1.55, short of 2. The second gives 2.55, which reaches the zombie
	// at 2 but not the one at 3. The third gives 3.55 and reaches both, so the inner one must not
	// be hit again.
	step();
	EXPECT_EQ(inner.hits.size(), 1u);
	EXPECT_TRUE(outer.hits.empty());
	step();
	EXPECT_EQ(outer.hits.size(), 1u);
	step(3);
	EXPECT_EQ(inner.hits.size(), 1u);
	EXPECT_EQ(outer.hits.size(), 1u);
}

TEST_F(ProjectileTest, ARocketFliesAtAConstantSpeedAndExplodesOnContact) {
	TestZombie& target = zombie({0, 0, 9});
	platform::GameObject& shot = fire(mineTemplate<RPG>(), {0, 0, 0}, 0.0f, 30.0f);
	// At 15 m/s the rocket covers 3 m in 0.2 s. Contact with the zombie at 9 comes after about
	// 8.45 m, or 0.56 s, so it has exploded by the 0.7 s of the next check.
	advance(0.2);
	EXPECT_NEAR(shot.transform().position().z, 3.0f, 0.35f);
	EXPECT_NEAR(glm::length(shot.getComponent<RPG>()->rigid->velocity()), 15.0f, 1e-3f);
	advance(0.5);
	EXPECT_TRUE(shot.getComponent<RPG>()->bangIs);
	EXPECT_EQ(target.damages(), std::vector<float>{30.0f});
}

// The flame.

TEST_F(ProjectileTest, AFlameBurnsWhatStandsInItOnEachRepeat) {
	TestZombie& inside = zombie({0, 0, 1});
	TestZombie& outside = zombie({0, 0, 4});
	platform::GameObject& zone = unitObject("Flame", "Untagged", "Bullet", {0, 0, 0});
	zone.addComponent<platform::Rigidbody>().bodyType = platform::BodyType::Kinematic;
	auto& area = zone.addComponent<platform::Collider>();
	area.radius = 1.5f;
	area.isTrigger = true;
	Flame& flame = zone.addComponent<Flame>();
	// Damage and period are set before the zone is switched on, because the repeat counts from the
	// moment the flame is lit.
	flame.damage = 5.0f;
	flame.damageDelay = 0.25f;
	zone.setActive(true);
	advance(0.2);
	EXPECT_TRUE(inside.hits.empty()) << "the first burn comes one period after the flame lit";
	// This makes 1.1 s since lighting: burns fall at 0.25, 0.5, 0.75 and 1.0 s, and the fifth
	// would come at 1.25 s.
	advance(0.9);
	EXPECT_EQ(inside.damages(), (std::vector<float>{5.0f, 5.0f, 5.0f, 5.0f}));
	EXPECT_FALSE(inside.hits.front().second) << "never critical";
	EXPECT_TRUE(outside.hits.empty());
	// One second off would hold four more periods, so an unchanged count shows that the repeat
	// stops with the zone. Relit, it burns once within 0.3 s, after a fresh period of 0.25 s.
	zone.setActive(false);
	advance(1.0);
	EXPECT_EQ(inside.hits.size(), 4u);
	zone.setActive(true);
	advance(0.3);
	EXPECT_EQ(inside.hits.size(), 5u) << "lit again, it finds who already stands in it";
}

// The laser.

class LaserTest : public ProjectileTest {
protected:
	void SetUp() override {
		ProjectileTest::SetUp();
		platform::GameObject& shape = world().createTemplate("Laser");
		laserTemplate = &shape;
		platform::GameObject& line = world().createObject("Bolt", &shape.transform());
		Laser& beam = shape.addComponent<Laser>();
		beam.bolt = &line.addComponent<platform::BeamRenderer>();
		muzzle = &world().createObject("Muzzle");
		muzzle->transform().setPosition({0, 1.2f, 0});
	}

	Laser& laser() {
		// Each call makes its own copy and leaves it hidden, so it is DoIt that must bring the
		// beam into view.
		platform::GameObject& copy = world().instantiate(*laserTemplate);
		Laser& beam = *copy.getComponent<Laser>();
		beam.damage = 10.0f;
		copy.setActive(false);
		return beam;
	}

	platform::GameObject* laserTemplate = nullptr;
	platform::GameObject* muzzle = nullptr;
};

TEST_F(LaserTest, TheBeamHurtsItsTargetEveryPeriodWhileItLives) {
	TestZombie& target = zombie({0, 0, 6}, 45.0f);
	// The zombie is destroyed when it dies and the plain reference must not be used after that.
	// This Ref turns false instead, so it can be asked at any time.
	const platform::Ref<TestZombie> alive(&target);
	Laser& beam = laser();
	beam.DoIt(0.3f, 10.0f, &target.transform(), &muzzle->transform());
	EXPECT_TRUE(beam.shown());
	EXPECT_EQ(target.hits.size(), 1u) << "the first hit comes at once";
	// With 45 health and 10 a hit, the hits at 0, 0.3, 0.6 and 0.9 s leave 5. The fifth at 1.2 s
	// kills, within the 0.3 s advance that follows.
	advance(1.0);
	EXPECT_EQ(target.hits.size(), 4u) << "then one every 0.3 s until the fourth leaves it at 5";
	advance(0.3);
	EXPECT_FALSE(alive) << "the fifth hit killed it";
	advance(1.0);
	EXPECT_FALSE(beam.shown()) << "faded out once the target was gone";
}

TEST_F(LaserTest, AnObstacleStopsTheBeamOnlyOnceItHasFadedIn) {
	TestZombie& target = zombie({0, 0, 6}, 1000.0f);
	Laser& beam = laser();
	beam.DoIt(0.3f, 10.0f, &target.transform(), &muzzle->transform());
	// The wall goes up after the beam has started, so the start sees a clear line and the obstacle
	// is met during the fade-in.
	platform::GameObject& block = wall({0, 0, 3}, {3, 3, 0.5f});
	advance(0.25);
	EXPECT_TRUE(beam.endInProgress) << "still fading in: the obstacle is not heeded yet";
	EXPECT_GT(beam.bolt->endAlpha, 0.3f);
	advance(0.3);
	EXPECT_FALSE(beam.endInProgress);
	EXPECT_LT(beam.bolt->endAlpha, 1.0f) << "fading out from the frame the fade-in ended";
	// The count is taken once the beam is fading out. The 0.6 s that follow would hold two damage
	// periods, so an equal count shows that a fading beam no longer hurts.
	const std::size_t hits = target.hits.size();
	advance(0.6);
	EXPECT_FALSE(beam.shown());
	EXPECT_EQ(target.hits.size(), hits);
	platform::destroy(block);
}

TEST_F(LaserTest, TheBeamStopsWhenItsTargetIsOutOfReach) {
	TestZombie& target = zombie({0, 0, 6}, 1000.0f);
	Laser& beam = laser();
	beam.DoIt(0.3f, 10.0f, &target.transform(), &muzzle->transform());
	advance(0.6);
	ASSERT_TRUE(beam.shown());
	// The target goes from 6 m to 12 m away, past the 10 given to DoIt. Its 1000 health keeps it
	// alive, so distance alone ends the beam.
	target.rigid->movePosition({0, 0, 12});
	advance(0.6);
	EXPECT_FALSE(beam.shown());
}

// Chain lightning.

class LightningTest : public ProjectileTest {
protected:
	Lightning& lightning(int boltCount) {
		platform::GameObject& object = world().createObject("Lightning");
		// The object is off while it is put together, so it comes on with its bolts and damage
		// already in place. The muzzle is made here too and is null until then, so a test must
		// call this before it passes the muzzle to DoIt.
		object.setActive(false);
		Lightning& chain = object.addComponent<Lightning>();
		for (int i = 0; i < boltCount; ++i) {
			platform::GameObject& bolt = world().createObject("Bolt", &object.transform());
			chain.bolts.emplace_back(&bolt.addComponent<platform::BeamRenderer>());
		}
		chain.damage = 10.0f;
		object.setActive(true);
		muzzle = &world().createObject("Muzzle");
		muzzle->transform().setPosition({-3, 1.2f, 0});
		return chain;
	}
	platform::GameObject* muzzle = nullptr;
};

TEST_F(LightningTest, ALoneZombieIsHitOnce) {
	TestZombie& first = zombie({0, 0, 0});
	// This neighbour is 3 m away, against the 2 m between the zombies in the hopping tests, so the
	// chain finds nobody to go on to and ends early with bolts to spare.
	zombie({3, 0, 0});
	Lightning& chain = lightning(3);
	chain.DoIt(&first.transform(), &muzzle->transform());
	advance(0.5);
	EXPECT_EQ(first.hits.size(), 1u);
	EXPECT_FALSE(chain.chainRunning());
}

TEST_F(LightningTest, ItHopsToThreeDifferentZombiesTwoApart) {
	TestZombie& first = zombie({0, 0, 0});
	TestZombie& second = zombie({2, 0, 0});
	// The third zombie is 4 m from the first, so the chain can reach it by way of the second
	// alone.
	TestZombie& third = zombie({4, 0, 0});
	Lightning& chain = lightning(3);
	chain.DoIt(&first.transform(), &muzzle->transform());
	advance(0.5);
	EXPECT_EQ(first.hits.size(), 1u);
	EXPECT_EQ(second.hits.size(), 1u);
	EXPECT_EQ(third.hits.size(), 1u);
}

TEST_F(LightningTest, ItNeverHitsTheSameZombieTwice) {
	TestZombie& first = zombie({0, 0, 0});
	TestZombie& second = zombie({2, 0, 0});
	// Four bolts for two zombies leave hops to spare, and the first zombie is within a hop of the
	// second. Nothing but the rule against repeats keeps the chain from going back.
	Lightning& chain = lightning(4);
	chain.DoIt(&first.transform(), &muzzle->transform());
	advance(0.6);
	EXPECT_EQ(first.hits.size(), 1u);
	EXPECT_EQ(second.hits.size(), 1u);
	EXPECT_FALSE(chain.chainRunning());
	for (const auto& bolt : chain.bolts) {
		EXPECT_FALSE(bolt->gameObject().activeSelf()) << "every bolt is hidden after the chain";
	}
}

TEST_F(LightningTest, AKilledZombieStillPassesTheChainOnFromWhereItStood) {
	// With 5 health against 10 damage the first hit kills this zombie, so it is gone before the
	// hop and the chain has to measure from the place it stood.
	TestZombie& first = zombie({0, 0, 0}, 5.0f);
	const platform::Ref<TestZombie> alive(&first);
	TestZombie& second = zombie({2, 0, 0});
	Lightning& chain = lightning(2);
	chain.DoIt(&first.transform(), &muzzle->transform());
	advance(0.4);
	EXPECT_FALSE(alive);
	EXPECT_EQ(second.hits.size(), 1u);
}

} // namespace
