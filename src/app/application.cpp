#include "app/application.h"

#include "app/audio_backend.h"
#include "app/game_scenes.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/render/render.h"
#include "platform/render/render_system.h"
#include "platform/scene/loop.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/sdl/window_driver.h"
#include "platform/services/local_ads.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tap.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace app {

namespace {

// The headless frame matches the default portrait window.
constexpr int kOffscreenWidth = 540;
constexpr int kOffscreenHeight = 960;

/// Writes the run's last frame: during the render phase of the frame after which the loop stops, or
/// at exit by drawing the world once more when the loop stopped between frames (window closed, signal).
/// A headless run's off-screen picture is attached only for that frame: drawing every frame off screen
/// would cost as much as a window for a picture nobody sees.
class LastFrameShot {
public:
	LastFrameShot(platform::World& world, const CommandLine& options) : m_world(world), m_options(options) {
		if (m_options.screenshot.empty()) {
			return;
		}
		world.addPhaseHook(platform::FramePhase::Render, [this] {
			if (!m_written && lastFrame()) {
				drawIfDetached();
				write();
			}
		});
	}

	/// The picture a headless run draws its last frame into. Detach it from the render system (set
	/// nullptr) before this shot goes.
	void drawOnlyTheLastFrameInto(std::unique_ptr<platform::Renderer> offscreen) { m_offscreen = std::move(offscreen); }

	/// False when a screenshot was asked for and could not be written.
	bool finish() {
		if (m_options.screenshot.empty()) {
			return true;
		}
		if (!m_written) {
			if (!drawIfDetached()) {
				m_world.system<platform::RenderSystem>().render();
			}
			write();
		}
		return m_ok;
	}

private:
	bool lastFrame() const {
		const bool timeUp = m_options.seconds && m_world.time().time() >= *m_options.seconds;
		return timeUp || platform::quitRequested() || m_world.system<platform::InputSystem>().input().quitRequested();
	}

	/// Attaches the off-screen picture and draws the frame into it; false when it was attached already
	/// (or there is none), so the render phase has drawn this frame.
	bool drawIfDetached() {
		auto& render = m_world.system<platform::RenderSystem>();
		if (!m_offscreen || render.renderer() == m_offscreen.get()) {
			return false;
		}
		render.setRenderer(m_offscreen.get());
		render.render();
		return true;
	}

	void write() {
		m_written = true;
		platform::Renderer* renderer = m_world.system<platform::RenderSystem>().renderer();
		m_ok = renderer != nullptr && renderer->saveScreenshot(m_options.screenshot);
		if (m_ok) {
			platform::logInfo("screenshot written to " + m_options.screenshot);
		} else {
			platform::logError("the screenshot could not be written to " + m_options.screenshot);
		}
	}

	platform::World& m_world;
	const CommandLine& m_options;
	std::unique_ptr<platform::Renderer> m_offscreen;
	bool m_written = false;
	bool m_ok = false;
};

} // namespace

std::optional<std::string> configureEngine(const CommandLine& options) {
	if (!options.dataDir.empty()) {
		platform::setDataFolder(options.dataDir);
	}
	if (!options.contentDir.empty()) {
		platform::setContentFolder(options.contentDir);
	}
	if (auto problem = platform::checkWritableFolder(platform::dataFolder())) {
		return "the data folder cannot be used, so nothing could be saved: " + *problem;
	}
	platform::setLogFile(platform::dataFolder() / "zombie-grumblers.log");
	platform::setPrefs(platform::Prefs(platform::dataFolder() / "prefs.json"));
	if (options.seed) {
		platform::random().seed(*options.seed);
	}
	platform::setLocalAdOutcomeOverride(options.adOutcome);
	platform::removeLeftoverTemporaries(platform::dataFolder());
	return std::nullopt;
}

