/*
 * Drives the special zombie kinds, the kill zone and the boss through a small simulated world and
 * checks the flags, positions and lists they leave behind. Tests of a leap, throw or rally place a
 * standing hero as the target, build the zombie beside or facing it, then step the world and read
 * the outcome. The protester and boss fixtures also wake a WavesManager but keep it disabled, so
 * it serves as data and shared state without running waves. Its run flag, inGameWavesActive, is
 * static, so the code that raises it also lowers it again before the next test.
 */
#include "zombies_fixture.h"

#include "battle/battle_links.h"
#include "battle/units/zombies/boss_zombie.h"
#include "battle/units/zombies/clown_zombie.h"
#include "battle/units/zombies/jumping_zombie.h"
#include "battle/units/zombies/protesting_zombie.h"
#include "battle/units/zombies/zombie_damage_zone.h"
#include "battle/waves/waves_manager.h"
#include "core/data/data_loader.h"
#include "core/data/time_manager.h"
#include "platform/render/effect_components.h"
#include "platform/storage/files.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using zombies_test::ZombiesTest;
using GameModes = GameManager::GameModes;

// The single layer that blocks a leap or a throw here. The tests assign it by hand because the
// zombies are built in code and the builders leave the jump mask empty.
platform::LayerMask obstacles() {
	return platform::physics().mask({"Obstacle"});
}

// The jumping zombie.

