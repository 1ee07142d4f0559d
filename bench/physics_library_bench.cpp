// Would another 2D physics library step the battle's physics within the budget where Box2D does not? The same
// workload (bench/physics_library_workload.h: the battle's bodies, layout, layers, driving and pooled shots) at
// 40, 400 and 4,000 units on Box2D 2.4 as the engine configures it and with the switches that would cut its
// cost (sleeping, discrete collision, destroyed shots, all three, one world per battle), and on Chipmunk2D 7
// with its spatial hash and with its bounding-box tree, idle shots out of the space or parked in it. One
// iteration is one fixed step of the library and the driving around it (the same for every library). The
// counters give, per step, the contacts begun and the shots' hits, and at the end the bodies, those simulated,
// the pairs touching and the share of zombies that reached their squad, so the libraries can be seen doing the
// same.
//
// BM_WallTunnel fires one shot at a wall 1 m thick at the battle's shot speeds and faster, and counts how often
// it came out behind: Chipmunk has no continuous collision.

#include "physics_library_box2d.h"
#include "physics_library_chipmunk.h"
#include "physics_library_workload.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

namespace {

using namespace physics_library;

/// One workload per field size, read once: every library and variant runs the same.
const Workload& workloadOf(int units) {
	static std::map<int, Workload> workloads;
	auto found = workloads.find(units);
	if (found == workloads.end()) {
		found = workloads.emplace(units, makeWorkload(units)).first;
	}
	return found->second;
}

template <class Backend> void reportCounts(benchmark::State& state, const BattleRun<Backend>& run, Backend& backend) {
	const RunCounts& counts = run.counts();
	const auto perStep = [&](std::uint64_t value) {
		return static_cast<double>(value) / static_cast<double>(std::max<std::uint64_t>(1, counts.steps));
	};
	state.counters["bodies"] = backend.bodyCount();
	state.counters["simulated"] = backend.enabledBodyCount();
	state.counters["touching"] = static_cast<double>(backend.contactCounts().begun - backend.contactCounts().ended);
	state.counters["begun/step"] = perStep(counts.contactsBegun);
	state.counters["fired/step"] = perStep(counts.shotsFired);
	state.counters["zombieHits/step"] = perStep(counts.zombieHits);
	state.counters["wallHits/step"] = perStep(counts.wallHits);
	state.counters["expired/step"] = perStep(counts.expired);
	state.counters["reached"] = run.reachedShare();
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// One timed step, kept out of line so that a profiler can count the timed steps apart from the warm-up
/// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timedStep*').
template <class Backend> [[gnu::noinline]] void timedStep(BattleRun<Backend>& run) {
	run.step();
}

template <class Backend, class Options> void runBattle(benchmark::State& state, Options options) {
	const Workload& workload = workloadOf(static_cast<int>(state.range(0)));
	Backend backend(workload, options);
	BattleRun<Backend> run(workload, backend);
	for (int i = 0; i < kWarmUpSteps; ++i) {
		run.step();
	}
	run.resetCounts();
	for (auto _ : state) {
		timedStep(run);
	}
	reportCounts(state, run, backend);
	if constexpr (std::is_same_v<Backend, Box2dBackend>) {
		state.counters["libraryContacts"] = backend.libraryContactCount();
	}
}

void BM_Box2d(benchmark::State& state, Box2dOptions options) {
	runBattle<Box2dBackend>(state, options);
}

void BM_Chipmunk(benchmark::State& state, ChipmunkOptions options) {
	runBattle<ChipmunkBackend>(state, options);
}

constexpr Box2dOptions kEngineBox2d{};
constexpr Box2dOptions kSleepingBox2d{.allowSleeping = true};
constexpr Box2dOptions kDiscreteBox2d{.continuous = false};
constexpr Box2dOptions kDestroyedShotsBox2d{.destroyShots = true};
constexpr Box2dOptions kWorldPerBattleBox2d{.worldPerBattle = true};
/// All three switches at once: the most Box2D 2.4 can give this workload.
constexpr Box2dOptions kAllSwitchesBox2d{.allowSleeping = true, .continuous = false, .destroyShots = true};

/// Units on the field: one battle, ten, a hundred.
constexpr std::array<int, 3> kFieldSizes = {40, 400, 4000};

void fieldSizes(benchmark::internal::Benchmark* bench) {
	for (const int units : kFieldSizes) {
		bench->Arg(units);
	}
	bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Box2d, engine, kEngineBox2d)->Apply(fieldSizes);
BENCHMARK_CAPTURE(BM_Box2d, sleeping, kSleepingBox2d)->Apply(fieldSizes);
BENCHMARK_CAPTURE(BM_Box2d, discrete, kDiscreteBox2d)->Apply(fieldSizes);
BENCHMARK_CAPTURE(BM_Box2d, destroyedShots, kDestroyedShotsBox2d)->Apply(fieldSizes);
BENCHMARK_CAPTURE(BM_Box2d, allSwitches, kAllSwitchesBox2d)->Apply(fieldSizes);
BENCHMARK_CAPTURE(BM_Box2d, worldPerBattle, kWorldPerBattleBox2d)->Apply(fieldSizes);
BENCHMARK_CAPTURE(BM_Chipmunk, spatialHash, ChipmunkOptions{.spatialHash = true})->Apply(fieldSizes);
BENCHMARK_CAPTURE(BM_Chipmunk, bbTree, ChipmunkOptions{.spatialHash = false})->Apply(fieldSizes);
BENCHMARK_CAPTURE(BM_Chipmunk, hashParkedShots, ChipmunkOptions{.spatialHash = true, .parkShots = true})
	->Apply(fieldSizes);
BENCHMARK_CAPTURE(BM_Chipmunk, treeParkedShots, ChipmunkOptions{.spatialHash = false, .parkShots = true})
	->Apply(fieldSizes);

// ---- Tunnelling through a wall ----

/// Metres per second: the rocket's, the bullets' and the piercing bullet's speeds, then faster probes.
constexpr std::array<int, 6> kTunnelSpeeds = {15, 20, 32, 60, 120, 240};
/// The shot starts this far in front of the wall's face, metres, plus a share of one step's flight: the
/// tries spread the starts over a whole step, so that the share tunnelled does not hang on one phase.
constexpr float kTunnelStart = 3.0f;
constexpr int kTunnelTries = 20;
/// Steps a shot flies at most.
constexpr int kTunnelSteps = 100;
/// The kinds and layers come from the smallest field's workload.
constexpr int kTunnelField = kFieldSizes.front();

/// Whether a bullet fired straight at a 4 x 1 m wall from `start` metres before it passes without a contact.
template <class Backend, class Options>
bool tunnels(const Workload& workload, Options options, float speed, float start) {
	Backend backend(workload, options);
	backend.addWall(WallSpot{}, kWallHalfExtents, workload.wallLayer);
	const BodyKind& bullet = workload.heroKinds.front().shot.body;
	const int shot = backend.makeShot(bullet, 0);
	backend.launchShot(shot, Vec2(0.0f, -(kWallHalfExtents.y + start)), Vec2(0.0f, speed));
	std::vector<ShotHit> hits;
	for (int i = 0; i < kTunnelSteps && hits.empty(); ++i) {
		backend.step();
		backend.takeShotHits(hits);
	}
	return hits.empty();
}

template <class Backend, class Options> void runTunnel(benchmark::State& state, Options options) {
	const Workload& workload = workloadOf(kTunnelField);
	const auto speed = static_cast<float>(state.range(0));
	int through = 0;
	for (auto _ : state) {
		through = 0;
		for (int i = 0; i < kTunnelTries; ++i) {
			const float phase = static_cast<float>(i) / static_cast<float>(kTunnelTries);
			through +=
				tunnels<Backend>(workload, options, speed, kTunnelStart + speed * platform::kFixedStep * phase) ? 1 : 0;
		}
	}
	state.counters["tunnelled"] = static_cast<double>(through) / static_cast<double>(kTunnelTries);
}

void BM_WallTunnel_Box2d(benchmark::State& state, Box2dOptions options) {
	runTunnel<Box2dBackend>(state, options);
}

void BM_WallTunnel_Chipmunk(benchmark::State& state, ChipmunkOptions options) {
	runTunnel<ChipmunkBackend>(state, options);
}

void tunnelSpeeds(benchmark::internal::Benchmark* bench) {
	for (const int speed : kTunnelSpeeds) {
		bench->Arg(speed);
	}
}

BENCHMARK_CAPTURE(BM_WallTunnel_Box2d, engine, kEngineBox2d)->Apply(tunnelSpeeds);
BENCHMARK_CAPTURE(BM_WallTunnel_Box2d, discrete, kDiscreteBox2d)->Apply(tunnelSpeeds);
BENCHMARK_CAPTURE(BM_WallTunnel_Chipmunk, spatialHash, ChipmunkOptions{.spatialHash = true})->Apply(tunnelSpeeds);

} // namespace
