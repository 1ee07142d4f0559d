#include "app/game_scenes.h"

#include "battle/splash.h"
#include "core/data/data_loader.h"
#include "core/data/time_manager.h"
#include "core/language/language.h"
#include "core/language/language_manager.h"
#include "platform/base/log.h"
#include "platform/scene/loop.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace app {
namespace {

// The language list is content: a broken one stops the start like a broken table does.
void addLanguageManager(platform::World& world) {
	auto list = loadLanguageList();
	if (!list) {
		platform::logError("The game cannot start: " + list.error().text());
		platform::requestQuit(1);
		return;
	}
	platform::GameObject& object = world.createObject("LanguageManager");
	object.addComponent<LanguageManager>().languages = std::move(list).value();
}

} // namespace

void registerGameScenes(platform::SceneManager& scenes) {
	scenes.registerScene("Splash", 0, [](platform::World& world, platform::Scene&) {
		world.createObject("Splash").addComponent<Splash>();
	});
	scenes.registerScene("Loading", 1, [](platform::World& world, platform::Scene&) {
		// The clock wakes first, so that the hub's migration can ask it for the first-enter date.
		world.createObject("TimeManager").addComponent<TimeManager>();
		world.createObject("DataLoader").addComponent<DataLoader>();
		// After the hub: a failed save load clears the preferences, and the language choice is written back after.
		addLanguageManager(world);
	});
}

} // namespace app
