// Cost of the physics and navigation layer at the game's loads: a crowded battle step, the soldiers'
// target searches, the navigation build of a large world and a step of chasing agents.
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using platform::BodyId;
using platform::Vec2;

// Seconds per step, so 50 steps make one simulated second; the physics world and the navigation
// agents both advance by it.
constexpr float kStep = 0.02f;
constexpr int kUnitLayer = 1;
constexpr int kWallLayer = 2;

/// 300 moving units, 40 zombies chasing the centre, 30 static walls and a few trigger volumes.
struct Battle {
	// Each position and velocity is drawn in turn from one generator with a fixed seed, so runs
	// start from the same layout. Adding a body or changing the order of these loops shifts the
	// bodies created after it.
	Battle() {
		std::mt19937 random(7);
		std::uniform_real_distribution<float> place(-40.0f, 40.0f);
		std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
		auto addCircle = [&](std::uint64_t key, float radius, bool trigger) {
			platform::BodyDef def;
			def.type = platform::BodyType::Dynamic;
			def.position = Vec2(place(random), place(random));
			def.velocity = Vec2(speed(random), speed(random));
			def.fixedRotation = true;
			def.userKey = key;
			const BodyId body = world.createBody(def);
			platform::ColliderDef collider;
			collider.radius = radius;
			collider.layer = kUnitLayer;
			collider.isTrigger = trigger;
			world.createCollider(body, collider);
			return body;
		};
		std::uint64_t key = 1;
		for (int i = 0; i < 300; ++i) {
			// Triggers are i = 0, 30, ... 270: 10 of the 300, which leaves 290 solid units.
			addCircle(key++, 0.3f, i % 30 == 0);
		}
		for (int i = 0; i < 40; ++i) {
			// Zombies share the units' layer; their ids are kept because step() steers them.
			zombies.push_back(addCircle(key++, 0.4f, false));
		}
		for (int i = 0; i < 30; ++i) {
			platform::BodyDef def;
			def.position = Vec2(place(random), place(random));
			def.userKey = key++;
			const BodyId wall = world.createBody(def);
			platform::ColliderDef box;
			box.shape = platform::ShapeType::Box;
			box.halfExtents = Vec2(2.0f, 0.5f);
			box.layer = kWallLayer;
			world.createCollider(wall, box);
		}
	}

	// Velocities are set before the world steps, so this step already moves the zombies by them.
	// The other units are not steered after their initial velocity.
	void step() {
		for (const BodyId zombie : zombies) {
			const Vec2 toCentre = -world.position(zombie);
			const float length = glm::length(toCentre);
			// Scales the offset to a speed of 2.5: a zombie at (3, 4) has length 5 and factor 0.5,
			// giving (-1.5, -2). Within 0.1 of the centre it stops, which also avoids dividing by
			// zero.
			world.setVelocity(zombie, length > 0.1f ? toCentre * (2.5f / length) : Vec2(0.0f));
		}
		world.step(kStep);
		// Collecting the events counts towards the timed step.
		benchmark::DoNotOptimize(world.takeEvents());
	}

	platform::PhysicsWorld world;
	std::vector<BodyId> zombies;
};

void BM_StepCrowdedBattle(benchmark::State& state) {
	// One battle lives through all iterations, so later ones time a crowd that has drawn in
	// towards the centre.
	Battle battle;
	for (auto _ : state) {
		battle.step();
	}
}
BENCHMARK(BM_StepCrowdedBattle)->Unit(benchmark::kMicrosecond);

void BM_ThousandTargetSearches(benchmark::State& state) {
	Battle battle;
	// One simulated second before the clock starts; the searches themselves never step the world,
	// so each iteration queries the same positions.
	for (int i = 0; i < 50; ++i) {
		battle.step();
	}
	std::mt19937 random(3);
	std::uniform_real_distribution<float> place(-40.0f, 40.0f);
	std::vector<Vec2> centres;
	for (int i = 0; i < 1000; ++i) {
		centres.emplace_back(place(random), place(random));
	}
	// The mask holds the layer that units and zombies share; the walls are on another one.
	const platform::QueryFilter zombiesOnly{platform::layerBit(kUnitLayer), false};
	for (auto _ : state) {
		std::size_t found = 0;
		for (const Vec2 centre : centres) {
			found += battle.world.overlapCircle(centre, 10.0f, zombiesOnly).size();
		}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_ThousandTargetSearches)->Unit(benchmark::kMillisecond);

platform::NavMeshDef largeWorld() {
	platform::NavMeshDef def;
	def.ground = {{Vec2(-100.0f, -100.0f), Vec2(100.0f, -100.0f), Vec2(100.0f, 100.0f), Vec2(-100.0f, 100.0f)}};
	std::mt19937 random(11);
	// Centres keep 10 m from the ground's edge, more than a box's half diagonal of about 3.2 m, so
	// no obstacle sticks out.
	std::uniform_real_distribution<float> place(-90.0f, 90.0f);
	for (int i = 0; i < 150; ++i) {
		platform::NavObstacle obstacle;
		obstacle.shape = i % 3 == 0 ? platform::NavShape::Circle : platform::NavShape::Box;
		obstacle.center = Vec2(place(random), place(random));
		obstacle.halfExtents = Vec2(3.0f, 1.0f);
		obstacle.yaw = static_cast<float>(i) * 0.3f;
		obstacle.radius = 1.5f;
		def.obstacles.push_back(obstacle);
	}
	return def;
}

void BM_BuildNavMesh200m(benchmark::State& state) {
	// Made once outside the loop, so only the build is timed.
	const platform::NavMeshDef def = largeWorld();
	for (auto _ : state) {
		benchmark::DoNotOptimize(platform::NavMesh::build(def));
	}
}
BENCHMARK(BM_BuildNavMesh200m)->Unit(benchmark::kMillisecond);

void BM_FortyChasingAgents(benchmark::State& state) {
	std::optional<platform::NavMesh> mesh = platform::NavMesh::build(largeWorld());
	std::mt19937 random(5);
	std::uniform_real_distribution<float> place(-80.0f, 80.0f);
	std::vector<platform::NavAgentId> agents;
	std::vector<Vec2> positions;
	for (int i = 0; i < 40; ++i) {
		// A random point may fall inside an obstacle, so it is moved to walkable ground within 5
		// m, or to the origin if there is none.
		const Vec2 start = mesh->nearestWalkable(Vec2(place(random), place(random)), 5.0f).value_or(Vec2(0.0f));
		agents.push_back(mesh->addAgent(platform::NavAgentDef{start}));
		positions.push_back(start);
	}
	Vec2 target(0.0f);
	for (auto _ : state) {
		target += Vec2(0.05f, 0.02f); // the squad keeps moving
		for (std::size_t i = 0; i < agents.size(); ++i) {
			// The benchmark owns the positions: it hands them to the mesh with the new target,
			// updates the agents, then integrates the desired velocities itself, with no physics
			// world involved.
			mesh->setPosition(agents[i], positions[i]);
			mesh->setDestination(agents[i], target);
		}
		mesh->updateAgents(kStep);
		for (std::size_t i = 0; i < agents.size(); ++i) {
			positions[i] += mesh->desiredVelocity(agents[i]) * kStep;
		}
	}
}
BENCHMARK(BM_FortyChasingAgents)->Unit(benchmark::kMicrosecond);

} // namespace
