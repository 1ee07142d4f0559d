// Zombies chasing heroes on a shipped world's navigation mesh: one frame of the whole world (waking,
// retargeting, steering, physics) with every zombie awake and running at the squad. The zombies are copies
// of the shipped ordinary chaser templates (their agents, bodies, colliders and models); the heroes are
// plain targets that hold their ground, so only the chase is measured.
#include "battle/flow/content_shapes.h"
#include "battle/flow/game_manager.h"
#include "battle/points/start_point.h"
#include "battle/squad/camera_target.h"
#include "battle/units/survivor_human.h"
#include "battle/units/zombies/zombie_human.h"
#include "battle_setup.h"
#include "platform/base/math.h"
#include "platform/navigation/navigation_components.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/scenefile/scene_library.h"
#include "platform/scenefile/template_library.h"
#include "platform/storage/files.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::kPi;
using platform::Vec3;

/// The shipped zombies that only chase and strike (the jumpers, clowns and protesters act on their own).
constexpr std::array<const char*, 4> kZombieTemplates = {
	"zombies/ZombieNormal0",
	"zombies/ZombieNormal4",
	"zombies/ZombieCop1",
	"zombies/ZombieCop7",
};
/// Warm-up frames at most until every zombie has its first path.
constexpr int kMaxWarmUpFrames = 600;
/// The horde's ring starts this far beyond the squad's block and gives each zombie this much ground
/// (square metres), so ten times the units stand as densely as the smaller battle.
constexpr float kRingGap = 6.0f;
constexpr float kGroundPerZombie = 20.0f;

bool prepare() {
	platform::setContentFolder(std::filesystem::path(ZG_BENCH_SOURCE_DIR) / "content");
	const auto text = platform::readTextFile(*platform::contentPath(platform::kSceneListFile));
	if (!text) {
		return false;
	}
	auto list = platform::readSceneList(*text, "scenes/scenes.json");
	return list.ok() && !setContentShapeRules(list.value()) &&
		   platform::ContentLibrary::instance().scene("World1.json").ok();
}

GameObject& unitObject(platform::World& world, const char* name, const char* tag, const char* layer, Vec3 at) {
	GameObject& object = world.createObject(name);
	object.setActive(false);
	object.setTag(tag);
	object.setLayer(platform::physics().layers().find(layer).value_or(0));
	object.transform().setPosition(at);
	auto& body = object.addComponent<platform::Rigidbody>();
	body.freezeRotation = true;
	object.addComponent<platform::Collider>().radius = 0.36f;
	return object;
}

// World1 with `heroes` standing in a block at its start point and `zombies` on a ring around them,
// all awake, then frames until every zombie has its first path (the counter with_path tells).
void zombiesChaseHeroes(benchmark::State& state) {
	const auto zombies = static_cast<int>(state.range(0));
	const auto heroes = static_cast<int>(state.range(1));
	if (!prepare()) {
		state.SkipWithError("the shipped content does not read");
		return;
	}
	platform::random().seed(7);
	platform::World world;
	world.scenes().registerScene("World1", 0, [](platform::World& w, platform::Scene&) {
		platform::buildScene(w, *platform::ContentLibrary::instance().scene("World1.json").value());
	});
	world.scenes().loadSceneAsync("World1");
	world.frame(platform::kFrameStep);
	world.frame(platform::kFrameStep);
	const StartPoint* start = world.findObjectOfType<StartPoint>();
	const Vec3 centre = start != nullptr ? start->transform().position() : Vec3(0.0f);

	GameManager& flow = makeQuietStoryFlow(world);
	GameObject& camera = world.createObject("CameraTarget");
	camera.transform().setPosition(centre);
	camera.addComponent<CameraTarget>().setEnabled(false);

	const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(heroes))));
	for (int i = 0; i < heroes; ++i) {
		const Vec3 at =
			centre + Vec3(static_cast<float>(i % side - side / 2), 0.0f, static_cast<float>(i / side - side / 2));
		GameObject& object = unitObject(world, "Hero", "Survivor", "Survivor", at);
		SurvivorHuman& hero = object.addComponent<SurvivorHuman>();
		// Immortal, so the chase goes on for the whole measurement.
		hero.countHealth = 1e30f;
		object.setActive(true);
	}
	const float inner = static_cast<float>(side) * 0.71f + kRingGap;
	const float outer = std::sqrt(inner * inner + static_cast<float>(zombies) * kGroundPerZombie / kPi);
	std::vector<platform::Ref<ZombieHuman>> chasers;
	for (int i = 0; i < zombies; ++i) {
		const GameObject* shape =
			platform::loadTemplate(kZombieTemplates[static_cast<std::size_t>(i) % kZombieTemplates.size()]);
		if (shape == nullptr) {
			state.SkipWithError("a zombie template does not read");
			return;
		}
		// Even over the ring's area.
		const float angle = platform::random().range(0.0f, 2.0f * kPi);
		const float radius = std::sqrt(inner * inner + (outer * outer - inner * inner) * platform::random().value());
		GameObject& object =
			world.instantiate(*shape, centre + Vec3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius),
							  platform::kIdentityRotation);
		ZombieHuman& zombie = *object.getComponent<ZombieHuman>();
		// Deathless and harmless, so the chase goes on for the whole measurement.
		zombie.countHealth = 1e30f;
		zombie.damage = 0;
		zombie.isActive = true;
		chasers.emplace_back(&zombie);
	}
	const auto pathsFound = [&] {
		int found = 0;
		for (const auto& zombie : chasers) {
			const platform::NavMeshAgent* agent = zombie ? zombie->navAgent.get() : nullptr;
			found += agent != nullptr && agent->hasPath() ? 1 : 0;
		}
		return found;
	};
	for (int frame = 0; frame < kMaxWarmUpFrames && pathsFound() < zombies; ++frame) {
		world.frame(platform::kFrameStep);
	}
	for (auto _ : state) {
		world.frame(platform::kFrameStep);
	}
	state.counters["zombies"] = static_cast<double>(flow.zombies.size());
	state.counters["heroes"] = static_cast<double>(flow.survivors.size());
	state.counters["with_path"] = static_cast<double>(pathsFound());
}
BENCHMARK(zombiesChaseHeroes)->Args({40, 30})->Args({400, 300})->Unit(benchmark::kMillisecond);

} // namespace
