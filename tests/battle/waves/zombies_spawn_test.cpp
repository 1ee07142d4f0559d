/*
 * Drives timed zombie spawns from a single point, and the boss's search for a free spot, inside a
 * live headless world. The spawn tests start a run, advance the clock and count only the copies
 * close to the point, so zombies listed far away can fill the cap without entering the result. The
 * boss tests share a camera and a ground box, from which the fixture takes two view corners once.
 * Expected spots are then computed from those corners with the same percentage helpers the search
 * class exposes.
 */
#include "waves_fixture.h"

#include "platform/physics/physics_components.h"
#include "platform/render/camera_components.h"

namespace {

using waves_test::GameModes;
using waves_test::WavesTest;

/// Spawn runs on a point of their own, with the flow idle in World1 and its idle waves stopped.
class SpawnRun : public WavesTest {
protected:
	void SetUp() override {
		WavesTest::SetUp();
		startWorld();
		waves->StopIt();
		platform::GameObject& object = world().createObject("Point");
		object.transform().setPosition(kAt);
		point = &object.addComponent<ZombiesSpawn>();
		// Set before any step runs. Story points register with the waves when they start, while
		// idle ones stay off that list.
		point->isIdleSpawn = true;
	}

	/// `count` zombies listed with the flow, standing far away.
	void listZombies(int count) {
		for (int i = 0; i < count; ++i) {
			// About 198 units from the point, so these zombies use up the cap but never pass the
			// distance test in made().
			spawnZombie().transform().setPosition({200, 0, 200});
		}
		step();
		// A failed ASSERT leaves only this helper; the calling test carries on after it.
		ASSERT_EQ(listed().size(), static_cast<std::size_t>(count));
	}

	/// The copies the run made (near the point).
	std::vector<ZombieHuman*> made() {
		std::vector<ZombieHuman*> near;
		for (ZombieHuman* zombie : zombieCopies()) {
			// Measured in three dimensions: a zombie lands 3 below the point and up to 2 away in x
			// and z, which is at most about 4.1, inside the limit of 5.
			if (glm::distance(zombie->transform().position(), kAt) < 5.0f) {
				near.push_back(zombie);
			}
		}
		return near;
	}

