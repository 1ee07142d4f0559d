// Cost of units through the component layer: bodies, the soldiers' per-frame queries (a sphere
// overlap and a sight ray each), navigation agents steering their bodies, and a rendered frame of
// a busy scene at the portrait window's size. One iteration is one frame holding one physics step.

#include "platform/base/log.h"
#include "platform/navigation/navigation_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/camera_components.h"
#include "platform/render/effect_components.h"
#include "platform/render/render.h"
#include "platform/render/render_components.h"
#include "platform/render/render_system.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace platform;

constexpr float kAimDistance = 10.0f;
// About one unit per 16 square metres, whatever the count.
constexpr float kAreaPerUnit = 16.0f;

/// What a soldier does each frame: look for enemies around it and cast its sight ray at one.
class Soldier : public Component {
public:
	Soldier(LayerMask enemies, LayerMask sight) : m_enemies(enemies), m_sight(sight) {}
	void update() override {
		const Vec3 here = transform().position();
		const auto found = world().system<PhysicsSystem>().overlapSphere(here, kAimDistance, {m_enemies, false});
		const Vec3 towards = found.empty() ? transform().forward() : found.front()->transform().position() - here;
		const auto hit = world().system<PhysicsSystem>().raycast(here, towards, kAimDistance, {m_sight, false});
		benchmark::DoNotOptimize(hit);
	}

private:
	LayerMask m_enemies;
	LayerMask m_sight;
};

/// Walks a body about (when it has no agent) at a steady speed, turning now and then.
class Wanderer : public Component {
public:
	explicit Wanderer(std::uint32_t seed) : m_random(seed) {}
	void fixedUpdate() override {
		if (m_left <= 0.0f) {
			std::uniform_real_distribution<float> angle(0.0f, 2.0f * kPi);
			const float a = angle(m_random);
			m_velocity = Vec3(std::sin(a), 0.0f, std::cos(a)) * 3.0f;
			m_left = 1.0f;
		}
		m_left -= kFixedStep;
		getComponent<Rigidbody>()->setVelocity(m_velocity);
	}

private:
	std::mt19937 m_random;
	Vec3 m_velocity{0.0f};
	float m_left = 0.0f;
};

/// Sends its agent to a new random point on arrival.
class Chaser : public Component {
public:
	Chaser(std::uint32_t seed, float half) : m_random(seed), m_half(half) {}
	void fixedUpdate() override {
		auto* agent = getComponent<NavMeshAgent>();
		if (!agent->hasPath() || agent->remainingDistance() < 0.5f) {
			std::uniform_real_distribution<float> place(-m_half * 0.9f, m_half * 0.9f);
			agent->setDestination(Vec3(place(m_random), 0.0f, place(m_random)));
		}
	}

private:
	std::mt19937 m_random;
	float m_half;
};

struct Scene {
	enum Parts : unsigned { kQueries = 1, kAgents = 2 };

	/// `units` units on a field (and walls) sized for `fieldFor` units, or for `units` when that is more.
	Scene(int units, unsigned parts, int fieldFor = 0) {
		const int sizedFor = std::max(units, fieldFor);
		setLogToStderr(false);
		auto& physics = world.system<PhysicsSystem>();
		const LayerMask zombies = physics.mask({"Dazuzi"});
		const LayerMask survivors = physics.mask({"Survivor"});
		const LayerMask sight = physics.mask({"Obstacle", "Car"});
		const int groundLayer = *physics.layers().find("Ground");
		const int wallLayer = *physics.layers().find("Obstacle");
		half = std::sqrt(static_cast<float>(sizedFor) * kAreaPerUnit) * 0.5f + 5.0f;
		std::mt19937 random(11);
		std::uniform_real_distribution<float> place(-half * 0.9f, half * 0.9f);

		// Shapes are read when their object turns active: configure them while it is inactive.
		GameObject& ground = world.createObject("Ground");
		ground.setActive(false);
		ground.setLayer(groundLayer);
		auto& groundShape = ground.addComponent<Collider>();
		groundShape.shape = ShapeType::Box;
		groundShape.size = Vec3(half * 2.0f, 1.0f, half * 2.0f);
		groundShape.isTrigger = true;
		ground.setActive(true);
		const int walls = std::max(10, sizedFor / 20);
		for (int i = 0; i < walls; ++i) {
			GameObject& wall = world.createObject("Wall");
			wall.setActive(false);
			wall.setLayer(wallLayer);
			wall.transform().setPosition(Vec3(place(random), 0.0f, place(random)));
			auto& box = wall.addComponent<Collider>();
			box.shape = ShapeType::Box;
			box.size = Vec3(4.0f, 2.0f, 1.0f);
			wall.setActive(true);
		}
		if ((parts & kAgents) != 0) {
			NavMeshSystem& nav = world.system<NavMeshSystem>();
			NavSceneDef def = nav.defaultSceneDef();
			def.agentRadius = 0.4f;
			def.cellSize = 0.4f;
			nav.buildFromColliders(def);
		}
		for (int i = 0; i < units; ++i) {
			const bool zombie = i % 2 == 1;
			GameObject& unit = world.createObject(zombie ? "Zombie" : "Survivor");
			unit.setActive(false);
			unit.setLayer(zombie ? *physics.layers().find("Dazuzi") : *physics.layers().find("Survivor"));
			unit.transform().setPosition(Vec3(place(random), 0.0f, place(random)));
			unit.addComponent<Rigidbody>().freezeRotation = true;
			unit.addComponent<Collider>().radius = 0.3f;
			if ((parts & kQueries) != 0) {
				unit.addComponent<Soldier>(zombie ? survivors : zombies, sight);
			}
			if ((parts & kAgents) != 0) {
				unit.addComponent<NavMeshAgent>().setSpeed(3.0f);
				unit.addComponent<Chaser>(static_cast<std::uint32_t>(i + 1), half);
			} else {
				unit.addComponent<Wanderer>(static_cast<std::uint32_t>(i + 1));
			}
			unit.setActive(true);
		}
		// Starts and first plans out of the way.
		for (int i = 0; i < 5; ++i) {
			world.frame(kFixedStep);
		}
	}