TEST_F(ZombiesTest, AJumperLeapsOnlyAlongAClearLineBetweenThreeAndTenMetres) {
	struct Case {
		const char* what;
		float distance;
		bool wall;
		bool jumps;
	};
	// The last two rows sit 0.1 m outside the 3 to 10 m range, and the second differs from the
	// first by the wall alone, so a failing row points at one condition.
	const Case cases[] = {
		{"clear at 6", 6.0f, false, true},
		{"a wall in the way", 6.0f, true, false},
		{"too near", 2.9f, false, false},
		{"too far", 10.1f, false, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		SurvivorHuman& survivor = standingHero({c.distance, 0, 0});
		// The wall stands halfway: for a hero at 6 it is at x = 3, between the two units.
		platform::GameObject* block = c.wall ? &wall({c.distance * 0.5f, 0, 0}, {0.4f, 2, 4}) : nullptr;
		// Speed 0 keeps the distance of the case. At 3 m/s the jumper placed 10.1 m away would be
		// inside 10 m after about 0.03 s and would leap.
		JumpingZombie& jumper = walker<JumpingZombie>({0, 0, 0}, true, 0.0f);
		jumper.maskJumpZombie.mask = obstacles();
		step(2);
		EXPECT_EQ(jumper.isFlying(), c.jumps);
		// A refused leap must not use up the jumper's readiness, so both flags are checked in
		// every case.
		EXPECT_EQ(!jumper.readyToThrow, c.jumps);
		platform::destroy(jumper.gameObject());
		platform::destroy(survivor.gameObject());
		if (block != nullptr) {
			platform::destroy(*block);
		}
		// The world steps once after the removals, so the next jumper meets its own hero and wall
		// and not those of the case before.
		step();
	}
}

TEST_F(ZombiesTest, AJumperComesDownJustPastItsTargetAndMayJumpAgainASecondLater) {
	standingHero({6, 0, 0});
	JumpingZombie& jumper = walker<JumpingZombie>({0, 0, 0}, true, 0.0f);
	jumper.maskJumpZombie.mask = obstacles();
	step(2);
	ASSERT_TRUE(jumper.isFlying());
	float highest = 0.0f;
	while (jumper.isFlying()) {
		// The height is sampled once per step, so the true top may fall between two samples; the
		// tolerance of 0.1 below leaves room for that.
		highest = std::max(highest, jumper.transform().position().y);
		step();
	}
	EXPECT_NEAR(highest, 2.0f, 0.1f);
	EXPECT_GT(jumper.transform().position().x, 5.0f);
	// Exact equality is meant: the landing has to put the unit on the ground, not leave it at the
	// last point of its arc.
	EXPECT_EQ(jumper.transform().position().y, 0.0f);
	EXPECT_TRUE(jumper.navAgent->enabled()) << "on the ground it runs again";
	advance(1.0);
	EXPECT_TRUE(jumper.readyToThrow);
}

// The protesting zombie.

class ProtesterTest : public ZombiesTest {
protected:
	// The base set-up comes first because world() and flow are used right after it. What follows
	// gives the protester a kind to raise, a rank to draw it from and the effect shown at a spawn.
	void SetUp() override {
		ZombiesTest::SetUp();
		platform::GameObject& summoned = world().createTemplate("Summoned");
		summoned.setTag("Dazuzi");
		ZombieHuman& kind = summoned.addComponent<ZombieHuman>();
		kind.countHealth = 20.0f;
		kind.power = 0.4f;
		// The waves' first rank: one group of that kind; the manager is woken, never started.
		platform::GameObject& wavesObject = world().createObject("WavesManager");
		// The object is off while the component is added, so the manager can be disabled before it
		// wakes. Switching the object on then wakes it, but a disabled component does not start.
		wavesObject.setActive(false);
		waves = &wavesObject.addComponent<WavesManager>();
		waves->setEnabled(false);
		wavesObject.setActive(true);
		WavesManager::ZombieVariants group;
		group.variants = {&kind};
		// With one rank holding one group of one kind there is nothing else to draw, so the
		// outcome does not depend on random numbers.
		waves->zombies = {WavesManager::ZombieRank{{group}, {1}}};
		waves->chances = {1};
		platform::GameObject& fx = world().createTemplate("SpawnFx");
		fx.addComponent<platform::ParticleEffect>("sparks");
		flow->zombieSpawnFxTemplate = &fx;
	}
	// Finds the raised zombies by the name a copy of the "Summoned" template gets. The protester
	// is called "Zombie", so it is not counted, and entries whose zombie is gone are skipped.
	std::vector<ZombieHuman*> summons() const {
		std::vector<ZombieHuman*> found;
		for (const auto& entry : flow->zombies) {
			if (ZombieHuman* zombie = entry.get();
				zombie != nullptr && zombie->gameObject().name() == "Summoned(Clone)") {
				found.push_back(zombie);
			}
		}
		return found;
	}
	WavesManager* waves = nullptr;
};

TEST_F(ProtesterTest, NearItsTargetAProtesterStandsAndRaisesThreeZombiesOfTheFirstRank) {
	standingHero({4, 0, 0});
	ProtestingZombie& protester = walker<ProtestingZombie>({0, 0, 0}, true, 3.0f);
	step(2);
	EXPECT_FALSE(protester.readyToSpawn);
	EXPECT_EQ(protester.defaultSpeed, 0.0f) << "it stands while it rallies";
	EXPECT_TRUE(summons().empty());
	// Times from the start of the rally: the three are up by 0.6 s, the speed is back by 1.1 s,
	// and at 1.6 s the second rally is only 0.1 s old, so there are still three. At 2.1 s it has
	// run 0.6 s as well and the count is six.
	advance(0.6);
	const auto raised = summons();
	ASSERT_EQ(raised.size(), 3u);
	for (const ZombieHuman* zombie : raised) {
		const platform::Vec3 offset = zombie->transform().position() - protester.transform().position();
		EXPECT_GE(offset.x, -1.5f);
		EXPECT_LE(offset.x, 1.6f);
		// The effect is looked for below the zombie's own object, so it has to be attached to the
		// summoned unit and not left loose in the world.
		EXPECT_NE(zombie->gameObject().getComponentInChildren<platform::ParticleEffect>(), nullptr);
	}
	advance(0.5);
	// 3 is the agent speed given to walker(), so the rally must have kept it while defaultSpeed
	// was 0.
	EXPECT_FLOAT_EQ(protester.defaultSpeed, 3.0f) << "the rally is over";
	advance(0.5);
	EXPECT_EQ(summons().size(), 3u);
	advance(0.5);
	EXPECT_EQ(summons().size(), 6u) << "the next rally starts 1.5 s after the first";
}

TEST_F(ProtesterTest, AFirstRankWithoutAKindForTheRunRaisesNothingAndSaysSo) {
	// The group may appear only from wave 5 of a story run.
	waves->zombies.front().zombies.front().minWave = 5;
	WavesManager::inGameWavesActive = true;
	// Wave 2 is below the group's minimum of 5, so all three summons find no kind and the log
	// reports 0 of 3.
	waves->currentWave = 2;
	standingHero({4, 0, 0});
	walker<ProtestingZombie>({0, 0, 0}, true, 0.0f);
	// 0.7 s is later than the 0.6 s by which a rally has raised its zombies in the test above, so
	// an empty list means refusal and not a check made too early.
	advance(0.7);
	EXPECT_TRUE(summons().empty());
	EXPECT_TRUE(log().contains("gave 0 of 3 summons"));
	WavesManager::inGameWavesActive = false;
}

TEST_F(ProtesterTest, FartherThanItsSpawnDistanceAProtesterJustChases) {
	standingHero({5.5f, 0, 0});
	ProtestingZombie& protester = walker<ProtestingZombie>({0, 0, 0}, true, 0.0f);
	// One second would be enough for a rally to raise its zombies, and speed 0 holds the protester
	// at 5.5 m for all of it.
	advance(1.0);
	EXPECT_TRUE(protester.readyToSpawn);
	EXPECT_TRUE(summons().empty());
}

// The clown.

class ClownTest : public ZombiesTest {
protected:
	// Builds a clown much as walker() does, with a second collider for its reach. The mask and
	// both volumes are in place before the object is switched on.
	ClownZombie& clownAt(platform::Vec3 at) {
		platform::GameObject& object = unitObject("Clown", "Dazuzi", "Dazuzi", at);
		object.addComponent<platform::Rigidbody>().freezeRotation = true;
		object.addComponent<platform::Collider>().radius = 0.36f;
		auto& reachVolume = object.addComponent<platform::Collider>();
		reachVolume.radius = 2.2f;
		// As a trigger the reach volume reports zombies inside it without pushing them away.
		reachVolume.isTrigger = true;
		object.addComponent<platform::NavMeshAgent>().setSpeed(0.0f);
		ClownZombie& clown = object.addComponent<ClownZombie>();
		clown.maskThrowZombie.mask = obstacles();
		object.setActive(true);
		return clown;
	}
};

TEST_F(ClownTest, AClownThrowsANearbyZombieAtItsTargetButNeverABigOne) {
	struct Case {
		ZombieHuman::ZombieSize size;
		bool thrown;
	};
	for (const Case& c : {Case{ZombieHuman::ZombieSize::Small, true}, Case{ZombieHuman::ZombieSize::Middle, true},
						  Case{ZombieHuman::ZombieSize::Big, false}}) {
		SCOPED_TRACE(static_cast<int>(c.size));
		SurvivorHuman& survivor = standingHero({7, 0, 0});
		ClownZombie& clown = clownAt({0, 0, 0});
		// The zombie waits 1.2 m to the side: inside the 2.2 m reach, but off the line along x
		// from the clown to the hero.
		ZombieHuman& other = walker({0, 0, 1.2f}, true, 0.0f);
		// The size is set after the zombie is switched on but before the next step, so the clown
		// already sees it when it chooses.
		other.size = c.size;
		step(3);
		EXPECT_EQ(other.isFlying(), c.thrown);
		EXPECT_EQ(!clown.readyToThrow, c.thrown);
		if (c.thrown) {
			while (other.isFlying()) {
				step();
			}
			// The zombie starts about 7.1 m from the hero (the root of 49 + 1.44), so ending under
			// 4 m shows that it was carried towards the target.
			EXPECT_LT(glm::length(other.transform().position() - survivor.transform().position()), 4.0f)
				<< "it comes down by the target";
		}
		for (platform::Component* unit : std::initializer_list<platform::Component*>{&clown, &other, &survivor}) {
			platform::destroy(unit->gameObject());
		}
		step();
	}
}

TEST_F(ClownTest, AClownTooNearItsTargetOrWithAWallInTheWayThrowsNothing) {
	struct Case {
		const char* what;
		float targetDistance;
		bool wall;
	};
	for (const Case& c : {Case{"2.5 from its target", 2.5f, false}, Case{"a wall in the way", 7.0f, true}}) {
		SCOPED_TRACE(c.what);
		SurvivorHuman& survivor = standingHero({c.targetDistance, 0, 0});
		// x = 4 lies between the clown at 0 and the hero at 7, and beyond the 2.2 m reach, so the
		// wall blocks the throw without crowding the clown.
		platform::GameObject* block = c.wall ? &wall({4.0f, 0, 0}, {0.4f, 2, 8}) : nullptr;
		ClownZombie& clown = clownAt({0, 0, 0});
		// A zombie fit to be thrown is within reach in both cases, so the refusal comes from the
		// target's distance or the wall.
		ZombieHuman& other = walker({0, 0, 1.2f}, true, 0.0f);
		step(3);
		EXPECT_FALSE(other.isFlying());
		EXPECT_TRUE(clown.readyToThrow);
		for (platform::Component* unit : std::initializer_list<platform::Component*>{&clown, &other, &survivor}) {
			platform::destroy(unit->gameObject());
		}
		if (block != nullptr) {
			platform::destroy(*block);
		}
		step();
	}
}

// The kill zone.

TEST_F(ZombiesTest, TheKillZoneKillsOrdinaryZombiesThatEnterItAndLetsBossesBe) {
	platform::GameObject& zone = unitObject("Zone", "Untagged", "Car", {0, 0, 0});
	zone.addComponent<platform::Rigidbody>().bodyType = platform::BodyType::Kinematic;
	auto& volume = zone.addComponent<platform::Collider>();
	volume.radius = 3.0f;
	volume.isTrigger = true;
	zone.addComponent<ZombieDamageZone>();
	zone.setActive(true);
	// Held through a Ref, which turns empty once the zombie is destroyed; a plain reference would
	// dangle at the check below.
	const platform::Ref<ZombieHuman> zombie = &walker({1, 0, 0}, true, 0.0f, 500.0f);
	// Both units are plain ZombieHuman objects of equal health, so it is the "ZombieBoss" tag that
	// spares this one, not its class.
	ZombieHuman& boss = walker({-1, 0, 0}, true, 0.0f, 500.0f, "ZombieBoss");
	step(3);
	EXPECT_FALSE(zombie) << "killed by maximum health + 10";
	EXPECT_FLOAT_EQ(boss.countHealth, 500.0f);
}

// The boss.

class FakeHud : public platform::Component, public RunHudLink {
public:
	bool pauseReady() const override { return true; }
	// Keeps every refresh in order, so a test can read the latest values and also count how often
	// the bar was updated.
	void RefreshBossHealth(float maximum, float health, const std::string& bossName) override {
		bars.push_back({maximum, health, bossName});
	}
	struct Bar {
		float maximum;
		float health;
		std::string name;
	};
	std::vector<Bar> bars;
};

// Records the texts shown through copies of the template. The lists are static because the text
// goes to a copy that the test holds no pointer to; they outlive a test, so SetUp empties the one
// that is checked.
class FakeFloatingText : public platform::Component, public FloatingTextLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void StartBaseAnimation(const std::string& text) override { base.push_back(text); }
	void StartBossAnimation(const std::string& text) override { shown.push_back(text); }
	static inline std::vector<std::string> shown;
	static inline std::vector<std::string> base;
};

