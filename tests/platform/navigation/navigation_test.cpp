/*
 * Tests the navigation mesh on its own, in 2D, where the y of a Vec2 stands for world z. Ground
 * polygons, obstacles and switchable areas go into NavMesh::build, which returns an empty optional
 * when nothing walkable can be made. In the walking tests the loop reports a position, calls
 * updateAgents and moves by desiredVelocity, so the mesh plans and steers while the caller does
 * the moving. The two fixtures give a wall to walk around and a door to open and close.
 */
#include "platform/navigation/navigation.h"

#include "support/log_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using platform::NavMesh;
using platform::NavMeshDef;
using platform::NavObstacle;
using platform::NavShape;
using platform::Vec2;

constexpr float kAgentRadius = 0.5f;

std::vector<Vec2> rectangle(Vec2 low, Vec2 high) {
	return {low, Vec2(high.x, low.y), high, Vec2(low.x, high.y)};
}

NavObstacle boxObstacle(Vec2 center, Vec2 halfExtents) {
	NavObstacle obstacle;
	obstacle.shape = NavShape::Box;
	obstacle.center = center;
	obstacle.halfExtents = halfExtents;
	return obstacle;
}

bool insideBox(Vec2 p, Vec2 center, Vec2 halfExtents) {
	// Strict comparisons: a point exactly on an edge counts as outside, so a path may touch the
	// box.
	return std::abs(p.x - center.x) < halfExtents.x && std::abs(p.y - center.y) < halfExtents.y;
}

/// Whether any point along the path lies inside the box (sampled every 5 cm).
bool pathCrossesBox(const std::vector<Vec2>& corners, Vec2 center, Vec2 halfExtents) {
	for (std::size_t i = 1; i < corners.size(); ++i) {
		const float length = glm::distance(corners[i - 1], corners[i]);
		// Adding 1 keeps samples above zero, even for two equal corners, and the spacing under 5
		// cm: 0.12 m gives 2 + 1 = 3 samples, 4 cm apart.
		const int samples = static_cast<int>(length / 0.05f) + 1;
		for (int s = 0; s <= samples; ++s) {
			const float t = static_cast<float>(s) / static_cast<float>(samples);
			if (insideBox(glm::mix(corners[i - 1], corners[i], t), center, halfExtents)) {
				return true;
			}
		}
	}
	return false;
}

float pathLength(const std::vector<Vec2>& corners) {
	float length = 0.0f;
	for (std::size_t i = 1; i < corners.size(); ++i) {
		length += glm::distance(corners[i - 1], corners[i]);
	}
	return length;
}

// A 20 x 20 m square with a 12 m wall across its middle (x in [-6, 6], z in [-0.5, 0.5]).
class WallMesh : public ::testing::Test {
protected:
	static constexpr Vec2 kWallCenter{0.0f, 0.0f};
	static constexpr Vec2 kWallHalf{6.0f, 0.5f};

	void SetUp() override {
		NavMeshDef def;
		def.ground = {rectangle(Vec2(-10.0f), Vec2(10.0f))};
		def.obstacles = {boxObstacle(kWallCenter, kWallHalf)};
		def.agentRadius = kAgentRadius;
		// The mesh is only as exact as its cells; the 0.25 m tolerances in the tests below are
		// just over one cell.
		def.cellSize = 0.2f;
		mesh = NavMesh::build(def);
		ASSERT_TRUE(mesh);
	}

	std::optional<NavMesh> mesh;
};

TEST_F(WallMesh, PathGoesAroundTheObstacleKeepingTheAgentRadius) {
	const std::optional<platform::NavPath> path = mesh->findPath(Vec2(0.0f, -5.0f), Vec2(0.0f, 5.0f));
	ASSERT_TRUE(path);
	EXPECT_FALSE(path->partial);
	ASSERT_GE(path->corners.size(), 3u);
	EXPECT_LT(glm::distance(path->corners.front(), Vec2(0.0f, -5.0f)), 0.01f);
	EXPECT_LT(glm::distance(path->corners.back(), Vec2(0.0f, 5.0f)), 0.01f);
	// Clearance: the grid may shave up to a cell off the radius.
	EXPECT_FALSE(pathCrossesBox(path->corners, kWallCenter, kWallHalf + Vec2(kAgentRadius - 0.25f)));
	// Two straight legs by way of the wall's end at x = 6 are 2 * 7.81 = 15.62 m; taking off 0.5 m
	// gives a lower bound of about 15.1 m.
	EXPECT_GT(pathLength(path->corners), 2.0f * std::hypot(6.0f, 5.0f) - 0.5f);
}

