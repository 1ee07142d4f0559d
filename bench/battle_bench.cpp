// A battle step: squads of every hero kind (their real templates, weapons and pooled projectiles)
// searching, turning and firing at a horde around them, with the projectiles' contacts, blasts, beams
// and chains. One iteration is one 1/60 s frame. The horde never dies (a zombie is healed to full when a
// hit would kill it) and circles its squad, so targets keep changing and the battle keeps its size.
//
// BM_Battle/30 is 30 heroes against 40 zombies; BM_Battle/300 is ten such battles side by side (one squad
// list, one physics world), the same at ten times the units. BM_BattleOneHorde/300 puts all 300 heroes in
// one disc inside one ring of 400 zombies instead: the inner heroes stand out of reach of every zombie and
// search on every frame, and shots cross a wider field, so its cost per hero is higher by the scene.
// BM_BattleAllocations fires for a while after a warm-up and counts the heap allocations per shot and
// per frame (a counting operator new).

#include "battle/flow/game_manager.h"
#include "battle/units/heroes/soldier_survivor.h"
#include "battle/units/zombies/zombie_human.h"
#include "battle_setup.h"
#include "core/common/object_pooler.h"
#include "platform/base/log.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/random.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/scenefile/template_library.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

std::size_t g_allocations = 0;

} // namespace

void* operator new(std::size_t bytes) {
	++g_allocations;
	if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) {
		return p;
	}
	throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
	std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
	std::free(p);
}

namespace {

using namespace platform;

/// The battle that is repeated: this many heroes against a third more zombies.
constexpr int kSquadHeroes = 30;
constexpr float kZombiesPerHero = 4.0f / 3.0f;
/// Ground per hero in a squad's disc and per zombie in the ring around it, square metres.
constexpr float kSquadAreaPerHero = 1.6f;
constexpr float kHordeAreaPerZombie = 6.0f;
/// Battles side by side stand this far apart: farther than a shot flies in its life (3 s at 20 m/s).
constexpr float kBattleSpacing = 140.0f;

/// A zombie that circles its squad's centre and cannot die: a killing hit heals it to full.
class BenchZombie : public ZombieHuman {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	float TakeDamage(float amount, bool isCritical) override {
		const float left = BaseHuman::TakeDamage(amount, isCritical);
		if (left <= 0.0f) {
			countHealth = maxCountHealth;
		}
		return countHealth;
	}
	void fixedUpdate() override {
		const Vec3 at = transform().position() - centre;
		const Vec3 around = glm::normalize(Vec3(-at.z, 0.0f, at.x) + Vec3(0.001f, 0.0f, 0.0f));
		if (Rigidbody* rb = rigid.get()) {
			rb->setVelocity(around * speed);
		}
	}
	Vec3 centre{0.0f};
	float speed = 1.0f;
};

struct Battle {
	/// `heroes` heroes in squads of `squadSize` (each with its own horde), side by side.
	Battle(int heroes, int squadSize) {
		setLogToStderr(false);
		platform::random().seed(7);
		flow = &makeQuietStoryFlow(world);
		const int squads = heroes / squadSize;
		for (int s = 0; s < squads; ++s) {
			addSquad(squadSize, Vec3(static_cast<float>(s) * kBattleSpacing, 0.0f, 0.0f));
		}
		// Without a squad target the heroes hold their ground; their bonuses are none.
		for (int i = 0; i < 2; ++i) {
			world.frame(kFrameStep);
		}
		for (const Ref<SoldierSurvivor>& soldier : soldiers) {
			soldier->heroDamage = 12.0f;
		}
		reloads.resize(soldiers.size(), 0.0f);
	}

	void addSquad(int heroes, Vec3 centre) {
		const float squadRadius = std::sqrt(static_cast<float>(heroes) * kSquadAreaPerHero / kPi);
		const int zombies = static_cast<int>(std::lround(static_cast<float>(heroes) * kZombiesPerHero));
		const float inner = squadRadius + 3.0f;
		const float outer = std::sqrt(inner * inner + static_cast<float>(zombies) * kHordeAreaPerZombie / kPi);
		for (int i = 0; i < heroes; ++i) {
			GameObject* shape = loadTemplate(kHeroTemplates[static_cast<std::size_t>(i) % kHeroTemplates.size()]);
			// Sunflower spread: an even density in the disc.
			const float r = squadRadius * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(heroes));
			const float a = static_cast<float>(i) * 2.39996f;
			GameObject& hero =
				world.instantiate(*shape, centre + Vec3(r * std::cos(a), 0.0f, r * std::sin(a)), kIdentityRotation);
			soldiers.emplace_back(hero.getComponent<SoldierSurvivor>());
		}
		const int zombieLayer = *world.system<PhysicsSystem>().layers().find("Dazuzi");
		for (int i = 0; i < zombies; ++i) {
			GameObject& zombie = world.createObject("Zombie");
			zombie.setActive(false);
			zombie.setTag("Dazuzi");
			zombie.setLayer(zombieLayer);
			const float r = std::sqrt(inner * inner + (outer * outer - inner * inner) * platform::random().value());
			const float a = platform::random().range(0.0f, 2.0f * kPi);
			zombie.transform().setPosition(centre + Vec3(r * std::cos(a), 0.0f, r * std::sin(a)));
			auto& rb = zombie.addComponent<Rigidbody>();
			rb.freezeRotation = true;
			rb.mass = 60.0f;
			zombie.addComponent<Collider>().radius = 0.4f;
			auto& unit = zombie.addComponent<BenchZombie>();
			unit.countHealth = 400.0f;
			unit.centre = centre;
			unit.speed = platform::random().range(0.5f, 1.5f);
			zombie.setActive(true);
		}
	}

