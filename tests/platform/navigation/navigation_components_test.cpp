/*
 * Runs navigation agents in a scene without a window, from colliders to a mesh to moving objects.
 * The fixture lays the ground, the tests add walls and agents, and build turns the colliders into
 * a mesh; agents need that mesh before they accept a destination. From then on each step steers an
 * agent either through its Rigidbody or, when it has none, by moving its Transform.
 */
#include "platform/navigation/navigation_components.h"
#include "platform/physics/physics_components.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// A 20 x 20 m ground with a wall across the middle from z = -6 to z = 6: going from x = -6 to
// x = 6 at z = 0 means walking around one of its ends.
class NavComponentsTest : public testing_support::HeadlessWorldTest {
protected:
	NavComponentsTest() {
		GameObject& ground = world().createObject("Ground");
		ground.setLayer(layer("Ground"));
		auto& groundShape = ground.addComponent<Collider>();
		groundShape.shape = ShapeType::Box;
		groundShape.size = Vec3(20.0f, 1.0f, 20.0f);
		groundShape.isTrigger = true;
	}

	// The name must be a layer the physics system knows, because the result of find is
	// dereferenced at once.
	int layer(std::string_view name) { return *world().system<PhysicsSystem>().layers().find(name); }

	GameObject& addWall(Vec3 centre, Vec3 size, bool switchable) {
		GameObject& wall = world().createObject("Wall");
		// Inactive while it is put together, so layer, place, shape and area are set before the
		// wall goes live.
		wall.setActive(false);
		wall.setLayer(layer("Obstacle"));
		wall.transform().setPosition(centre);
		auto& box = wall.addComponent<Collider>();
		box.shape = ShapeType::Box;
		box.size = size;
		if (switchable) {
			// Gives the wall an area of its own in the mesh, which opens when the wall goes
			// inactive; without it the wall's place stays blocked.
			wall.addComponent<NavMeshArea>();
		}
		wall.setActive(true);
		return wall;
	}

	NavMeshAgent& addAgent(Vec3 at, bool withBody) {
		GameObject& unit = world().createObject("Unit");
		unit.setActive(false);
		unit.setLayer(layer("Dazuzi"));
		unit.transform().setPosition(at);
		if (withBody) {
			auto& body = unit.addComponent<Rigidbody>();
			body.freezeRotation = true;
			// Smaller than the 0.4 m agent radius used by build, so the body keeps about 0.1 m
			// free when it rounds a wall.
			unit.addComponent<Collider>().radius = 0.3f;
		}
		auto& agent = unit.addComponent<NavMeshAgent>();
		agent.setSpeed(4.0f);
		unit.setActive(true);
		return agent;
	}

	bool build() {
		NavMeshSystem& nav = world().system<NavMeshSystem>();
		NavSceneDef def = nav.defaultSceneDef();
		def.agentRadius = 0.4f;
		return nav.buildFromColliders(def);
	}

	// Leaves out y, so a difference in height never counts as being off the goal.
	static float distance2d(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
};

TEST_F(NavComponentsTest, AnAgentWalksAroundTheWallToItsDestinationAndHoldsWhenStopped) {
	const Vec3 goal(6.0f, 0.0f, 0.0f);
	addWall(Vec3(0.0f), Vec3(1.0f, 2.0f, 12.0f), false);
	ASSERT_TRUE(build());
	for (const bool withBody : {true, false}) {
		SCOPED_TRACE(withBody ? "steering a rigid body" : "moving its transform");
		NavMeshAgent& agent = addAgent(Vec3(-6.0f, 0.0f, 0.0f), withBody);
		Transform& t = agent.transform();
		step();
		ASSERT_TRUE(agent.setDestination(goal));
		EXPECT_TRUE(agent.hasPath());

		advance(1.0);
		const float left = agent.remainingDistance();
		// The way round an end is about 18 m, and one second at 4 m/s covers 4 m at the utmost, so
		// well over 6 m must be left.
		EXPECT_GT(left, 6.0f);
		agent.setStopped(true);
		// This second is for braking; the place is noted only afterwards and compared after one
		// more second.
		advance(1.0);
		const Vec3 held = t.position();
		advance(1.0);
		EXPECT_LT(distance2d(t.position(), held), 0.05f) << "a stopped agent holds its place";
		EXPECT_TRUE(agent.isStopped());
		EXPECT_TRUE(agent.hasPath()) << "stopping keeps the path";

		agent.setStopped(false);
		float widest = 0.0f;
		// At 60 steps a second this allows 10 s, more than the remaining walk needs, and ends
		// early once the agent is within 0.1 m.
		for (int i = 0; i < 600 && distance2d(t.position(), goal) > 0.1f; ++i) {
			step();
			const Vec3 p = t.position();
			EXPECT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 6.0f) << "inside the wall at " << p.x << ", " << p.z;
			widest = std::max(widest, std::abs(p.z));
		}
		EXPECT_LT(distance2d(t.position(), goal), 0.1f);
		EXPECT_GT(widest, 6.0f) << "it went around an end of the wall";
		advance(0.5);
		EXPECT_LT(distance2d(t.position(), goal), 0.1f) << "it stays at its destination";
		EXPECT_NEAR(agent.remainingDistance(), 0.0f, 0.1f);
		if (auto* body = agent.getComponent<Rigidbody>()) {
			EXPECT_LT(glm::length(body->velocity()), 0.05f);
		}
		// Clears the way for the second round, which starts another agent at the same spot.
		world().destroy(agent.gameObject());
		step();
	}
}

