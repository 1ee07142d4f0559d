// One frame of a story run as the game plays it: the shipped MainScene and World1 loaded from the menu
// the way the game starts (loading screen, data hub, menu), Play tapped, then the squad grown to 25
// heroes firing on their own at a horde held at the 40-zombie cap by the run's own waves. The heroes
// cannot fall (their health is topped up between frames), so the battle keeps its size.
//
// BM_StoryFrame/0 is a headless frame (nothing drawn: what `--headless` pays per frame);
// BM_StoryFrame/1 also draws the world and the interface into a 540 x 960 off-screen picture, as a
// window does. The counters split a frame: sim_us (the frame's logic, physics, navigation, audio and
// interface input), world_us (drawing the world) and ui_us (laying out and drawing the interface).

#include "app/application.h"
#include "app/audio_backend.h"
#include "app/game_scenes.h"
#include "battle/flow/game_manager.h"
#include "battle/units/survivor_human.h"
#include "battle/waves/waves_manager.h"
#include "core/common/transform_parent_manager.h"
#include "platform/base/log.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/render/render.h"
#include "platform/render/render_system.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/scenefile/template_library.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tap.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kHeroes = 25;
constexpr std::size_t kZombieCap = 40;
constexpr const char* kPlayButton = "Canvas/MainMenu/Panels/PvP/PlayButton";
constexpr std::array<const char*, 9> kHeroTemplates = {
	"heroes/SurvivorAutomatic", "heroes/SurvivorShotgun", "heroes/SurvivorMedic",
	"heroes/SurvivorSniper",	"heroes/SurvivorCook",	  "heroes/SurvivorMiner",
	"heroes/SurvivorRpg",		"heroes/SurvivorSmg",	  "heroes/SurvivorPistol",
};
/// Frames the run plays before the clock starts: the squad spreads out and the horde fills up.
constexpr int kWarmUpFrames = 1800;
constexpr float kUnfallen = 1.0e7f;

double microseconds(Clock::duration d) {
	return std::chrono::duration<double, std::micro>(d).count();
}

/// The game as runGame sets it up headless, with a data folder of its own whose tutorials are done.
struct StoryRun {
	StoryRun() {
		data = std::filesystem::temp_directory_path() / ("zg-story-bench-" + std::to_string(::getpid()));
		std::filesystem::remove_all(data);
		app::CommandLine options;
		options.dataDir = data.string();
		options.contentDir = (std::filesystem::path(ZG_BENCH_SOURCE_DIR) / "content").string();
		options.seed = 7;
		if (const auto problem = app::configureEngine(options)) {
			error = *problem;
			return;
		}
		setLogToStderr(false);
		setLogFile({});
		for (const char* key : {"GameplayTutorialComplete", "AbilityTutorialComplete", "UpgradeTutorialComplete"}) {
			prefs().setInt(key, 1);
		}
		audio = app::openAudioDevice(app::AudioBackend::Headless);
		world.emplace();
		if (const auto problem = app::registerGameScenes(world->scenes())) {
			error = *problem;
			return;
		}
		world->addPhaseHook(FramePhase::Render, [this] { audio->update(world->time().unscaledDeltaTime()); });
		ui.emplace(*world, world->system<InputSystem>().input());
		offscreen = Renderer::createOffscreen(540, 960);
		world->system<RenderSystem>().addOverlay([this](Renderer& r) {
			const auto began = Clock::now();
			const glm::ivec2 size = r.outputSize();
			ui->setScreenSize(Vec2(static_cast<float>(size.x), static_cast<float>(size.y)));
			ui->paint(r);
			uiTime += Clock::now() - began;
		});
		world->scenes().loadScene(0);
		if (!tapPlay() || !growSquad()) {
			return;
		}
		for (int f = 0; f < kWarmUpFrames; ++f) {
			frame();
		}
	}

	~StoryRun() {
		ui.reset();
		world.reset();
		std::error_code ignored;
		std::filesystem::remove_all(data, ignored);
	}