	// The point hangs 3 above the ground, which lets a test tell landing at y 0 from copying the
	// point's height.
	static constexpr platform::Vec3 kAt{60, 3, 60};
	ZombiesSpawn* point = nullptr;
};

TEST_F(SpawnRun, SpendsTheBudgetOneZombieEveryTenthOfASecondBesideThePointOnTheGround) {
	// A weak zombie costs 1, so the budget falls 3.5, 2.5, 1.5, 0.5 with spawns at about 0, 0.1,
	// 0.2 and 0.3 s. The check at 0.15 s falls between the second and the third.
	point->Spawn(4.5f, false);
	EXPECT_EQ(made().size(), 1u) << "the first zombie comes at once";
	advance(0.15);
	EXPECT_EQ(made().size(), 2u);
	advance(1.0);
	const auto zombies = made();
	ASSERT_EQ(zombies.size(), 4u) << "4.5 power buys four weak zombies: the rest, 0.5, buys none";
	for (ZombieHuman* zombie : zombies) {
		const platform::Vec3 at = zombie->transform().position();
		EXPECT_EQ(at.y, 0.0f) << "whatever the height of the point";
		// The allowed box is lopsided: from 1 below to 2 above the point on both axes.
		EXPECT_GE(at.x, kAt.x - 1.0f);
		EXPECT_LE(at.x, kAt.x + 2.0f);
		EXPECT_GE(at.z, kAt.z - 1.0f);
		EXPECT_LE(at.z, kAt.z + 2.0f);
		EXPECT_TRUE(zombie->isActive);
		EXPECT_EQ(zombie->transform().rotation(), platform::kIdentityRotation);
	}
}

TEST_F(SpawnRun, ABudgetBelowTheCheapestKindSpawnsNothing) {
	point->Spawn(0.9f, false);
	advance(1.0);
	EXPECT_TRUE(made().empty());
}

TEST_F(SpawnRun, TheCapOfFortyCountsTheListedZombiesOnceWhenTheRunStarts) {
	struct Case {
		int listed;
		std::size_t made;
	};
	// The room is 40 minus the listed zombies, so 39 leaves 1 and 30 leaves 10, while 45 has to
	// give none rather than a negative count.
	for (const Case& c : {Case{39, 1}, Case{40, 0}, Case{45, 0}, Case{30, 10}}) {
		SCOPED_TRACE(c.listed);
		// The cases share one world, and listZombies checks for an exact count, so the zombies of
		// the previous case must be gone first.
		flow->KillAll();
		step();
		listZombies(c.listed);
		// The plain Spawn() draws on this budget. 1000 is far more than the cap admits, so the cap
		// alone decides the result.
		waves->maxCurrentWavePower = 1000.0f;
		point->Spawn();
		advance(3.0);
		EXPECT_EQ(made().size(), c.made);
		for (ZombieHuman* zombie : made()) {
			platform::destroy(zombie->gameObject());
		}
		step();
	}
}

TEST_F(SpawnRun, SleepingRunsIgnoreTheCapAndKeepTheirZombiesAsleepWhenAnAwakeRunStartsOnThePoint) {
	listZombies(40);
	point->Spawn(5.0f, true);
	// Raised after the sleeping run has started, so that run began with the cap already full. The
	// awake run needs the higher limit: 40 listed zombies would otherwise leave it no room for its
	// three.
	waves->maxCountZombies = 100;
	point->Spawn(3.0f, false);
	// The first run still has zombies to make at this moment. Finding five asleep out of eight
	// shows that it keeps its own setting and doesn't read this flag again.
	EXPECT_FALSE(point->spawnInactiveZombies) << "the point's flag follows the last start";
	advance(1.5);
	const auto zombies = made();
	const auto asleep = std::count_if(zombies.begin(), zombies.end(), [](ZombieHuman* z) { return !z->isActive; });
	EXPECT_EQ(asleep, 5);
	EXPECT_EQ(zombies.size(), 8u);
}

TEST_F(SpawnRun, ARunEndsAtItsNextStepOnceTheModeChanges) {
	point->Spawn(10.0f, false);
	// Copies come at about 0, 0.1 and 0.2 s, so three of the ten exist and the run is still going
	// when the mode changes.
	advance(0.25);
	const std::size_t before = made().size();
	ASSERT_EQ(before, 3u);
	flow->currentGameMode = GameModes::GamePlay;
	advance(1.5);
	EXPECT_EQ(made().size(), before);
}

TEST_F(SpawnRun, TheWavesCapStopsAPlainSpawnButNotOneWithItsOwnBudget) {
	listZombies(40);
	// There is power to spend, so an empty result comes from the 40 listed zombies alone.
	waves->maxCurrentWavePower = 10.0f;
	point->Spawn();
	advance(0.5);
	EXPECT_TRUE(made().empty());
	point->Spawn(2.0f, false);
	advance(0.5);
	EXPECT_TRUE(made().empty()) << "with no room left an awake run ends at once";
}

TEST_F(WavesTest, StoryPointsRegisterWhenTheyStartAndResetForgetsThem) {
	startWorld();
	EXPECT_EQ(waves->zombiesSpawns.size(), 9u) << "five story points and four world-0 points; idle points never";
	waves->Reset();
	EXPECT_TRUE(waves->zombiesSpawns.empty());
}

// The boss spot search.

class BossSpot : public testing_support::HeadlessWorldTest {
protected:
	void SetUp() override {
		platform::GameObject& camera = world().createObject("Camera");
		cam = &camera.addComponent<platform::CameraComponent>();
		cam->setView(60.0f, 19.0f);
		cam->setFieldOfView(60.0f);
		cam->setViewportSize(540, 960);
		addBox("Ground", "Ground", {0, 0, 0}, {300, 1, 300}, false);
		platform::GameObject& object = world().createObject("BossSpawnManager");
		object.transform().setPosition({0, 0, -5});
		spots = &object.addComponent<BossSpawnManager>();
		spots->cam = cam;
		// The ground has to be in the physics world before the corners are read, since a corner
		// without ground under it comes out as the origin.
		step();
		a = spots->GetViewportPoint(0, 0);
		b = spots->GetViewportPoint(1, 1);
		d = glm::distance(a, b);
	}

	platform::GameObject& addBox(const char* name, const char* layer, platform::Vec3 at, platform::Vec3 size,
								 bool trigger, const char* tag = nullptr) {
		platform::GameObject& object = world().createObject(name);
		object.setActive(false);
		object.setTag(tag != nullptr ? tag : name);
		// The lookup is dereferenced unchecked, so the layer must be one the physics system knows.
		object.setLayer(*world().system<platform::PhysicsSystem>().layers().find(layer));
		object.transform().setPosition(at);
		auto& collider = object.addComponent<platform::Collider>();
		collider.shape = platform::ShapeType::Box;
		collider.size = size;
		collider.isTrigger = trigger;
		object.setActive(true);
		return object;
	}