TEST_F(NavComponentsTest, ResettingThePathOrDisablingTheAgentBrakesIt) {
	addWall(Vec3(0.0f), Vec3(1.0f, 2.0f, 12.0f), false);
	ASSERT_TRUE(build());
	NavMeshAgent& agent = addAgent(Vec3(-6.0f, 0.0f, 0.0f), true);
	step();
	for (const bool disable : {false, true}) {
		SCOPED_TRACE(disable ? "disabled" : "path reset");
		ASSERT_TRUE(agent.setDestination(Vec3(6.0f, 0.0f, 0.0f)));
		advance(0.5);
		disable ? agent.setEnabled(false) : agent.resetPath();
		EXPECT_FALSE(agent.hasPath());
		advance(1.0);
		const Vec3 rest = agent.transform().position();
		advance(0.5);
		EXPECT_LT(distance2d(agent.transform().position(), rest), 0.02f);
		// In the reset round this call succeeds and gives the agent a new path, which is why the
		// path is reset again below before the next round.
		EXPECT_EQ(agent.setDestination(Vec3(6.0f, 0.0f, 0.0f)), !disable) << "a disabled agent takes no destination";
		agent.setEnabled(true);
		agent.resetPath();
		step();
	}
}

TEST_F(NavComponentsTest, AWallsAreaOpensAPathWhenTheWallGoesInactive) {
	// The wall spans the whole ground: nothing gets past it while it stands.
	GameObject& wall = addWall(Vec3(0.0f), Vec3(1.0f, 2.0f, 20.0f), true);
	ASSERT_TRUE(build());
	NavMeshSystem& nav = world().system<NavMeshSystem>();
	const auto area = wall.getComponent<NavMeshArea>()->areaIndex();
	ASSERT_TRUE(area.has_value());
	EXPECT_FALSE(nav.isAreaWalkable(*area));

	NavMeshAgent& agent = addAgent(Vec3(-6.0f, 0.0f, 2.0f), true);
	const Vec3 goal(6.0f, 0.0f, 2.0f);
	step();
	agent.setDestination(goal);
	// Five seconds at 4 m/s would cover the 12 m to the goal with time to spare, so an agent still
	// short of the wall was held back by it.
	advance(5.0);
	EXPECT_LT(agent.transform().position().x, -0.5f) << "the closed wall holds it back";
	const auto blocked = nav.findPath(agent.transform().position(), goal);
	ASSERT_TRUE(blocked.has_value());
	EXPECT_TRUE(blocked->partial);

	wall.setActive(false);
	EXPECT_TRUE(nav.isAreaWalkable(*area));
	agent.setDestination(goal);
	advance(6.0);
	EXPECT_LT(distance2d(agent.transform().position(), goal), 0.1f);

	wall.setActive(true);
	EXPECT_FALSE(nav.isAreaWalkable(*area)) << "the wall closes its area again when it comes back";
}

