#include "app/game_scenes.h"

#include "platform/scene.h"
#include "platform/world.h"

namespace app {

void registerGameScenes(platform::SceneManager& scenes) {
	// The boot scene; the game's own scenes register beside it as they are built.
	scenes.registerScene("Splash", 0, [](platform::World& world, platform::Scene&) { world.createObject("Splash"); });
}

} // namespace app
