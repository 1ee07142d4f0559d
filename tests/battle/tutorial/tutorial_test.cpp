/*
 * Walks the tutorial from the first steps through the zombie wave to the rescue by moving the
 * camera target, killing zombies and pressing OK by hand. SetUp builds the spawner, the survivor
 * point and the tutorial's panels before the flow starts, so a test begins at stage 0 with the
 * first panel shown. Distance walked drops a survivor and then opens the fight, and both
 * explanations that follow stop world time while they wait for OK. The checks come after step or
 * advance, which run the frames in which the tutorial reacts.
 */
#include "battle/survivors/new_survivor.h"
#include "battle/survivors/spawn_manager.h"
#include "battle/survivors/survivor_spawn.h"
#include "battle/tutorial/tutorial.h"
#include "platform/physics/physics_components.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"

#include "../flow/flow_fixture.h"

namespace {

using flow_test::TestZombie;
using platform::Vec3;

/// A first run on the flow's small worlds: the tutorial with plain objects for its panels, the spawner
/// with a survivor point in the tutorial's area. The camera target is moved by hand, as a walking
/// squad moves it.
class TutorialTest : public flow_test::FlowTest {
protected:
	void SetUp() override {
		FlowTest::SetUp();
		// The rescue test ends with this key set, so it is cleared here to make every test start
		// as a first run.
		platform::prefs().deleteKey(StaticConstants::TutorialCompleted);
		spawner = &add<SpawnManager>("SpawnManager");
		platform::GameObject& sleeper = world().createTemplate("Sleeper");
		sleeper.addComponent<NewSurvivor>();
		spawner->survivors = {&sleeper};
		spawner->chances = {1};
		platform::GameObject& point = world().createObject("TutorialSurvivorPoint");
		point.transform().setPosition(kTutorialStart + Vec3(0, 0, 12));
		survivorPoint = &point.addComponent<SurvivorSpawn>();
		survivorPoint->worldNumber = 0;

		platform::GameObject& object = world().createObject("Tutorial");
		// The object stays inactive until its panels and button are assigned, so the tutorial does
		// not wake with null fields.
		object.setActive(false);
		tutorial = &object.addComponent<Tutorial>();
		tutorial->firstMoveUI = &panel("FirstMove");
		tutorial->KillZombiesUI = &panel("KillZombies");
		tutorial->FindSurvUI = &panel("FindSurv");
		platform::Canvas& canvas = platform::createCanvas(world(), "Canvas");
		platform::RectTransform& button =
			platform::createUiObject(world(), "ButtonOK", *canvas.getComponent<platform::RectTransform>());
		tutorial->buttonOK = &button.gameObject().addComponent<platform::Button>();
		// As the content binds it.
		tutorial->buttonOK->onClick().addListener([this] { tutorial->Continue(); });
		platform::createUiObject(world(), "Text", button).gameObject().addComponent<platform::Text>();
		button.gameObject().setActive(false);
		object.setActive(true);

		startedFlow();
		// With its own component off, the target changes position only through the tests' moves,
		// which keeps the walked distances exact.
		cameraTarget->setEnabled(false);
		// A fatal failure in SetUp skips the test body, so no test runs on a flow that is not in
		// its tutorial.
		ASSERT_TRUE(flow->isTutorialNow);
		step();
		ASSERT_EQ(tutorial->tutorialStage, 0);
		ASSERT_TRUE(tutorial->firstMoveUI->activeSelf());
	}

	platform::GameObject& panel(const char* name) {
		platform::GameObject& made = world().createObject(name);
		made.setActive(false);
		return made;
	}

	/// The squad's centre moves by `delta`, one frame.
	void walk(Vec3 delta) {
		cameraTarget->transform().translate(delta);
		step();
	}

	/// Lets the pause count down and presses OK.
	void pressOkAfterCountdown() {
		// Four seconds outlast the countdown, which goes on while the time scale is 0. A failed
		// ASSERT here leaves only this helper, and the calling test continues.
		advance(4.0);
		ASSERT_TRUE(tutorial->buttonOK->interactable());
		tutorial->buttonOK->click();
		step();
	}

	// The Sleeper template carries the same component but is not found by this search, so an empty
	// list means that nothing was dropped yet.
	std::vector<NewSurvivor*> sleepers() { return world().findObjectsOfType<NewSurvivor>(); }