	/// Runs `frames` frames and counts the shots fired in them (a soldier's reload starting over).
	std::size_t run(int frames) {
		std::size_t shots = 0;
		for (int f = 0; f < frames; ++f) {
			world.frame(kFrameStep);
			for (std::size_t i = 0; i < soldiers.size(); ++i) {
				const float reload = soldiers[i] ? soldiers[i]->reload : 0.0f;
				shots += reload > reloads[i] ? 1 : 0;
				reloads[i] = reload;
			}
		}
		return shots;
	}

	World world;
	GameManager* flow = nullptr;
	std::vector<Ref<SoldierSurvivor>> soldiers;
	std::vector<float> reloads;
};

/// Frames of battle before a step is timed.
constexpr int kStepWarmUpFrames = 3000;

void runBattle(benchmark::State& state, int squadSize) {
	Battle battle(static_cast<int>(state.range(0)), squadSize);
	// The pools grow and the first searches run before the clock does: at ten times the units the pools
	// still meet new peaks for a good while (allocs_per_frame tells whether the clock ran into that).
	battle.run(kStepWarmUpFrames);
	const std::size_t before = g_allocations;
	std::size_t shots = 0;
	for (auto _ : state) {
		shots += battle.run(1);
	}
	state.counters["shots_per_frame"] = static_cast<double>(shots) / static_cast<double>(state.iterations());
	state.counters["allocs_per_frame"] =
		static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
	state.counters["heroes"] = static_cast<double>(state.range(0));
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Battle(benchmark::State& state) {
	runBattle(state, kSquadHeroes);
}
BENCHMARK(BM_Battle)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_BattleOneHorde(benchmark::State& state) {
	runBattle(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_BattleOneHorde)->Arg(300)->Unit(benchmark::kMicrosecond);

/// Ten battles of 30 heroes, each in a world of its own (its own scene, flow, pools and physics world),
/// stepped one after another: the work of BM_Battle/300 with nothing shared between the battles, so what
/// it costs over ten times BM_Battle/30 is what the machine charges for ten battles' memory, not the code.
void BM_BattleSeparateWorlds(benchmark::State& state) {
	const int battles = static_cast<int>(state.range(0)) / kSquadHeroes;
	std::vector<std::unique_ptr<Battle>> worlds;
	// The units reach their flow and their pools through the instances: each world's own while it steps.
	std::vector<Ref<ObjectPooler>> pools;
	for (int b = 0; b < battles; ++b) {
		ObjectPooler::SetInstance(nullptr);
		worlds.push_back(std::make_unique<Battle>(kSquadHeroes, kSquadHeroes));
		pools.emplace_back(ObjectPooler::Instance());
	}
	std::size_t shots = 0;
	const auto frame = [&] {
		for (std::size_t i = 0; i < worlds.size(); ++i) {
			GameManager::instance = worlds[i]->flow;
			ObjectPooler::SetInstance(pools[i].get());
			shots += worlds[i]->run(1);
			pools[i] = ObjectPooler::Instance();
		}
	};
	for (int f = 0; f < kStepWarmUpFrames; ++f) {
		frame();
	}
	shots = 0;
	for (auto _ : state) {
		frame();
	}
	state.counters["shots_per_frame"] = static_cast<double>(shots) / static_cast<double>(state.iterations());
	state.counters["heroes"] = static_cast<double>(state.range(0));
	state.SetItemsProcessed(state.iterations() * state.range(0));
	// The last made first: each world puts the one before it back as the current world.
	while (!worlds.empty()) {
		worlds.pop_back();
	}
}
BENCHMARK(BM_BattleSeparateWorlds)->Arg(300)->Unit(benchmark::kMicrosecond);

/// Frames of battle before the allocations are counted.
constexpr int kCountWarmUpFrames = 18000;

void BM_BattleAllocations(benchmark::State& state) {
	Battle battle(static_cast<int>(state.range(0)), kSquadHeroes);
	// Five minutes of battle: the reused lists (the bullet pools, each piercing bullet's passed-hit effects,
	// the effects' particles) only grow when they meet a new peak, and by then they have met them all.
	battle.run(kCountWarmUpFrames);
	constexpr int kFrames = 600;
	constexpr int kWindows = 10;
	std::size_t shots = 0;
	std::size_t allocations = 0;
	int quietWindows = 0;
	for (auto _ : state) {
		for (int w = 0; w < kWindows; ++w) {
			const std::size_t before = g_allocations;
			shots += battle.run(kFrames);
			const std::size_t made = g_allocations - before;
			allocations += made;
			quietWindows += made == 0 ? 1 : 0;
		}
	}
	const double frames = static_cast<double>(state.iterations()) * kFrames * kWindows;
	state.counters["shots_per_frame"] = static_cast<double>(shots) / frames;
	state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
	state.counters["allocs_per_shot"] = shots > 0 ? static_cast<double>(allocations) / static_cast<double>(shots) : 0.0;
	// Windows of 10 s without a single allocation.
	state.counters["quiet_windows"] = static_cast<double>(quietWindows);
}
BENCHMARK(BM_BattleAllocations)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
