/*
 * Runs colliders and rigid bodies as components of a headless world and checks what game code gets
 * back: contact callbacks, query results and moved transforms. Tests build objects, mostly through
 * body(), let the world run with step() or advance(), then read the transforms, the physics()
 * queries or a ContactLog attached to one of the objects. Contacts and queries work on the x and z
 * axes; several tests place things at differing heights and still expect a hit.
 */
#include "platform/physics/physics_components.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct ContactLog : Component {
	std::vector<std::string> events;
	std::vector<Collision> collisions;
	void onTriggerEnter(Collider& other) override { events.push_back("enter:" + other.gameObject().name()); }
	void onTriggerExit(Collider& other) override { events.push_back("exit:" + other.gameObject().name()); }
	void onCollisionEnter(const Collision& c) override {
		events.push_back("hit:" + c.gameObject->name());
		// Kept as a copy, since the tests read the contact point and normal long after the
		// callback has returned.
		collisions.push_back(c);
	}
};

class PhysicsComponentsTest : public testing_support::HeadlessWorldTest {
protected:
	GameObject& body(const char* name, Vec3 at, float radius, bool trigger) {
		// Settings are read when the object wakes, so it is filled while inactive.
		GameObject& o = world().createObject(name);
		o.setActive(false);
		o.transform().setPosition(at);
		auto& rb = o.addComponent<Rigidbody>();
		rb.freezeRotation = true;
		auto& c = o.addComponent<Collider>();
		c.radius = radius;
		c.isTrigger = trigger;
		o.setActive(true);
		return o;
	}
};

TEST_F(PhysicsComponentsTest, APickupVolumeHearsTheBodyEnterAndLeaveOnce) {
	GameObject& coin = body("coin", {0, 0, 0}, 0.5f, true);
	auto& log = coin.addComponent<ContactLog>();
	GameObject& hero = body("hero", {-3, 0, 0}, 0.4f, false);
	step(1);
	// At 6 m/s from x = -3 the hero overlaps the coin while the centres are under 0.5 + 0.4 = 0.9
	// m apart, from about 0.35 s to 0.65 s, and ends near x = 3. One second thus covers both the
	// entry and the exit.
	hero.getComponent<Rigidbody>()->setVelocity({6, 0, 0});
	advance(1.0);
	EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "enter:hero"), 1);
	EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "exit:hero"), 1);
	// The moved body carried its transform with it; its height is game code's business.
	EXPECT_GT(hero.transform().position().x, 2.0f);
}

TEST_F(PhysicsComponentsTest, ABulletHittingAStaticWallGetsCollisionEnterWithTheContactPoint) {
	GameObject& wall = world().createObject("wall");
	wall.setActive(false);
	wall.transform().setPosition({5, 0, 0});
	auto& box = wall.addComponent<Collider>();
	box.shape = ShapeType::Box;
	box.size = {1, 1, 4};
	wall.setActive(true);
	// The bullet flies at height 1.2, above the wall's top at 0.5, and must hit all the same. The
	// wall's near face is at 5 - 0.5 = 4.5, where the contact point is expected.
	GameObject& bullet = body("bullet", {0, 1.2f, 0}, 0.1f, false);
	auto& log = bullet.addComponent<ContactLog>();
	step(1);
	bullet.getComponent<Rigidbody>()->setVelocity({20, 0, 0});
	advance(0.5);
	ASSERT_EQ(log.collisions.size(), 1u);
	EXPECT_NEAR(log.collisions[0].point.x, 4.5f, 0.15f);
	EXPECT_LT(log.collisions[0].normal.x, 0.0f); // away from the wall, toward the bullet
	EXPECT_NEAR(bullet.transform().position().y, 1.2f, 1e-5f);
}