	World world;
	float half = 0.0f;
};

void runSteps(benchmark::State& state, unsigned parts) {
	Scene scene(static_cast<int>(state.range(0)), parts);
	for (auto _ : state) {
		scene.world.frame(kFixedStep);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Bodies alone, for comparison with the queries on top.
void BM_BodiesStep(benchmark::State& state) {
	runSteps(state, 0);
}
BENCHMARK(BM_BodiesStep)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepWithQueries(benchmark::State& state) {
	runSteps(state, Scene::kQueries);
}
BENCHMARK(BM_PhysicsStepWithQueries)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_AgentSteering(benchmark::State& state) {
	runSteps(state, Scene::kAgents);
}
BENCHMARK(BM_AgentSteering)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Every unit with a body, its queries and an agent at once.
void BM_UnitsStepAllTogether(benchmark::State& state) {
	runSteps(state, Scene::kQueries | Scene::kAgents);
}
BENCHMARK(BM_UnitsStepAllTogether)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A wave of units (body, shape, agent) copied in within one frame and removed within another, from an
// empty field: the time per unit stays flat when spawning and despawning cost the same at any count.
void BM_SpawnAndDespawnWave(benchmark::State& state) {
	const int count = static_cast<int>(state.range(0));
	Scene scene(0, Scene::kAgents, count);
	World& world = scene.world;
	auto& physics = world.system<PhysicsSystem>();
	GameObject& unit = world.createTemplate("Zombie");
	unit.setLayer(*physics.layers().find("Dazuzi"));
	unit.addComponent<Rigidbody>().freezeRotation = true;
	unit.addComponent<Collider>().radius = 0.3f;
	unit.addComponent<NavMeshAgent>().setSpeed(3.0f);
	GameObject& parent = world.createObject("Zombies");
	std::mt19937 random(13);
	std::uniform_real_distribution<float> place(-scene.half * 0.9f, scene.half * 0.9f);
	std::vector<Ref<GameObject>> wave;
	for (auto _ : state) {
		for (int i = 0; i < count; ++i) {
			const Vec3 at(place(random), 0.0f, place(random));
			wave.emplace_back(&world.instantiate(unit, at, kIdentityRotation, &parent.transform()));
		}
		world.frame(kFixedStep);
		for (const Ref<GameObject>& spawned : wave) {
			world.destroy(*spawned);
		}
		wave.clear();
		world.frame(kFixedStep);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpawnAndDespawnWave)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_RenderBusySceneFrame(benchmark::State& state) {
	setLogToStderr(false);
	World world;
	auto renderer = Renderer::createOffscreen(540, 960);
	auto& render = world.system<RenderSystem>();
	render.setRenderer(renderer.get());
	world.createObject("Camera").addComponent<CameraComponent>();
	world.createObject("Ground").addComponent<GroundRenderer>();
	std::mt19937 random(5);
	std::uniform_real_distribution<float> place(-14.0f, 14.0f);
	std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
	auto at = [&](const char* name) -> GameObject& {
		GameObject& o = world.createObject(name);
		o.transform().setPosition(Vec3(place(random), 0.0f, place(random)));
		o.transform().setRotation(fromYawDegrees(yaw(random)));
		return o;
	};
	for (int i = 0; i < 20; ++i) {
		at("Crate").addComponent<BoxRenderer>().size = Vec3(2.0f, 1.2f, 1.0f);
		at("Barrel").addComponent<PrismRenderer>();
	}
	const char* kinds[] = {"survivor", "zombie", "zombie_fat", "zombie_runner"};
	for (int i = 0; i < 80; ++i) {
		auto& figure = at("Unit").addComponent<FigureRenderer>();
		figure.kind = kinds[i % 4];
		figure.health = 0.5f;
		figure.fallen = i % 10 == 0;
	}
	for (int i = 0; i < 150; ++i) {
		GameObject& shot = at("Bullet");
		shot.transform().translate(Vec3(0.0f, 1.2f, 0.0f));
		shot.addComponent<ProjectileRenderer>();
	}
	for (int i = 0; i < 4; ++i) {
		auto& beam = at("Beam").addComponent<BeamRenderer>();
		beam.style = i % 2 == 0 ? "laser" : "lightning";
		beam.flicker = true;
		beam.setPoints(Vec3(place(random), 1.3f, place(random)), Vec3(place(random), 1.0f, place(random)));
		at("Smoke").addComponent<ParticleEffect>("smoke").playOnAwake = true;
		at("Coins").addComponent<TextMesh>().text = "+25";
	}
	for (int i = 0; i < 30; ++i) {
		world.frame(kFrameStep); // effects fill up
	}
	for (auto _ : state) {
		render.render();
	}
	render.setRenderer(nullptr);
}
BENCHMARK(BM_RenderBusySceneFrame)->Unit(benchmark::kMillisecond);

} // namespace
