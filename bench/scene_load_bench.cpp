// How long the shipped scenes take to load: reading and checking a scene file, and building it into a
// world up to the end of its first frame (every object awake and started, the navigation mesh built).
#include "battle/flow/content_shapes.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/scenefile/scene_library.h"
#include "platform/scenefile/template_library.h"
#include "platform/storage/files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

const char* const kScenes[] = {"MainScene", "World1", "World2", "World3", "World4"};

bool prepare() {
	platform::setContentFolder(std::filesystem::path(ZG_BENCH_SOURCE_DIR) / "content");
	const auto text = platform::readTextFile(*platform::contentPath(platform::kSceneListFile));
	if (!text) {
		return false;
	}
	auto list = platform::readSceneList(*text, "scenes/scenes.json");
	return list.ok() && !setContentShapeRules(list.value());
}

// Reading and checking one scene file, as the start-up does for every scene.
void readScene(benchmark::State& state) {
	const std::string file = std::string(kScenes[state.range(0)]) + ".json";
	if (!prepare()) {
		state.SkipWithError("the shipped content does not read");
		return;
	}
	for (auto _ : state) {
		platform::ContentLibrary::instance().clear();
		auto document = platform::ContentLibrary::instance().scene(file);
		benchmark::DoNotOptimize(document.ok());
	}
	state.SetLabel(kScenes[state.range(0)]);
}
BENCHMARK(readScene)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Loading one scene beside nothing else: its objects built, woken and started in its first frame.
void loadScene(benchmark::State& state) {
	const std::string name = kScenes[state.range(0)];
	if (!prepare() || !platform::ContentLibrary::instance().scene(name + ".json").ok()) {
		state.SkipWithError("the shipped content does not read");
		return;
	}
	std::optional<platform::World> world;
	for (auto _ : state) {
		state.PauseTiming();
		world.reset();
		state.ResumeTiming();
		world.emplace();
		for (const char* scene : kScenes) {
			world->scenes().registerScene(
				scene, 0, [file = std::string(scene) + ".json"](platform::World& w, platform::Scene&) {
					platform::buildScene(w, *platform::ContentLibrary::instance().scene(file).value());
				});
		}
		world->scenes().loadSceneAsync(name);
		// The load, the awakes and the starts all fall in this one frame; the next would already run the
		// main scene's own load of its world.
		world->frame(platform::kFrameStep);
	}
	state.SetLabel(name);
}
BENCHMARK(loadScene)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
