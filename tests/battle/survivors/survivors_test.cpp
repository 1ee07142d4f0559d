/*
 * Follows new survivors from their creation to their joining the squad. SpawnManager puts a
 * sleeper on a ready point or a parachute over the squad, and each carries a hero that becomes a
 * squad member when it is touched or lands. The flow counts the waiting sleepers, the marker aims
 * at them, and the squad list shows who has joined. Points need a frame to list themselves with
 * the manager, so tests step after placing them and before dropping.
 */
#include "battle/survivors/new_survivor.h"
#include "battle/survivors/new_survivor_pointer.h"
#include "battle/survivors/parashute.h"
#include "battle/survivors/spawn_manager.h"
#include "battle/survivors/survivor_spawn.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scenefile/template_library.h"

#include "../flow/flow_fixture.h"

#include <set>

namespace {

using HeroType = SaveData::HeroData::HeroType;
using platform::Vec3;

class SurvivorsTest : public flow_test::FlowTest {
protected:
	void SetUp() override {
		FlowTest::SetUp();
		startedFlow();
		spawner = &add<SpawnManager>("SpawnManager");
		// Tests that need timed drops set their own delay before StartGame; the others call the
		// drops by hand.
		spawner->dropDelay = 0.0f;
		// The templates and the chances are parallel lists: entry i of one belongs to entry i of
		// the other, in this order of kinds.
		for (const HeroType kind : {HeroType::AUTOMATIC, HeroType::SHOTGUN, HeroType::MEDIC}) {
			spawner->survivors.emplace_back(&sleeperTemplate(kind));
			spawner->chances.push_back(5);
		}
		platform::GameObject& chute = world().createTemplate("Parachute");
		chute.addComponent<Parashute>();
		spawner->parashuteTemplate = &chute;
		squadAt(Vec3(0.0f));
	}

	// Makes a template with a trigger volume of radius 0.8, which is what lets a sleeper notice
	// the squad's touch.
	platform::GameObject& sleeperTemplate(HeroType kind) {
		platform::GameObject& object = world().createTemplate("Sleeper");
		auto& volume = object.addComponent<platform::Collider>();
		volume.isTrigger = true;
		volume.radius = 0.8f;
		object.addComponent<NewSurvivor>().heroType = kind;
		return object;
	}

	/// Moves the squad (and so the camera target) and runs one frame.
	void squadAt(Vec3 at) {
		// All heroes go to the same spot, so the squad's centre is that spot too. The camera
		// target is also set directly, which moves it even before the heroes' bodies have
		// followed.
		for (SurvivorHuman* hero : heroes()) {
			hero->rigid->movePosition(at);
		}
		cameraTarget->transform().setPosition(at);
		step();
	}

	// World 1 is the one the fixture plays. A test passes 2 for a point that must stay unused and
	// 0 for the tutorial's point.
	SurvivorSpawn& spawnPoint(Vec3 at, std::int32_t worldNumber = 1) {
		platform::GameObject& object = world().createObject("SurvivorSpawn");
		object.transform().setPosition(at);
		SurvivorSpawn& point = object.addComponent<SurvivorSpawn>();
		point.worldNumber = worldNumber;
		return point;
	}

	void open(HeroType kind, bool opened) {
		(*DataLoader::playerData->heroData)[static_cast<std::size_t>(kind)].isOpened = opened;
	}

	std::vector<NewSurvivor*> sleepers() { return world().findObjectsOfType<NewSurvivor>(); }