TEST_F(NavComponentsTest, AgentsMadeBeforeTheBuildJoinTheMeshAndKeepTheirDestination) {
	addWall(Vec3(0.0f), Vec3(1.0f, 2.0f, 12.0f), false);
	NavMeshAgent& agent = addAgent(Vec3(-6.0f, 0.0f, 0.0f), false);
	step();
	EXPECT_FALSE(agent.setDestination(Vec3(6.0f, 0.0f, 0.0f))) << "no mesh yet";
	EXPECT_FALSE(agent.isOnNavMesh());
	ASSERT_TRUE(build());
	EXPECT_TRUE(agent.isOnNavMesh());
	ASSERT_TRUE(agent.setDestination(Vec3(6.0f, 0.0f, 0.0f)));
	ASSERT_TRUE(build()) << "a rebuild (scene load) keeps the agents";
	EXPECT_TRUE(agent.hasPath());
	// The walk is about 18 m, or some 4.5 s at 4 m/s, so 8 s leaves room for speeding up and
	// braking.
	advance(8.0);
	EXPECT_LT(distance2d(agent.transform().position(), Vec3(6.0f, 0.0f, 0.0f)), 0.1f);
}

TEST_F(NavComponentsTest, AnAgentDrivesTheRigidbodyItHasNowAndMovesItsTransformWhenItHasNone) {
	ASSERT_TRUE(build());
	NavMeshAgent& agent = addAgent(Vec3(-6.0f, 0.0f, -6.0f), true);
	GameObject& unit = agent.gameObject();
	step();
	ASSERT_TRUE(agent.setDestination(Vec3(6.0f, 0.0f, -6.0f)));
	step(10);
	Rigidbody* body = unit.getComponent<Rigidbody>();
	ASSERT_GT(glm::length(body->velocity()), 1.0f);

	// Its body goes at the end of this frame: from then on the agent walks its transform itself.
	world().destroy(*body);
	step();
	ASSERT_EQ(unit.getComponent<Rigidbody>(), nullptr);
	// Measured after the body is gone, so the distance below is the agent's own work: ten steps at
	// 4 m/s make about 0.67 m.
	const float x = unit.transform().position().x;
	step(10);
	EXPECT_GT(unit.transform().position().x - x, 0.3f);

	// A new body is driven from its first step.
	Rigidbody& fresh = unit.addComponent<Rigidbody>();
	step();
	EXPECT_GT(glm::length(fresh.velocity()), 1.0f);
	EXPECT_GT(glm::length(agent.desiredVelocity()), 1.0f);
}

TEST_F(NavComponentsTest, AgentsLeavingAndComingBackBetweenStepsAreAllStillSteered) {
	addWall(Vec3(0.0f), Vec3(1.0f, 2.0f, 12.0f), false);
	ASSERT_TRUE(build());
	std::vector<NavMeshAgent*> row;
	for (int i = 0; i < 6; ++i) {
		row.push_back(&addAgent(Vec3(-8.0f, 0.0f, -4.0f + 1.5f * static_cast<float>(i)), false));
	}
	step();
	// Leaving and joining in one frame, twice over the same agent, and a copy joining beside its original.
	world().destroy(row[1]->gameObject());
	row[3]->setEnabled(false);
	row[4]->setEnabled(false);
	row[3]->setEnabled(true);
	step();
	row[4]->setEnabled(true);
	world().destroy(row[5]->gameObject());
	GameObject& copy = world().instantiate(row[0]->gameObject(), Vec3(-8.0f, 0.0f, 5.0f), kIdentityRotation);
	step();
	// row[1] and row[5] were destroyed, so their pointers must not be used any more.
	std::vector<NavMeshAgent*> walkers = {row[0], row[2], row[3], row[4], copy.getComponent<NavMeshAgent>()};
	std::vector<Vec3> starts;
	for (NavMeshAgent* agent : walkers) {
		ASSERT_TRUE(agent->setDestination(Vec3(-8.0f, 0.0f, 8.0f)));
		starts.push_back(agent->transform().position());
	}
	advance(0.5);
	for (std::size_t i = 0; i < walkers.size(); ++i) {
		// The goal is at least 3 m further along z for each walker, so an agent that is steered
		// has room to gain more than 0.5 m in half a second.
		EXPECT_GT(walkers[i]->transform().position().z - starts[i].z, 0.5f) << "walker " << i << " was left out";
	}
}

} // namespace
} // namespace platform
