#pragma once

namespace platform {
class SceneManager;
}

namespace app {

/// Registers every scene of the game by name and build index.
void registerGameScenes(platform::SceneManager& scenes);

} // namespace app
