#pragma once

#include <optional>
#include <string>

namespace platform {
class SceneManager;
}

namespace app {

/// Reads the scene list, every scene and every template of the content, and registers every scene of
/// the game by name and build index. Returns the problem (naming the file and the path inside it) when
/// any file does not read; nothing is registered then.
std::optional<std::string> registerGameScenes(platform::SceneManager& scenes);

} // namespace app