	SpawnManager* spawner = nullptr;
	SurvivorSpawn* survivorPoint = nullptr;
	Tutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, WalkingBackAndForthCountsAndTheSurvivorIsDroppedOnceJustPastTheFirstSteps) {
	walk(Vec3(0, 0, 0.2f));
	walk(Vec3(0, 0, 0.1f));
	EXPECT_TRUE(sleepers().empty()) << "0.3 m is not enough";
	walk(Vec3(0, 0, 0.1f));
	step();
	EXPECT_EQ(sleepers().size(), 1u) << "dropped on the first frame past 0.35 m";
	EXPECT_FALSE(tutorial->firstMoveUI->activeSelf());
	EXPECT_EQ(flow->newSurvivorsLeft, 1);
	// The round trips have no net displacement, yet they add 6 m of path to the first 0.4 m. The
	// last metre then makes 7.4 m, which is past the 7 m limit.
	for (int i = 0; i < 3; ++i) {
		walk(Vec3(1, 0, 0));
		walk(Vec3(-1, 0, 0));
	}
	EXPECT_NEAR(tutorial->movedDistance, 6.4f, 1e-3f);
	EXPECT_EQ(tutorial->tutorialStage, 0) << "back and forth adds up, but 6.4 m is not 7";
	walk(Vec3(1, 0, 0));
	step();
	EXPECT_EQ(tutorial->tutorialStage, 1);
	EXPECT_EQ(sleepers().size(), 1u) << "never a second one";
}

TEST_F(TutorialTest, AnEmptyWaveWaitsForTheFirstPauseBeforeTheSecondOne) {
	// One 8 m move passes both the 0.35 m drop and the 7 m limit, so the fight opens without any
	// steps in between.
	walk(Vec3(0, 0, 8));
	step();
	ASSERT_EQ(tutorial->tutorialStage, 1);
	// No zombie came, yet the fight stays until its explanation was read.
	advance(2.0);
	EXPECT_EQ(tutorial->tutorialStage, 1);
	EXPECT_TRUE(tutorial->KillZombiesUI->activeSelf());
	EXPECT_FALSE(tutorial->buttonOK->interactable());
	EXPECT_EQ(world().time().timeScale(), 0.0f);
	pressOkAfterCountdown();
	EXPECT_FALSE(tutorial->KillZombiesUI->activeSelf());
	EXPECT_EQ(world().time().timeScale(), 1.0f);
	step();
	EXPECT_EQ(tutorial->tutorialStage, 2);
	advance(2.0);
	EXPECT_TRUE(tutorial->FindSurvUI->activeSelf());
	EXPECT_EQ(world().time().timeScale(), 0.0f);
}

TEST_F(TutorialTest, TheRescueEndsOnlyOnceTheSurvivorIsTakenAndNoZombieIsLeftThenPaysAndEndsTheRun) {
	walk(Vec3(0, 0, 0.5f));
	step();
	ASSERT_TRUE(survivorPoint->newSurvivor);
	walk(Vec3(0, 0, 8));
	step();
	// The tutorial wave.
	TestZombie& zombie = spawnZombie();
	// The living zombie must hold stage 1 even after OK is pressed; only its death lets the rescue
	// begin.
	step(2);
	pressOkAfterCountdown();
	ASSERT_EQ(tutorial->tutorialStage, 1);
	zombie.TakeDamage(100.0f, false);
	step(2);
	ASSERT_EQ(tutorial->tutorialStage, 2);
	pressOkAfterCountdown();

	TestZombie& late = spawnZombie();
	step(3);
	EXPECT_EQ(tutorial->tutorialStage, 2) << "a survivor waits and a zombie is left";
	late.TakeDamage(100.0f, false);
	step(3);
	EXPECT_EQ(tutorial->tutorialStage, 2) << "the survivor still waits";

	const double gold = DataLoader::playerData->money;
	// The Ref turns false once the tutorial is destroyed, while the raw fixture pointer would
	// dangle, so it is taken before the run ends.
	const platform::Ref<Tutorial> running = tutorial;
	// Both zombies are dead by now, so removing the survivor's object clears the last thing that
	// holds stage 2.
	world().destroy(survivorPoint->newSurvivor->gameObject());
	step(3);
	EXPECT_FALSE(running) << "the tutorial removed itself";
	EXPECT_EQ(hub->GetCurrentPlayerLevel(), 2);
	EXPECT_DOUBLE_EQ(DataLoader::playerData->money, gold + 200.0);
	EXPECT_EQ(parts->calls.count("menu.GameOver"), 1);
	EXPECT_TRUE(platform::prefs().hasKey(StaticConstants::TutorialCompleted));
	EXPECT_FALSE(flow->isTutorialNow);
}

// Stage -1 is put back by hand, so the step has to reach stage 0 again. A check that took position
// zero to mean "not placed yet" would stay at -1.
TEST_F(TutorialTest, ASquadStandingAtTheWorldOriginStillCountsAsPlaced) {
	// A tutorial point at the origin leaves the camera target where it stood before the squad came.
	tutorial->tutorialStage = -1;
	cameraTarget->transform().setPosition(Vec3(0.0f));
	step();
	EXPECT_EQ(tutorial->tutorialStage, 0);
}

} // namespace
