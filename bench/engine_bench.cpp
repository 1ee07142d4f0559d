#include "platform/scene/world.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

struct Ticker : Component {
	float accumulated = 0.0f;
	void update() override { accumulated += World::current().time().deltaTime(); }
	void fixedUpdate() override { accumulated += 0.001f; }
};

struct Host : Component {};

// Cost of one frame with N active components that have update and fixed-update hooks.
void frameOverhead(benchmark::State& state) {
	World world;
	for (int i = 0; i < state.range(0); ++i) {
		world.createObject("t").addComponent<Ticker>();
	}
	world.frame(kFrameStep);
	for (auto _ : state) {
		world.frame(kFrameStep);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(frameOverhead)->Arg(1)->Arg(100)->Arg(10000);

// Scheduling 10,000 delayed calls and running the frames in which they all fire.
void delayedCalls(benchmark::State& state) {
	World world;
	auto& host = world.createObject("h").addComponent<Host>();
	world.frame(kFrameStep);
	int fired = 0;
	for (auto _ : state) {
		for (int i = 0; i < 10000; ++i) {
			host.invoke("Call", static_cast<float>(i % 10) * 0.01f, [&fired] { ++fired; });
		}
		for (int f = 0; f < 7; ++f) {
			world.frame(kFrameStep);
		}
	}
	benchmark::DoNotOptimize(fired);
	state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(delayedCalls);

// One frame in which 10,000 routines wake from a next-frame wait and wait again.
void routinesOnFrames(benchmark::State& state) {
	World world;
	auto& host = world.createObject("h").addComponent<Host>();
	world.frame(kFrameStep);
	auto loop = [](int& counter) -> Routine {
		for (;;) {
			++counter;
			co_await NextFrame{};
		}
	};
	int counter = 0;
	for (int i = 0; i < 10000; ++i) {
		host.startRoutine(loop(counter));
	}
	for (auto _ : state) {
		world.frame(kFrameStep);
	}
	benchmark::DoNotOptimize(counter);
	state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(routinesOnFrames);

} // namespace