TEST_F(WallMesh, SnapsPointsToTheNearestWalkablePlace) {
	struct Case {
		const char* name;
		Vec2 point;
		Vec2 expected;
	};
	// The first two expected points lie one agent radius off an edge: 0.5 + 0.5 = 1 from the
	// wall's middle line and 10 - 0.5 = 9.5 at the ground's side.
	const Case cases[] = {
		{"inside the wall", Vec2(2.0f, 0.3f), Vec2(2.0f, 1.0f)},
		{"beyond the ground's edge", Vec2(11.0f, 3.0f), Vec2(9.5f, 3.0f)},
		{"already walkable", Vec2(3.0f, -4.0f), Vec2(3.0f, -4.0f)},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::optional<Vec2> snapped = mesh->nearestWalkable(c.point, 2.0f);
		ASSERT_TRUE(snapped);
		EXPECT_NEAR(snapped->x, c.expected.x, 0.25f);
		EXPECT_NEAR(snapped->y, c.expected.y, 0.25f);
	}
	EXPECT_FALSE(mesh->nearestWalkable(Vec2(30.0f, 0.0f), 2.0f)) << "nothing within the search radius";
}

TEST_F(WallMesh, AgentWalksAroundTheWallAndStopsAtItsStoppingDistance) {
	platform::NavAgentDef def;
	def.position = Vec2(0.0f, -5.0f);
	def.speed = 4.0f;
	def.stoppingDistance = 0.5f;
	const platform::NavAgentId agent = mesh->addAgent(def);
	ASSERT_TRUE(mesh->setDestination(agent, Vec2(0.0f, 5.0f)));

	Vec2 position = def.position;
	float topSpeed = 0.0f;
	// 15 s at 50 steps a second. The order matters: the position goes in first, so that the
	// velocity worked out by updateAgents belongs to where the agent is now.
	for (int i = 0; i < 50 * 15; ++i) {
		mesh->setPosition(agent, position);
		mesh->updateAgents(0.02f);
		const Vec2 velocity = mesh->desiredVelocity(agent);
		topSpeed = std::max(topSpeed, glm::length(velocity));
		position += velocity * 0.02f;
		ASSERT_FALSE(insideBox(position, kWallCenter, kWallHalf)) << "walked into the wall at step " << i;
	}
	EXPECT_NEAR(glm::distance(position, Vec2(0.0f, 5.0f)), 0.5f, 0.1f);
	EXPECT_LE(topSpeed, 4.0f + 1e-4f);
	EXPECT_GT(topSpeed, 3.9f);
	EXPECT_NEAR(glm::length(mesh->desiredVelocity(agent)), 0.0f, 1e-3f);
}

TEST_F(WallMesh, StopHoldsTheAgentAndResumeGoesOn) {
	const platform::NavAgentId agent = mesh->addAgent(platform::NavAgentDef{Vec2(-8.0f, -5.0f)});
	ASSERT_TRUE(mesh->setDestination(agent, Vec2(8.0f, -5.0f)));
	for (int i = 0; i < 50; ++i) {
		mesh->updateAgents(0.02f);
	}
	EXPECT_GT(glm::length(mesh->desiredVelocity(agent)), 3.0f);

	mesh->stop(agent);
	for (int i = 0; i < 50; ++i) {
		mesh->updateAgents(0.02f);
	}
	EXPECT_EQ(mesh->desiredVelocity(agent), Vec2(0.0f)) << "braked to a stop";
	EXPECT_TRUE(mesh->hasPath(agent));

	mesh->resume(agent);
	mesh->updateAgents(0.02f);
	EXPECT_GT(mesh->desiredVelocity(agent).x, 0.0f);
}