class BossTest : public ZombiesTest {
protected:
	void SetUp() override {
		ZombiesTest::SetUp();
		hub = &zombies_test::startShippedHub(world());
		hud = &world().createObject("GUI").addComponent<FakeHud>();
		platform::GameObject& wavesObject = world().createObject("WavesManager");
		wavesObject.setActive(false);
		waves = &wavesObject.addComponent<WavesManager>();
		waves->setEnabled(false);
		wavesObject.setActive(true);
		// Stands for a boss the waves have sent, so that its death has a flag to clear.
		waves->bossInDaHause = true;
		WavesManager::inGameWavesActive = true;
		platform::GameObject& text = world().createTemplate("FloatingText");
		text.addComponent<FakeFloatingText>();
		flow->floatingTextTemplate = &text;
		FakeFloatingText::shown.clear();
		step();
	}
	// The world goes first, while the hub's shared data still exists for components being torn
	// down; the shared state is reset after that.
	void TearDown() override {
		ZombiesTest::TearDown();
		zombies_test::clearSharedHub();
		WavesManager::inGameWavesActive = false;
	}
	// The name, power and type are set before the next step, in which the boss starts and shows
	// its bar, so the bar already carries the name.
	BossZombie& boss(float health) {
		BossZombie& unit = walker<BossZombie>({30, 0, 0}, true, 0.0f, health, "ZombieBoss");
		unit.myNameIs = "Angry Phil";
		unit.power = 100.0f;
		unit.zombieType = SaveData::ZombieData::ZombieType::BOSS;
		return unit;
	}
	// A boss with no record counts as 0, so callers need not tell a missing entry from an empty
	// one.
	std::int32_t killedCount(const std::string& name) const {
		for (const auto& record : *DataLoader::playerData->killedBosses) {
			if (record.name == name) {
				return record.count;
			}
		}
		return 0;
	}