	/// Plays frames until the Play button takes a tap, then taps it, as the input script would.
	bool tapPlay() {
		std::string problem;
		for (int f = 0; f < 1200 && !tapPoint(*world, *ui, kPlayButton, problem); ++f) {
			world->frame(kFrameStep);
		}
		auto parsed = InputScript::parse(std::to_string(world->time().unscaledTime()) + " tap " + kPlayButton);
		script = std::move(parsed.script);
		script->setTapResolver(
			[this](std::string_view path, std::string& why) { return tapPoint(*world, *ui, path, why); });
		world->system<InputSystem>().addFeeder(
			[this](Input& in) { script->feedDue(world->time().unscaledTime(), in); });
		for (int f = 0; f < 600 && !running(); ++f) {
			world->frame(kFrameStep);
		}
		if (!running()) {
			error = "Play did not start a story run" + (script->error() ? ": " + *script->error() : std::string());
			return false;
		}
		return true;
	}

	bool running() const {
		const GameManager* flow = GameManager::instance.get();
		return flow != nullptr && flow->currentGameMode == GameManager::GameModes::GamePlay && !flow->survivors.empty();
	}

	/// Heroes of every kind join the start squad around its centre, up to kHeroes.
	bool growSquad() {
		GameManager& flow = *GameManager::instance;
		const TransformParentManager* parents = TransformParentManager::Instance();
		Transform* parent = parents != nullptr ? parents->heroes.get() : nullptr;
		const Vec3 centre = flow.survivors.front()->transform().position();
		for (std::size_t i = flow.survivors.size(); i < static_cast<std::size_t>(kHeroes); ++i) {
			const GameObject* shape = loadTemplate(kHeroTemplates[i % kHeroTemplates.size()]);
			if (shape == nullptr) {
				error = std::string("no hero template ") + kHeroTemplates[i % kHeroTemplates.size()];
				return false;
			}
			const float a = static_cast<float>(i) * 2.39996f;
			const float r = 0.6f * std::sqrt(static_cast<float>(i));
			world->instantiate(*shape, centre + Vec3(r * std::cos(a), 0.0f, r * std::sin(a)), kIdentityRotation,
							   parent);
		}
		world->frame(kFrameStep);
		return true;
	}

	/// One frame of the run; between frames the heroes are healed and the waves topped up to the cap.
	void frame() {
		GameManager& flow = *GameManager::instance;
		for (const auto& hero : flow.survivors) {
			if (SurvivorHuman* survivor = hero.get(); survivor != nullptr && survivor->countHealth > 0.0f) {
				survivor->maxCountHealth = kUnfallen;
				survivor->countHealth = kUnfallen;
			}
		}
		if (WavesManager* waves = WavesManager::instance.get();
			waves != nullptr && flow.zombies.size() < kZombieCap && world->time().frameCount() % 30 == 0) {
			waves->SpawnGroup();
		}
		world->frame(kFrameStep);
	}

	std::filesystem::path data;
	std::string error;
	std::unique_ptr<AudioDevice> audio;
	std::optional<World> world;
	std::optional<UiSystem> ui;
	std::unique_ptr<Renderer> offscreen;
	std::optional<InputScript> script;
	Clock::duration uiTime{};
};

void BM_StoryFrame(benchmark::State& state) {
	const bool drawn = state.range(0) != 0;
	StoryRun run;
	if (!run.error.empty()) {
		state.SkipWithError(run.error.c_str());
		return;
	}
	RenderSystem& render = run.world->system<RenderSystem>();
	const GameManager& flow = *GameManager::instance;
	Clock::duration sim{};
	Clock::duration drawing{};
	run.uiTime = {};
	double zombies = 0.0;
	double heroes = 0.0;
	for (auto _ : state) {
		const auto began = Clock::now();
		run.frame();
		const auto simulated = Clock::now();
		if (drawn) {
			render.setRenderer(run.offscreen.get());
			render.render();
			render.setRenderer(nullptr);
		}
		drawing += Clock::now() - simulated;
		sim += simulated - began;
		zombies += static_cast<double>(flow.zombies.size());
		heroes += static_cast<double>(flow.survivors.size());
	}
	const auto frames = static_cast<double>(state.iterations());
	state.counters["sim_us"] = microseconds(sim) / frames;
	state.counters["world_us"] = (microseconds(drawing) - microseconds(run.uiTime)) / frames;
	state.counters["ui_us"] = microseconds(run.uiTime) / frames;
	state.counters["zombies"] = zombies / frames;
	state.counters["heroes"] = heroes / frames;
	state.SetLabel(drawn ? "drawn" : "headless");
}
// One run per mode: building the run takes seconds, and a fixed count spares the library its trial runs.
BENCHMARK(BM_StoryFrame)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace
