#include "battle/bombardment/bomb_manager.h"
#include "battle/bombardment/drop_place.h"
#include "battle/units/zombies/zombies_fixture.h"
#include "platform/physics/physics_components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(BlastDamage, FallsWithDistanceAndNeverHeals) {
	struct Case {
		float maxHealth;
		float distance;
		float damage;
	};
	// The expected values fit four times the health divided by the distance, with fractions
	// dropped: 400 / 3 gives 133. Distances below 0.01 count as 0.01, so a direct hit yields 40000
	// rather than a division by zero. The last case would reach 4e11 and has to stop at the 32-bit
	// limit, because a wrapped number could turn negative and add health.
	const Case cases[] = {
		{100.0f, 4.0f, 100.0f},	  {100.0f, 8.0f, 50.0f},
		{100.0f, 3.0f, 133.0f},	  {100.0f, 0.01f, 40000.0f},
		{100.0f, 0.0f, 40000.0f}, {1e9f, 0.0f, static_cast<float>(std::numeric_limits<std::int32_t>::max())},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.distance);
		EXPECT_FLOAT_EQ(DropPlace::BlastDamage(c.maxHealth, c.distance), c.damage);
	}
}

/// Counts the copies a salvo places.
class CountedMark : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void awake() override { made.push_back(platform::gameTime().time()); }
	// One log shared by all copies and all tests, so it must be emptied before each use.
	static inline std::vector<double> made;
};

class BombardmentTest : public zombies_test::ZombiesTest {
protected:
	void SetUp() override {
		ZombiesTest::SetUp();
		CountedMark::made.clear();
	}

	/// A drop mark of `radius` with a bomb falling from the default height.
	DropPlace& mark(platform::Vec3 at, float radius) {
		platform::GameObject& bomb = world().createObject("BombTemplate");
		// The template stays inactive; only a search that includes inactive objects finds it.
		bomb.setActive(false);
		bomb.setTag("Cage");
		bomb.addComponent<CountedMark>();
		platform::GameObject& object = world().createObject("DropPlace");
		// Built inactive and switched on at the end, so the drop place wakes with its trigger,
		// template and sprite already in place.
		object.setActive(false);
		object.transform().setPosition(at);
		auto& volume = object.addComponent<platform::Collider>();
		volume.radius = radius;
		volume.isTrigger = true;
		platform::GameObject& sprite = world().createObject("Mark");
		sprite.transform().setParent(&object.transform());
		sprite.setActive(false);
		DropPlace& place = object.addComponent<DropPlace>();
		place.bombTemplate = &bomb;
		place.spriteObject = &sprite;
		object.setActive(true);
		return place;
	}

	/// A bomb manager around the camera target whose marks only count themselves, with its warning sign.
	BombManager& bombManager(platform::Vec3 markAt = platform::Vec3(0.0f)) {
		platform::GameObject& warning = world().createObject("Warning");
		platform::GameObject& markTemplate = world().createObject("MarkTemplate");
		markTemplate.transform().setPosition(markAt);
		markTemplate.addComponent<CountedMark>();
		// The template is active and may already have logged itself, so the log is cleared again
		// after it is built. From here on, entries stand for copies.
		CountedMark::made.clear();
		BombManager& bombs = world().createObject("BombManager").addComponent<BombManager>();
		bombs.cameraTarget = &cameraTarget->transform();
		bombs.dropPlace = &markTemplate;
		bombs.bombardmentWarningUI = &warning;
		return bombs;
	}

	/// A static box of obstacles centred on `at`.
	void obstacle(platform::Vec3 at, float size) {
		platform::GameObject& wall = unitObject("Wall", "Obstacle", "Obstacle", at);
		auto& box = wall.addComponent<platform::Collider>();
		box.shape = platform::ShapeType::Box;
		box.size = platform::Vec3(size, 1.0f, size);
		wall.setActive(true);
	}
};

TEST_F(BombardmentTest, ABlastKillsAZombieFourAwayAndHalvesOneEightAway) {
	ZombieHuman& near = walker(platform::Vec3(4.0f, 0.0f, 0.0f), false);
	ZombieHuman& far = walker(platform::Vec3(0.0f, 0.0f, 8.0f), false);
	step();
	// The blast may destroy either zombie, after which a plain C++ reference could not be used. A
	// Ref can still be tested and turns false once its object is gone.
	const platform::Ref<ZombieHuman> nearRef(&near);
	const platform::Ref<ZombieHuman> farRef(&far);
	// Both zombies stand outside the mark's radius of 3, so the blast reaches further than the
	// mark. At 4 m the damage is 100, which is fatal; at 8 m it is 50 and leaves 50.
	mark(platform::Vec3(0.0f), 3.0f);
	advance(3.0);
	EXPECT_FALSE(nearRef);
	ASSERT_TRUE(farRef);
	EXPECT_FLOAT_EQ(farRef->countHealth, 50.0f);
}

