/*
 * Checks the special weapons: healing, a held beam, two alternating muzzles, a sweeping gun, a
 * flame zone and the car's turret. A hero is built inactive by the fixture, filled in, then passed
 * to started(), which activates it, takes one step and pins it in place. Tests then either call
 * AddBullet directly and look up the shot with fired(), or let time pass and read the hits that
 * TestZombie has recorded. The turret is not a hero, so turret() builds and activates it itself.
 */
#include "units_fixture.h"

#include "battle/units/heroes/baffer_survivor.h"
#include "battle/units/heroes/double_gun_survivor.h"
#include "battle/units/heroes/flamethrower_survivor.h"
#include "battle/units/heroes/healer_survivor.h"
#include "battle/units/heroes/smg_survivor.h"
#include "battle/units/projectiles/flame.h"
#include "battle/units/projectiles/laser.h"
#include "battle/units/weapons/turret.h"
#include "core/common/object_pooler.h"

#include <glm/geometric.hpp>

namespace {

using units_test::TestZombie;
using units_test::UnitsTest;
using HeroType = SurvivorHuman::HeroType;

class WeaponHeroTest : public UnitsTest {
protected:
	/// Started where it stands: these heroes do not run to the squad point.
	template <class T> T& started(T& unit, float damage = 10.0f) {
		unit.gameObject().setActive(true);
		step();
		// These writes come after the step because starting gives the hero a move target, and that
		// first step may already have set it moving. Done earlier, they would not hold.
		unit.heroDamage = damage;
		unit.targetMove = nullptr;
		unit.targetRotation = nullptr;
		unit.rigid->setVelocity(platform::Vec3(0.0f));
		return unit;
	}
	/// Every projectile fired so far from the pool of `projectile`.
	std::vector<platform::GameObject*> fired(const platform::GameObject& projectile) const {
		std::vector<platform::GameObject*> shots;
		// Without a pooler there are no shots, and the list comes back empty.
		if (ObjectPooler* pools = ObjectPooler::Instance()) {
			for (const auto& pool : pools->pvpBulletStorage) {
				// Pools are told apart by the address of their template, so the caller must pass
				// the very object the weapon was given. Inactive items are listed too.
				if (pool.template_.get() == &projectile) {
					for (const auto& item : pool.list) {
						shots.push_back(item.get());
					}
				}
			}
		}
		return shots;
	}
};

// The healer.

TEST_F(WeaponHeroTest, TheHealerHealsTheNearestHurtMateWithinReachEverySecond) {
	HealerSurvivor& healer = started(soldier<HealerSurvivor>({0, 0, 0}, nullptr, HeroType::MEDIC));
	SurvivorHuman& full = started(hero({0, 0, 1}));
	SurvivorHuman& near = started(hero({0, 0, 3}));
	SurvivorHuman& edge = started(hero({0, 0, -4}));
	SurvivorHuman& beyond = started(hero({0, 0, 4.5f}));
	// `full` is left unhurt on purpose: at distance 1 it is the closest mate, so a search that
	// ignored health would pick it.
	for (SurvivorHuman* mate : {&near, &edge, &beyond}) {
		mate->countHealth = 50.0f;
	}
	// Time for two heals of 1 each: 50 becomes 52. The hero at distance 4 gets nothing while a
	// nearer one is hurt.
	advance(2.05);
	EXPECT_FLOAT_EQ(full.countHealth, 100.0f);
	EXPECT_FLOAT_EQ(near.countHealth, 52.0f) << "the nearest hurt mate, once a second";
	EXPECT_FLOAT_EQ(edge.countHealth, 50.0f);
	// With `near` whole again, the next heal must pass to the one at distance 4, not to the one at
	// 4.5.
	near.countHealth = 100.0f;
	advance(1.0);
	EXPECT_FLOAT_EQ(edge.countHealth, 51.0f) << "4 away is within reach";
	EXPECT_FLOAT_EQ(beyond.countHealth, 50.0f);
	EXPECT_FLOAT_EQ(healer.countHealth, 100.0f);
}

// The laser hero.

TEST_F(WeaponHeroTest, TheLaserHeroHoldsOneBeamAndHurtsEveryShotDelayWithItsFirstRoll) {
	platform::GameObject& shape = world().createTemplate("Laser");
	platform::GameObject& line = world().createObject("Bolt", &shape.transform());
	shape.addComponent<Laser>().bolt = &line.addComponent<platform::BeamRenderer>();
	BafferSurvivor& unit = soldier<BafferSurvivor>({0, 0, 0}, &shape, HeroType::COOK);
	// Hits are spaced by this delay: 1.1 s / 0.25 s = 4.4, hence four or five of them, depending
	// on when the first one falls.
	unit.shootDelay = 0.25f;
	started(unit, 12.0f);
	TestZombie& target = zombie({0, 0, 6}, 1000.0f);
	advance(1.1);
	ASSERT_TRUE(unit.laser);
	EXPECT_TRUE(unit.laser->shown());
	EXPECT_GE(target.hits.size(), 4u);
	EXPECT_LE(target.hits.size(), 5u);
	for (const auto& [damage, critical] : target.hits) {
		EXPECT_FLOAT_EQ(damage, 12.0f);
	}
	// Taken before the hero is destroyed, since unit.laser cannot be read afterwards.
	const platform::Ref<platform::GameObject> beam(&unit.laser->gameObject());
	platform::destroy(unit.gameObject());
	// 0.1 s is inside the shot delay of 0.25 s; with the next 0.25 s the total is 0.35 s and the
	// beam is gone.
	advance(0.1);
	EXPECT_TRUE(beam) << "the beam outlives its hero by a shot delay";
	advance(0.25);
	EXPECT_FALSE(beam);
}

// Two guns.

TEST_F(WeaponHeroTest, TwoGunsFireFromTheirMuzzlesInTurnTheSecondFirst) {
	platform::GameObject& projectile = bulletTemplate();
	DoubleGunSurvivor& unit = soldier<DoubleGunSurvivor>({0, 0, 0}, &projectile, HeroType::PISTOL);
	platform::GameObject& second = world().createObject("Muzzle2", unit.body.get());
	// The first muzzle stands at x = 0 and this one at -0.4, so a shot's x tells which gun fired
	// it.
	second.transform().setLocalPosition({-0.4f, 1.2f, 0.6f});
	second.transform().setLocalRotation(platform::fromYawDegrees(-90.0f));
	unit.bulletsSpawn2 = &second.addComponent<platform::ParticleEffect>("muzzle_flash");
	started(unit);
	std::vector<float> xs;
	for (int shot = 0; shot < 3; ++shot) {
		// Called directly, so no target is needed and no time passes: the shot is still at its
		// muzzle when its x is read.
		unit.AddBullet();
		const auto shots = fired(projectile);
		ASSERT_EQ(shots.size(), static_cast<std::size_t>(shot + 1));
		xs.push_back(shots.back()->transform().position().x);
	}
	EXPECT_NEAR(xs[0], -0.4f, 1e-4f);
	EXPECT_NEAR(xs[1], 0.0f, 1e-4f);
	EXPECT_NEAR(xs[2], -0.4f, 1e-4f);
}

// The sub-machine gun.

TEST_F(WeaponHeroTest, TheSubMachineGunSweepsBackAndForth) {
	platform::GameObject& projectile = bulletTemplate();
	SMGSurvivor& unit = started(soldier<SMGSurvivor>({0, 0, 0}, &projectile, HeroType::SMG));
	// The sweep moves 2 degrees a shot and turns round at 8 and -8, without repeating the end
	// value.
	const std::vector<float> expected = {2, 4, 6, 8, 6, 4, 2, 0, -2, -4, -6, -8, -6};
	std::vector<float> sweep;
	for (std::size_t i = 0; i < expected.size(); ++i) {
		unit.AddBullet();
		sweep.push_back(unit.currentSpreadDirection);
		platform::GameObject* shot = fired(projectile).back();
		// Flying along its right axis: the shot's heading is the body's plus the sweep.
		const platform::Vec3 right = shot->transform().right();
		// atan2(x, z) measures the heading from +z, where the body faces, so the heading equals
		// the sweep angle itself.
		EXPECT_NEAR(std::atan2(right.x, right.z) * platform::kRadToDeg, expected[i], 1e-3f);
		shot->setActive(false);
	}
	// Whole even numbers are exact in float, so comparing without a tolerance works.
	EXPECT_EQ(sweep, expected);
}

// The flame hero.

TEST_F(WeaponHeroTest, TheFlameBurnsWhileThereIsATargetWithTheBodyTurnedAside) {
	FlamethrowerSurvivor& unit = soldier<FlamethrowerSurvivor>({0, 0, 0}, nullptr, HeroType::COOK);
	platform::GameObject& zone = world().createObject("Flame", unit.body.get());
	zone.setLayer(layer("Bullet"));
	// Centre 1.5 ahead and radius 1.5 make the zone reach from the body to 3 ahead, enough for a
	// zombie 2 away once the body has turned.
	zone.transform().setLocalPosition({0, 0, 1.5f});
	zone.addComponent<platform::Rigidbody>().bodyType = platform::BodyType::Kinematic;
	auto& area = zone.addComponent<platform::Collider>();
	area.radius = 1.5f;
	area.isTrigger = true;
	unit.flame = &zone.addComponent<Flame>();
	started(unit);
	// The zone was created active, so it is the hero that has switched it off by the end of its
	// first step.
	EXPECT_FALSE(zone.activeSelf()) << "no target, no flame";
	TestZombie& target = zombie({2, 0, 0}, 1000.0f);
	advance(0.5);
	EXPECT_TRUE(zone.activeSelf());
	// The zombie at +x lies at yaw 90; the body turns past it by addedRotationAngle, and
	// isLookAtTarget still counts that as facing the target.
	EXPECT_NEAR(platform::yawDegrees(unit.body->rotation()), 90.0f + unit.addedRotationAngle, 2.0f);
	EXPECT_TRUE(unit.isLookAtTarget);
	advance(0.5);
	EXPECT_FALSE(target.hits.empty());
	platform::destroy(target.gameObject());
	advance(0.2);
	EXPECT_FALSE(zone.activeSelf());
}

// The car's turret.

class TurretTest : public WeaponHeroTest {
protected:
	Turret& turret(platform::Vec3 at) {
		platform::GameObject& object = world().createObject("Turret");
		object.setActive(false);
		object.transform().setPosition(at);
		Turret& gun = object.addComponent<Turret>();
		platform::GameObject& muzzle = world().createObject("Muzzle", &object.transform());
		muzzle.transform().setLocalPosition({0, 1.0f, 0.5f});
		muzzle.transform().setLocalRotation(platform::fromYawDegrees(-90.0f));
		gun.bulletsSpawns.emplace_back(&muzzle.addComponent<platform::ParticleEffect>("muzzle_flash"));
		gun.maskAimSurvivors.mask = platform::physics().mask({"Dazuzi", "Obstacle"});
		projectile = &bulletTemplate();
		gun.bulletTemplate = projectile->getComponent<BaseBullet>();
		// No spread, so the shots go straight down the muzzle's line and hit what the turret aims
		// at.
		gun.spread = 0.0f;
		gun.damage = 7.0f;
		// Activated last, when the muzzle, mask and bullet are in place.
		object.setActive(true);
		return gun;
	}
	platform::GameObject* projectile = nullptr;
};

TEST_F(TurretTest, TheTurretAimsAtTheNearestZombieItSeesAndFires) {
	// The wall spans z 1.75 to 2.25 and hides the zombie at z = 3. That one is the nearest, so the
	// test fails if the sight check is dropped; the visible one at x = -5 must win.
	wall({0, 0, 2}, {3, 3, 0.5f});
	zombie({0, 0, 3}, 1000.0f);
	TestZombie& seen = zombie({-5, 0, 0}, 1000.0f);
	zombie({0, 0, 12}, 1000.0f);
	Turret& gun = turret({0, 0, 0});
	advance(1.0);
	EXPECT_EQ(gun.targetZombie.get(), &seen.transform());
	EXPECT_NEAR(platform::yawDegrees(gun.transform().rotation()), -90.0f, 2.0f);
	ASSERT_FALSE(seen.hits.empty());
	EXPECT_FLOAT_EQ(seen.hits.front().first, 7.0f);
	EXPECT_FALSE(seen.hits.front().second);
}

TEST_F(TurretTest, TheTurretKeepsASeenTargetUntilItsNextSearch) {
	TestZombie& first = zombie({0, 0, 8}, 1000.0f);
	Turret& gun = turret({0, 0, 0});
	// Set before the first step, in which the turret makes its first search.
	gun.refindTargetTime = 1.5f;
	step();
	ASSERT_EQ(gun.targetZombie.get(), &first.transform());
	TestZombie& nearer = zombie({4, 0, 0}, 1000.0f);
	// After 1.0 s the closer zombie, 4 away against 8, is still ignored; 0.7 s more passes the 1.5
	// s and the new search picks it.
	advance(1.0);
	EXPECT_EQ(gun.targetZombie.get(), &first.transform());
	advance(0.7);
	EXPECT_EQ(gun.targetZombie.get(), &nearer.transform());
}

} // namespace
