#include "app/application.h"

#include "app/game_scenes.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/loop.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/sdl/window_driver.h"
#include "platform/world.h"

#include <cstdio>
#include <memory>

namespace app {

void configureEngine(const CommandLine& options) {
	if (!options.dataDir.empty()) {
		platform::setDataFolder(options.dataDir);
	}
	if (!options.contentDir.empty()) {
		platform::setContentFolder(options.contentDir);
	}
	platform::setLogFile(platform::dataFolder() / "zombie-grumblers.log");
	platform::setPrefs(platform::Prefs(platform::dataFolder() / "prefs.json"));
	if (options.seed) {
		platform::random().seed(*options.seed);
	}
}

int runGame(const CommandLine& options) {
	configureEngine(options);
	platform::installQuitSignals();

	// Headless runs still play through the recording device so that game code behaves the same.
	const auto audio =
		platform::openAudioDevice(options.headless ? platform::AudioBackend::Headless : platform::AudioBackend::Sdl);
	platform::World world;
	world.addPhaseHook(platform::FramePhase::Render,
					   [&world, &audio] { audio->update(world.time().unscaledDeltaTime()); });
	world.addQuitHook([] { platform::prefs().save(); });
	registerGameScenes(world.scenes());
	world.scenes().loadScene(0);

	std::unique_ptr<platform::FrameDriver> driver;
	if (!options.headless) {
		driver = platform::WindowDriver::open();
		if (!driver) {
			platform::logWarning("running headless");
		}
	}
	if (!driver) {
		driver = std::make_unique<platform::HeadlessDriver>(options.realtime);
	}
	platform::LoopSettings settings;
	settings.stopAfterGameSeconds = options.seconds;
	const int code = platform::runLoop(world, *driver, settings);
	platform::logInfo("stopped after " + std::to_string(world.time().time()) + " s of game time, " +
					  std::to_string(world.time().frameCount()) + " frames");
	return code;
}

} // namespace app