TEST_F(PhysicsComponentsTest, QueriesFindCollidersAndSkipDestroyedOnes) {
	GameObject& a = body("a", {1, 0, 0}, 0.5f, false);
	body("b", {2, 0, 0}, 0.5f, false);
	step(2);
	EXPECT_EQ(physics().overlapSphere({0, 0, 0}, 3.0f).size(), 2u);
	// The ray passes at height 1, over both bodies, and is long enough to cross the two of them.
	// The nearer one must be reported, at its near side: 1 - 0.5 = 0.5.
	const auto hit = physics().raycast({-5, 1, 0}, {1, 0, 0}, 20.0f);
	ASSERT_TRUE(hit);
	EXPECT_EQ(hit->collider->gameObject().name(), "a");
	EXPECT_NEAR(hit->point.x, 0.5f, 1e-3f);
	world().destroy(a);
	step(2);
	const auto after = physics().overlapSphere({0, 0, 0}, 3.0f);
	ASSERT_EQ(after.size(), 1u);
	EXPECT_EQ(after[0]->gameObject().name(), "b");
}

TEST_F(PhysicsComponentsTest, ATransformMovedByCodeMovesItsStaticShape) {
	GameObject& post = world().createObject("post");
	post.addComponent<Collider>().radius = 0.5f;
	step(1);
	// With no Rigidbody the collider is static, so here the transform drives the shape. The second
	// query below makes sure nothing stays behind at the old place.
	post.transform().setPosition({10, 0, 10});
	step(2);
	EXPECT_TRUE(physics().overlapSphere({10, 0, 10}, 0.1f).size() == 1u);
	EXPECT_TRUE(physics().overlapSphere({0, 0, 0}, 0.1f).empty());
}

TEST_F(PhysicsComponentsTest, OnlyActiveBodiesMoveTheirTransformsAcrossGapsInTheBodyList) {
	// More bodies than one word of the list's flags; then most of them go (the list closes its gaps) and
	// some of the rest idle.
	std::vector<GameObject*> bodies;
	for (int i = 0; i < 150; ++i) {
		bodies.push_back(&body(("b" + std::to_string(i)).c_str(), {i * 2.0f, 0, 0}, 0.4f, false));
	}
	step(1);
	std::vector<GameObject*> kept;
	for (int i = 0; i < 150; ++i) {
		if (i % 3 == 2) {
			kept.push_back(bodies[static_cast<std::size_t>(i)]);
		} else {
			world().destroy(*bodies[static_cast<std::size_t>(i)]);
		}
	}
	step(1);
	// Picks positions 1, 5, 9 and so on among the 50 kept bodies. These get a velocity too, so the
	// check shows that an inactive object stays put in spite of it.
	const auto idle = [](std::size_t i) { return i % 4 == 1; };
	for (std::size_t i = 0; i < kept.size(); ++i) {
		kept[i]->setActive(!idle(i));
		kept[i]->getComponent<Rigidbody>()->setVelocity({0, 0, 3});
	}
	step(10);
	for (std::size_t i = 0; i < kept.size(); ++i) {
		SCOPED_TRACE(kept[i]->name());
		EXPECT_EQ(kept[i]->transform().position().z > 0.1f, !idle(i));
	}
	// Woken again, the idle ones follow their bodies as well.
	for (std::size_t i = 0; i < kept.size(); ++i) {
		kept[i]->setActive(true);
		kept[i]->getComponent<Rigidbody>()->setVelocity({0, 0, -3});
	}
	// Must be longer than the 10 steps above: the bodies that moved forward first have to come
	// back past zero, ending a net 20 steps' travel behind it.
	step(30);
	for (std::size_t i = 0; i < kept.size(); ++i) {
		SCOPED_TRACE(kept[i]->name());
		EXPECT_LT(kept[i]->transform().position().z, -0.1f);
	}
}

TEST_F(PhysicsComponentsTest, NoStepRunsAtTimeScaleZero) {
	GameObject& hero = body("hero", {0, 0, 0}, 0.4f, false);
	step(1);
	hero.getComponent<Rigidbody>()->setVelocity({5, 0, 0});
	// Set only after the first step, so the body exists and has its speed; at normal scale the
	// second would carry it to x = 5.
	world().time().setTimeScale(0.0f);
	advance(1.0);
	EXPECT_FLOAT_EQ(hero.transform().position().x, 0.0f);
}

} // namespace