	DataLoader* hub = nullptr;
	FakeHud* hud = nullptr;
	WavesManager* waves = nullptr;
};

TEST_F(BossTest, TheBossBarFollowsEveryHitAndTheKillPaysTheBountyOnce) {
	BossZombie& unit = boss(300.0f);
	step();
	ASSERT_EQ(hud->bars.size(), 1u) << "the bar shows when the boss starts";
	EXPECT_EQ(hud->bars.back().name, "Angry Phil");
	EXPECT_FLOAT_EQ(hud->bars.back().health, 300.0f);
	unit.TakeDamage(100.0f, false);
	EXPECT_FLOAT_EQ(hud->bars.back().health, 200.0f);
	EXPECT_EQ(killedCount("Angry Phil"), 0);

	// Compared as a difference, because the hub may already hold groups before the kill.
	const std::size_t groupsBefore = hub->killedZombies.size();
	// 200 - 250 leaves -50, so this blow kills. The next one must change nothing: the bar stays at
	// three refreshes, one at the start and one for each of the two hits that counted.
	unit.TakeDamage(250.0f, false);
	unit.TakeDamage(50.0f, false);
	EXPECT_EQ(killedCount("Angry Phil"), 1) << "a second hit on the dead boss pays nothing";
	ASSERT_EQ(hub->killedZombies.size(), groupsBefore + 1);
	// SaveKilledBoss with power x 1.4 = 140: a boss group of power 140 x 2 x 2.
	EXPECT_FLOAT_EQ(hub->killedZombies.back().power, 560.0f);
	EXPECT_FALSE(waves->bossInDaHause) << "the waves know the boss is dead";
	EXPECT_TRUE(WavesManager::inGameWavesActive);
	ASSERT_EQ(FakeFloatingText::shown.size(), 1u);
	EXPECT_FALSE(FakeFloatingText::shown.front().empty());
	EXPECT_LE(hud->bars.back().health, 0.0f);
	EXPECT_EQ(hud->bars.size(), 3u) << "one bar refresh per hit on the living boss";
}

TEST_F(BossTest, TheDailyBossStopsTheWavesInsteadOfEndingABoss) {
	flow->currentGameMode = GameModes::DailyBoss;
	BossZombie& unit = boss(100.0f);
	step();
	// Damage equal to the remaining health brings it to exactly 0, which already counts as a kill.
	unit.TakeDamage(100.0f, false);
	EXPECT_FALSE(WavesManager::inGameWavesActive) << "the waves stop";
	// The reverse of a story kill, where this flag falls and the waves go on. The kill itself is
	// recorded in both modes.
	EXPECT_TRUE(waves->bossInDaHause);
	EXPECT_EQ(killedCount("Angry Phil"), 1);
}

} // namespace