int runGame(const CommandLine& options) {
	std::optional<platform::InputScript> script;
	if (!options.inputScript.empty()) {
		auto loaded = platform::InputScript::load(options.inputScript);
		if (!loaded.script) {
			std::fprintf(stderr, "zombie-grumblers: %s\n", loaded.error.c_str());
			return 2;
		}
		script = std::move(loaded.script);
	}
	if (const auto problem = configureEngine(options)) {
		std::fprintf(stderr, "zombie-grumblers: %s\n", problem->c_str());
		return 1;
	}
	platform::installQuitSignals();

	// Headless runs still play through the recording device so that game code behaves the same.
	const auto audio = openAudioDevice(options.headless ? AudioBackend::Headless : AudioBackend::Sdl);
	platform::World world;
	// Content that does not read stops the start before anything opens.
	if (auto problem = registerGameScenes(world.scenes())) {
		platform::logError("The game cannot start: " + *problem);
		return 1;
	}
	world.addPhaseHook(platform::FramePhase::Render,
					   [&world, &audio] { audio->update(world.time().unscaledDeltaTime()); });
	world.addQuitHook([] { platform::prefs().save(); });
	auto& input = world.system<platform::InputSystem>();
	auto& render = world.system<platform::RenderSystem>();
	LastFrameShot shot(world, options);

	std::unique_ptr<platform::WindowDriver> window;
	if (!options.headless) {
		window = platform::WindowDriver::open();
		if (!window) {
			platform::logWarning("running headless");
		}
	}
	// Headless frames draw into an off-screen picture of the window's size, so a screenshot looks the same.
	std::unique_ptr<platform::HeadlessDriver> headless;
	if (window) {
		window->attach(world);
	} else {
		// Drawing off screen costs as much as in a window, so headless runs draw only the frame a picture
		// is wanted of.
		if (!options.screenshot.empty()) {
			shot.drawOnlyTheLastFrameInto(platform::Renderer::createOffscreen(kOffscreenWidth, kOffscreenHeight));
		}
		headless = std::make_unique<platform::HeadlessDriver>(options.realtime);
	}
	// The interface draws over the world, letterboxed into whatever the renderer outputs.
	platform::UiSystem ui(world, input.input());
	if (!window) {
		// Pointer positions of a headless run are pixels of its frame, drawn or not.
		ui.setScreenSize(platform::Vec2(static_cast<float>(kOffscreenWidth), static_cast<float>(kOffscreenHeight)));
	}
	if (script) {
		script->setTapResolver([&world, &ui](std::string_view path, std::string& problem) {
			return platform::tapPoint(world, ui, path, problem);
		});
		input.addFeeder([&script, &world](platform::Input& in) {
			script->feedDue(world.time().unscaledTime(), in);
			// A tap that cannot be made is a broken script, like one that does not parse.
			if (script->error() && !platform::quitRequested()) {
				platform::logError(*script->error());
				platform::requestQuit(2);
			}
		});
	}
	const int uiOverlay = render.addOverlay([&ui](platform::Renderer& r) {
		const glm::ivec2 size = r.outputSize();
		ui.setScreenSize(platform::Vec2(static_cast<float>(size.x), static_cast<float>(size.y)));
		ui.paint(r);
	});

	world.scenes().loadScene(0);

	platform::LoopSettings settings;
	settings.stopAfterGameSeconds = options.seconds;
	platform::FrameDriver& driver = window ? static_cast<platform::FrameDriver&>(*window) : *headless;
	int code = platform::runLoop(world, driver, settings);
	platform::logInfo("stopped after " + std::to_string(world.time().time()) + " s of game time, " +
					  std::to_string(world.time().frameCount()) + " frames");
	if (!shot.finish() && code == 0) {
		code = 1;
	}
	render.removeOverlay(uiOverlay);
	// The world outlives the window and the off-screen picture: let go of them first.
	if (window) {
		window->detach(world);
	}
	render.setRenderer(nullptr);
	return code;
}

} // namespace app