TEST_F(WallMesh, ReplansBeyondAStepsBudgetWaitTheirTurnInOrder) {
	// Each agent first plans a short way on its own side, then the whole crowd is sent across the wall.
	constexpr int kCrowd = 2 * NavMesh::kMaxPlansPerStep + 5;
	const Vec2 start(-8.0f, -5.0f);
	const Vec2 near(-8.0f, -3.0f);
	const Vec2 across(8.0f, 5.0f);
	std::vector<platform::NavAgentId> crowd;
	for (int i = 0; i < kCrowd; ++i) {
		crowd.push_back(mesh->addAgent(platform::NavAgentDef{start}));
		ASSERT_TRUE(mesh->setDestination(crowd.back(), near)) << "a first path is never put off";
	}
	mesh->updateAgents(0.02f);
	for (const platform::NavAgentId agent : crowd) {
		ASSERT_TRUE(mesh->setDestination(agent, across)) << "a waiting agent keeps its old path";
	}
	// Whether each agent heads across after the n-th step: the first budget planned at once, then one
	// budget per step, in the order they asked.
	auto headingAcross = [&](int agent) { return mesh->remainingDistance(crowd[agent]) > 10.0f; };
	for (int step = 1; step <= 3; ++step) {
		SCOPED_TRACE(step);
		mesh->updateAgents(0.02f);
		// After step 1 two budgets are done, one at once and one in the step, and the last five
		// agents still wait; min stops the count at the size of the crowd.
		const int planned = std::min(kCrowd, (step + 1) * NavMesh::kMaxPlansPerStep);
		for (int i = 0; i < kCrowd; ++i) {
			ASSERT_EQ(headingAcross(i), i < planned) << "agent " << i;
		}
	}

	// A newcomer's first path does not wait behind a busy step.
	for (const platform::NavAgentId agent : crowd) {
		// Asks for more plans than one step allows, so the budget is used up before the newcomer
		// asks.
		mesh->setDestination(agent, near);
	}
	const platform::NavAgentId newcomer = mesh->addAgent(platform::NavAgentDef{start});
	EXPECT_TRUE(mesh->setDestination(newcomer, across));
	EXPECT_TRUE(mesh->hasPath(newcomer));
}

TEST_F(WallMesh, DisabledOrResetAgentsWantNoVelocity) {
	const platform::NavAgentId agent = mesh->addAgent(platform::NavAgentDef{Vec2(-8.0f, -5.0f)});
	EXPECT_FALSE(mesh->setDestination(agent, Vec2(NAN, 0.0f))) << "a NaN destination is refused";
	EXPECT_FALSE(mesh->destination(agent));

	ASSERT_TRUE(mesh->setDestination(agent, Vec2(8.0f, -5.0f)));
	mesh->resetPath(agent);
	mesh->updateAgents(0.02f);
	EXPECT_FALSE(mesh->hasPath(agent));
	EXPECT_EQ(mesh->desiredVelocity(agent), Vec2(0.0f));

	ASSERT_TRUE(mesh->setDestination(agent, Vec2(8.0f, -5.0f)));
	// One update lets the agent pick up speed, so the zero velocity below comes from disabling it.
	mesh->updateAgents(0.02f);
	mesh->setEnabled(agent, false);
	mesh->updateAgents(0.02f);
	EXPECT_EQ(mesh->desiredVelocity(agent), Vec2(0.0f));
	EXPECT_FALSE(mesh->hasPath(agent));
	EXPECT_FALSE(mesh->setDestination(agent, Vec2(8.0f, -5.0f)));

	mesh->removeAgent(agent);
	EXPECT_FALSE(mesh->exists(agent));
	const platform::NavAgentId next = mesh->addAgent(platform::NavAgentDef{});
	// The freed slot is handed out again, so exists has to go by more than the index.
	EXPECT_EQ(next.index, agent.index);
	EXPECT_FALSE(mesh->exists(agent)) << "a reused slot must not revive the old handle";
}

// Two rooms joined by one door in a full-width wall; the door is a switchable area.
class DoorMesh : public ::testing::Test {
protected:
	void SetUp() override {
		NavMeshDef def;
		def.ground = {rectangle(Vec2(-10.0f), Vec2(10.0f))};
		// The walls cover x from -10 to -2 and from 2 to 10; the door's half width of 2 fills the
		// 4 m gap between them.
		def.obstacles = {boxObstacle(Vec2(-6.0f, 0.0f), Vec2(4.0f, 0.5f)),
						 boxObstacle(Vec2(6.0f, 0.0f), Vec2(4.0f, 0.5f))};
		platform::NavSwitchableArea door;
		door.halfExtents = Vec2(2.0f, 0.5f);
		// The door starts closed, and as the first area in the list it is index 0 in the calls
		// below.
		door.walkable = false;
		def.switchableAreas = {door};
		mesh = NavMesh::build(def);
		ASSERT_TRUE(mesh);
	}

