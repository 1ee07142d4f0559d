#include "app/game_scenes.h"

#include "battle/splash.h"
#include "core/data_loader.h"
#include "core/time_manager.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace app {

void registerGameScenes(platform::SceneManager& scenes) {
	scenes.registerScene("Splash", 0, [](platform::World& world, platform::Scene&) {
		world.createObject("Splash").addComponent<Splash>();
	});
	scenes.registerScene("Loading", 1, [](platform::World& world, platform::Scene&) {
		// The clock wakes first, so that the hub's migration can ask it for the first-enter date.
		world.createObject("TimeManager").addComponent<TimeManager>();
		world.createObject("DataLoader").addComponent<DataLoader>();
	});
}

} // namespace app