	SpawnManager* spawner = nullptr;
};

TEST_F(SurvivorsTest, OnlyReadyPointsFartherThanTwentyFromTheSquadGetASleeper) {
	// With the squad at the origin, 19 is too near and 21 is far enough. The third point is 30
	// away but belongs to world 2, so distance alone does not make a point usable.
	SurvivorSpawn& near = spawnPoint(Vec3(19, 0, 0));
	SurvivorSpawn& far = spawnPoint(Vec3(-21, 0, 0));
	spawnPoint(Vec3(0, 0, 30), 2);
	step();
	ASSERT_EQ(spawner->survivorSpawns.size(), 3u);
	spawner->OneMoreDrop();
	step();
	EXPECT_FALSE(near.newSurvivor);
	ASSERT_TRUE(far.newSurvivor);
	EXPECT_EQ(far.newSurvivor->transform().position(), far.transform().position());
	EXPECT_EQ(flow->newSurvivorsLeft, 1);
	EXPECT_FALSE(far.isReady()) << "a point holds one sleeper";
}

TEST_F(SurvivorsTest, AFourthDropOnThreeReadyPointsIsRefusedAndTheCountRisesByThree) {
	for (int i = 0; i < 3; ++i) {
		spawnPoint(Vec3(30.0f + 5.0f * static_cast<float>(i), 0, 30));
	}
	step();
	for (int i = 0; i < 4; ++i) {
		// A filled point is no longer ready, so the first three calls use up the points and the
		// fourth only logs its refusal.
		spawner->OneMoreDrop();
	}
	step();
	EXPECT_EQ(sleepers().size(), 3u);
	EXPECT_EQ(flow->newSurvivorsLeft, 3);
	EXPECT_EQ(log().count(SpawnManager::kNoPlacesLine), 1u);
}

TEST_F(SurvivorsTest, NewSurvivorsAreOnlyOfOpenedKindsDrawnByWeight) {
	// The weights follow the order automatic, shotgun, medic. Automatic has weight 0 and is closed
	// as well, so the first draws can only give the medic.
	spawner->chances = {0, 5, 5};
	open(HeroType::AUTOMATIC, false);
	open(HeroType::MEDIC, true);
	for (int i = 0; i < 50; ++i) {
		EXPECT_EQ(spawner->GetRandomSurvivorType(), HeroType::MEDIC);
	}
	open(HeroType::SHOTGUN, true);
	std::set<HeroType> seen;
	// Both kinds have the same weight of 5, so 200 draws without one of them are practically
	// impossible.
	for (int i = 0; i < 200; ++i) {
		seen.insert(*spawner->GetRandomSurvivorType());
	}
	EXPECT_EQ(seen, (std::set<HeroType>{HeroType::SHOTGUN, HeroType::MEDIC}));

	// No opened kind with a positive weight: nothing is drawn, nothing dropped, nothing counted.
	open(HeroType::SHOTGUN, false);
	open(HeroType::MEDIC, false);
	// The automatic kind is open now but has weight 0, so being opened is not enough to be drawn.
	open(HeroType::AUTOMATIC, true);
	EXPECT_FALSE(spawner->GetRandomSurvivorType());
	spawnPoint(Vec3(30, 0, 30));
	step();
	spawner->OneMoreDrop();
	// A parachute needs a kind as well, so it reports failure where the ground drop just does
	// nothing.
	EXPECT_FALSE(spawner->OneMoreParashute());
	step();
	EXPECT_TRUE(sleepers().empty());
	EXPECT_EQ(flow->newSurvivorsLeft, 0);
}

TEST_F(SurvivorsTest, ASleeperTouchedByTheSquadWakesAndJoinsItOnce) {
	SurvivorSpawn& point = spawnPoint(Vec3(25, 0, 0));
	step();
	spawner->OneMoreDrop();
	step(2);
	NewSurvivor* sleeper = point.newSurvivor.get();
	ASSERT_NE(sleeper, nullptr);
	// This pointer is kept past the sleeper's end: the hero inside is a separate object that lives
	// on, and the later checks prove that the same one joined.
	SurvivorHuman* sleeping = sleeper->survivor.get();
	ASSERT_NE(sleeping, nullptr);
	EXPECT_FALSE(sleeping->enabled());
	EXPECT_EQ(heroes().size(), 1u) << "a sleeping hero is no squad member";
	// The figure is drawn on the hero's body.
	const auto* figure = sleeping->gameObject().getComponentInChildren<platform::FigureRenderer>(true);
	ASSERT_NE(figure, nullptr);
	EXPECT_TRUE(figure->fallen) << "a sleeper lies on the ground";

	squadAt(Vec3(25, 0, 0));
	step(3);
	EXPECT_TRUE(sleepers().empty());
	EXPECT_TRUE(point.isReady());
	const auto squad = heroes();
	ASSERT_EQ(squad.size(), 2u);
	// Exactly one entry: further contact during the three frames must not add the hero to the
	// squad again.
	EXPECT_EQ(std::count(squad.begin(), squad.end(), sleeping), 1);
	EXPECT_TRUE(sleeping->enabled());
	EXPECT_FALSE(figure->fallen);
	EXPECT_EQ(sleeping->transform().position().y, 0.0f);
	EXPECT_EQ(flow->newSurvivorsLeft, 0);
	EXPECT_EQ(hub->pickedSurvivors[0], 1);
}

TEST_F(SurvivorsTest, TheSurvivorMarkerAimsAtTheWaitingSleepersOnly) {
	NewSurvivorPointer& pointer = add<NewSurvivorPointer>("SurvivorMarker");
	spawnPoint(Vec3(25, 0, 0));
	spawnPoint(Vec3(-25, 0, 0));
	step();
	EXPECT_TRUE(pointer.targets.empty());
	// Either of the two points may get the sleeper, so its position is read from the sleeper
	// itself.
	spawner->OneMoreDrop();
	step(2);
	const Vec3 at = sleepers().at(0)->transform().position();
	ASSERT_EQ(pointer.targets.size(), 1u);
	EXPECT_EQ(pointer.targets[0], at);
	squadAt(at);
	step(3);
	EXPECT_TRUE(pointer.targets.empty()) << "a woken survivor is no target";
}

TEST_F(SurvivorsTest, TheRunStartPlacesTheWorldsSleepersAndThenDropsOneEveryDelay) {
	// The points stand at x = -30 with z from -30 to 20, so all six are more than 20 from the
	// squad at the origin. That leaves enough free points for two sleepers at the start and the
	// timed drops.
	for (int i = 0; i < 6; ++i) {
		spawnPoint(Vec3(-30.0f, 0, -30.0f + 10.0f * static_cast<float>(i)));
	}
	step();
	spawner->countRecumbentSurvivorsByLevel.assign(4, SpawnManager::CRSB{std::vector<std::int32_t>(50, 2)});
	spawner->dropDelay = 20.0f;
	spawner->StartGame();
	step();
	EXPECT_EQ(sleepers().size(), 2u);
	// Half a second past the delay keeps the check clear of the exact moment of the drop. The next
	// 20 seconds end at 40.5, just after the second one.
	advance(20.5);
	EXPECT_EQ(sleepers().size(), 3u);
	advance(20.0);
	EXPECT_EQ(sleepers().size(), 4u);
	spawner->StopIt();
	// This passes the 60-second mark, where a third timed drop would have come without StopIt.
	advance(25.0);
	EXPECT_EQ(sleepers().size(), 4u);
}

TEST_F(SurvivorsTest, TheTutorialRunGetsOnlyTheTutorialSurvivorOnTheTutorialPoint) {
	spawnPoint(Vec3(30, 0, 30));
	// World number 0 marks the tutorial's point, and the ordinary point above is there to show
	// that it stays empty.
	SurvivorSpawn& tutorial = spawnPoint(Vec3(-40, 0, -45), 0);
	step();
	flow->isTutorialNow = true;
	spawner->countRecumbentSurvivorsByLevel.assign(4, SpawnManager::CRSB{std::vector<std::int32_t>(50, 2)});
	spawner->dropDelay = 20.0f;
	spawner->StartGame();
	// Longer than one delay, so both the sleepers of the run start and the first timed drop would
	// have shown up by now.
	advance(25.0);
	EXPECT_TRUE(sleepers().empty());
	spawner->TutorialDrop();
	EXPECT_TRUE(tutorial.newSurvivor);
	EXPECT_EQ(flow->newSurvivorsLeft, 1);
}

TEST_F(SurvivorsTest, AParachuteLandsOnTheSquadAndItsHeroJoins) {
	ASSERT_TRUE(spawner->OneMoreParashute());
	step(2);
	const auto chutes = world().findObjectsOfType<Parashute>();
	ASSERT_EQ(chutes.size(), 1u);
	// The parachute starts about 15 above the ground; the tolerance allows for the fall during the
	// two frames already run.
	EXPECT_NEAR(chutes[0]->transform().position().y, 15.0f, 0.5f);
	advance(3.0);
	EXPECT_TRUE(world().findObjectsOfType<Parashute>().empty());
	const auto squad = heroes();
	ASSERT_EQ(squad.size(), 2u);
	EXPECT_LT(glm::length(squad[1]->transform().position()), 1.0f);
	EXPECT_TRUE(squad[1]->enabled());
}

TEST_F(SurvivorsTest, AParachuteInTheAirKeepsTheRunAliveWhenTheLastHeroDies) {
	flow->Go();
	ASSERT_TRUE(spawner->OneMoreParashute());
	step(2);
	SurvivorHuman& last = *heroes().at(0);
	// The hero is taken out of the flow's count while its object still exists, since the call
	// needs a reference to it.
	flow->DecreaseSurvivor(last);
	world().destroy(last.gameObject());
	step();
	EXPECT_EQ(parts->calls.count("menu.GameOver"), 0);
	advance(3.0);
	// The one hero left is the one the parachute brought; the old squad is gone.
	EXPECT_EQ(heroes().size(), 1u);
	EXPECT_EQ(parts->calls.count("menu.GameOver"), 0);
}

TEST_F(SurvivorsTest, GoingBackToTheMenuRemovesSleepersAndParachutesWithTheirHeroes) {
	flow->Go();
	spawnPoint(Vec3(30, 0, 30));
	step();
	spawner->OneMoreDrop();
	ASSERT_TRUE(spawner->OneMoreParashute());
	step(2);
	flow->Reset();
	step(2);
	EXPECT_TRUE(sleepers().empty());
	EXPECT_TRUE(world().findObjectsOfType<Parashute>().empty());
	// Compares all heroes in the world with those in the squad. A hero left behind by a removed
	// sleeper or parachute would make the first number larger.
	EXPECT_EQ(world().findObjectsOfType<SurvivorHuman>(true).size(), heroes().size());
}

} // namespace