	platform::Vec3 candidate(float fx, float fz) const {
		return {BossSpawnManager::GetXPercentage(fx, a, b), 0.0f, BossSpawnManager::GetZPercentage(fz, a, b)};
	}

	std::optional<platform::Vec3> found() {
		platform::Vec3 at{0.0f};
		return spots->GetSpawnPosition(at) ? std::optional(at) : std::nullopt;
	}

	platform::CameraComponent* cam = nullptr;
	BossSpawnManager* spots = nullptr;
	platform::Vec3 a{0.0f};
	platform::Vec3 b{0.0f};
	float d = 0.0f;
};

TEST_F(BossSpot, CandidatesRunInFiveRowsOfTwentyColumns) {
	const std::vector<float> rows = BossSpawnManager::CandidateRows();
	// The order matters because the search takes the first free candidate: four rows fall by 0.05,
	// then the last jumps down to 0.05.
	const std::vector<float> expectedRows = {0.65f, 0.60f, 0.55f, 0.50f, 0.05f};
	ASSERT_EQ(rows.size(), expectedRows.size());
	for (std::size_t i = 0; i < rows.size(); ++i) {
		EXPECT_NEAR(rows[i], expectedRows[i], 1e-5f);
	}
	const std::vector<float> columns = BossSpawnManager::CandidateColumns();
	ASSERT_EQ(columns.size(), 20u);
	EXPECT_EQ(columns.front(), 0.0f);
	EXPECT_NEAR(columns.back(), 0.95f, 1e-5f);
}

TEST_F(BossSpot, TheViewCornersLieOnTheGroundAndTheFirstFreeCandidateWins) {
	EXPECT_LT(a.x, b.x);
	EXPECT_LT(a.z, b.z);
	EXPECT_EQ(a.y, 0.0f);
	const auto spot = found();
	ASSERT_TRUE(spot);
	// Exact equality works because both sides come from the same helpers with the same corners and
	// fractions.
	EXPECT_EQ(*spot, candidate(0.0f, 0.65f));
}

TEST_F(BossSpot, AnObstacleOrTriggerOverTheCandidateOrAcrossTheSightLineRejectsIt) {
	struct Case {
		const char* name;
		const char* layer;
		bool trigger;
		/// Where the box stands, between 0 (the manager) and 1 (the first candidate).
		float along;
	};
	for (const Case& c :
		 {Case{"SolidOnTheSpot", "Obstacle", false, 1.0f}, Case{"TriggerOnTheSpot", "Water", true, 1.0f},
		  Case{"WallAcrossTheSightLine", "Obstacle", false, 0.5f}}) {
		SCOPED_TRACE(c.name);
		const platform::Vec3 first = candidate(0.0f, 0.65f);
		const platform::Vec3 own = spots->transform().position();
		platform::GameObject& box = addBox(c.name, c.layer, own + (first - own) * c.along, {0.6f, 2, 0.6f}, c.trigger);
		step();
		const auto spot = found();
		ASSERT_TRUE(spot);
		// A different spot must still turn up: a blocked candidate is skipped and doesn't end the
		// search.
		EXPECT_NE(*spot, first);
		platform::destroy(box);
		step();
	}
}

TEST_F(BossSpot, ACandidateExactlyTwoAndAHalfFromTheManagerIsRejected) {
	const platform::Vec3 first = candidate(0.0f, 0.65f);
	// Candidates depend on the view corners, so the distance is set by moving the manager. At
	// exactly 2.5 the next column, 0.05, wins; at 2.6 the first candidate is accepted again.
	spots->transform().setPosition(first - platform::Vec3(0, 0, 2.5f));
	// Confirms that rounding hasn't shifted the distance, or the test would no longer probe the
	// limit itself.
	ASSERT_EQ(glm::distance(first, spots->transform().position()), 2.5f);
	EXPECT_EQ(*found(), candidate(0.05f, 0.65f));
	spots->transform().setPosition(first - platform::Vec3(0, 0, 2.6f));
	EXPECT_EQ(*found(), first);
}

TEST_F(BossSpot, WithoutGroundInViewTheCornersAreTheOriginAndNoSpotIsFound) {
	platform::destroy(*world().find("Ground"));
	step();
	log().clear();
	// With both corners at the origin the candidates collapse onto it too. The manager stands
	// there as well, at distance 0, so the 2.5 limit rejects them.
	spots->transform().setPosition({0, 0, 0});
	EXPECT_FALSE(found());
	// One message for each of the two corners the search asks for.
	EXPECT_EQ(log().count("Cant find Ground"), 2u);
}

} // namespace