TEST_F(BombardmentTest, AMarkOnAnObstacleWandersAndIsRemovedWithoutABomb) {
	// The box reaches 100 m each way from the mark, so wandering cannot bring it to free ground.
	obstacle(platform::Vec3(0.0f), 200.0f);
	const platform::Ref<DropPlace> place(&mark(platform::Vec3(0.0f), 1.5f));
	const platform::Vec3 start = place->transform().position();
	// Together with the 0.2 s below this brackets the removal between 5.4 and 5.6 seconds.
	advance(5.4);
	ASSERT_TRUE(place);
	const platform::Vec3 wandered = place->transform().position();
	EXPECT_NE(wandered, start);
	// A wandering mark lands on whole coordinates, so rounding must not change them.
	EXPECT_FLOAT_EQ(wandered.x, std::round(wandered.x));
	EXPECT_FLOAT_EQ(wandered.z, std::round(wandered.z));
	advance(0.2);
	EXPECT_FALSE(place);
	EXPECT_TRUE(world().findObjectsOfType<DropPlace>(true).empty());
	// Only the bomb template itself: no bomb was dropped.
	EXPECT_EQ(world().findObjectsOfType<CountedMark>(true).size(), 1u);
}

TEST_F(BombardmentTest, SalvosFallEveryTwoSecondsForTenSecondsAfterTheDelay) {
	BombManager& bombs = bombManager();
	const platform::GameObject& warning = *bombs.bombardmentWarningUI;
	// With exactly one mark per salvo, each log entry stands for one salvo.
	bombs.minCountBombs = bombs.maxCountBombs = 1;
	const double started = platform::gameTime().time();
	bombs.StartGame();
	EXPECT_FALSE(warning.activeSelf());
	advance(21.0);
	EXPECT_TRUE(warning.activeSelf());
	advance(10.0);
	// Salvos at 20, 22, 24, 26, 28 and 30 seconds make six, as both ends of the ten seconds count.
	// The clock has reached 31 here.
	ASSERT_EQ(CountedMark::made.size(), 6u);
	for (std::size_t salvo = 0; salvo < 6; ++salvo) {
		EXPECT_NEAR(CountedMark::made[salvo] - started, 20.0 + 2.0 * static_cast<double>(salvo), 0.05);
	}
	EXPECT_TRUE(warning.activeSelf());
	// Now at 32.2 seconds: the warning outlasts the final salvo and goes out between 31 and this
	// point.
	advance(1.2);
	EXPECT_FALSE(warning.activeSelf());
	advance(30.0);
	EXPECT_EQ(CountedMark::made.size(), 6u);
}

TEST_F(BombardmentTest, StopItCancelsTheBombardmentAndTheWarning) {
	BombManager& bombs = bombManager();
	const platform::GameObject& warning = *bombs.bombardmentWarningUI;
	bombs.minCountBombs = bombs.maxCountBombs = 3;
	bombs.StartGame();
	// Stops inside the first salvo. Its three marks are spread over time, so fewer than three
	// exist yet, and the rest must never appear.
	advance(20.2);
	bombs.StopIt();
	EXPECT_FALSE(warning.activeSelf());
	const std::size_t placed = CountedMark::made.size();
	EXPECT_LT(placed, 3u);
	advance(30.0);
	EXPECT_EQ(CountedMark::made.size(), placed);
	EXPECT_FALSE(warning.activeSelf());
}

TEST_F(BombardmentTest, AnOnDemandSalvoPlacesItsMarksAroundTheCameraTarget) {
	cameraTarget->transform().setPosition(platform::Vec3(30.0f, 0.0f, -20.0f));
	BombManager& bombs = bombManager(platform::Vec3(0.0f, 0.05f, 0.0f));
	const platform::GameObject* markTemplate = bombs.dropPlace.get();
	// Salvos on demand have counts of their own, apart from those of the timed bombardment, and
	// need no StartGame.
	bombs.minAbilityCountBombs = bombs.maxAbilityCountBombs = 2;
	bombs.OneMoreBomb();
	advance(1.5);
	ASSERT_EQ(CountedMark::made.size(), 2u);
	for (const CountedMark* copy : world().findObjectsOfType<CountedMark>()) {
		// The template is active too, so the search returns it along with the copies; it lies at
		// the origin and would fail the checks below.
		if (&copy->gameObject() == markTemplate) {
			continue;
		}
		const platform::Vec3 at = copy->transform().position();
		EXPECT_LE(std::abs(at.x - 30.0f), 5.0f);
		EXPECT_LE(std::abs(at.z + 20.0f), 5.0f);
		// Height comes from the template and not from the camera target, whose y is 0.
		EXPECT_FLOAT_EQ(at.y, 0.05f);
	}
}

} // namespace