	std::optional<NavMesh> mesh;
};

TEST_F(DoorMesh, ClosedAreaBlocksThePathAndOpeningItClearsTheWay) {
	const Vec2 from(0.0f, -5.0f);
	const Vec2 to(0.0f, 5.0f);
	std::optional<platform::NavPath> path = mesh->findPath(from, to);
	ASSERT_TRUE(path);
	EXPECT_TRUE(path->partial);
	EXPECT_LT(path->corners.back().y, 0.0f) << "the path must end on the near side of the closed door";

	mesh->setAreaWalkable(0, true);
	EXPECT_TRUE(mesh->isAreaWalkable(0));
	path = mesh->findPath(from, to);
	ASSERT_TRUE(path);
	EXPECT_FALSE(path->partial);
	EXPECT_LT(glm::distance(path->corners.back(), to), 0.01f);

	mesh->setAreaWalkable(0, false);
	EXPECT_TRUE(mesh->findPath(from, to)->partial);
}

TEST_F(DoorMesh, ClosingTheDoorReplansAnAgentAlreadyOnItsWay) {
	mesh->setAreaWalkable(0, true);
	const platform::NavAgentId agent = mesh->addAgent(platform::NavAgentDef{Vec2(0.0f, -5.0f)});
	ASSERT_TRUE(mesh->setDestination(agent, Vec2(0.0f, 5.0f)));
	// The path was planned through the open door, so the agent has to notice the change and plan
	// again.
	mesh->setAreaWalkable(0, false);

	Vec2 position(0.0f, -5.0f);
	// Five seconds is long enough to cover the 10 m to the goal at the default speed, so an agent
	// that ignored the door would be past it.
	for (int i = 0; i < 50 * 5; ++i) {
		mesh->setPosition(agent, position);
		mesh->updateAgents(0.02f);
		position += mesh->desiredVelocity(agent) * 0.02f;
	}
	EXPECT_LT(position.y, -0.5f) << "walked through a closed door";
}

TEST(NavMeshBuild, RefusesEmptyOrBrokenInputWithALogLine) {
	testing_support::LogRecorder log;
	EXPECT_FALSE(NavMesh::build(NavMeshDef{}));
	EXPECT_TRUE(log.contains("no ground polygons"));

	NavMeshDef badCell;
	badCell.ground = {rectangle(Vec2(0.0f), Vec2(10.0f))};
	badCell.cellSize = 0.0f;
	EXPECT_FALSE(NavMesh::build(badCell));

	NavMeshDef allBlocked;
	allBlocked.ground = {rectangle(Vec2(0.0f), Vec2(10.0f))};
	// The box reaches from -1 to 11 on both axes and so covers the whole 10 x 10 ground.
	allBlocked.obstacles = {boxObstacle(Vec2(5.0f), Vec2(6.0f))};
	EXPECT_FALSE(NavMesh::build(allBlocked));
	EXPECT_TRUE(log.contains("no walkable polygons"));
}

TEST(NavMeshBuild, CircleAndPolygonObstaclesAreCutOut) {
	NavMeshDef def;
	def.ground = {rectangle(Vec2(-10.0f), Vec2(10.0f))};
	NavObstacle rock;
	rock.shape = NavShape::Circle;
	rock.center = Vec2(-5.0f, 0.0f);
	rock.radius = 2.0f;
	NavObstacle crate;
	crate.shape = NavShape::Polygon;
	crate.points = {Vec2(4.0f, -2.0f), Vec2(7.0f, 0.0f), Vec2(4.0f, 2.0f)};
	def.obstacles = {rock, crate};
	const std::optional<NavMesh> mesh = NavMesh::build(def);
	ASSERT_TRUE(mesh);
	// Both points lie inside an obstacle: the rock's centre is 2 m from its rim, and (5, 0) is 1 m
	// from the triangle's left edge, so a snap to less than 1 m away would still be inside a
	// shape.
	for (const Vec2 blocked : {Vec2(-5.0f, 0.0f), Vec2(5.0f, 0.0f)}) {
		const std::optional<Vec2> snapped = mesh->nearestWalkable(blocked, 4.0f);
		ASSERT_TRUE(snapped);
		EXPECT_GT(glm::distance(*snapped, blocked), 1.0f);
	}
}

} // namespace
