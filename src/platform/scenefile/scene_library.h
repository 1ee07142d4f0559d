#pragma once

#include "platform/scene/scene.h"
#include "platform/scenefile/content_error.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One scene of the game: its name, build index and file under content/scenes.
struct SceneEntry {
	std::string name;
	int buildIndex = -1;
	std::string file;
};

/// Where the game lists its scenes.
inline constexpr std::string_view kSceneListFile = "scenes/scenes.json";

/// Reads a scene list: {"scenes": [{"name": "Splash", "buildIndex": 0, "file": "Splash.json"}, ...]}.
/// Names and build indices must be unique; files are plain names ending in ".json".
ContentResult<std::vector<SceneEntry>> readSceneList(std::string_view text, std::string file);

/// Reads content/scenes/scenes.json, every scene it lists and every template file; the first error
/// stops it. What reads is kept by the ContentLibrary for building.
ContentResult<std::vector<SceneEntry>> checkSceneContent();

/// Registers each listed scene with `scenes`. Loading it builds its file's objects, then runs the
/// extra builder given for its name (objects that are made in code).
void registerSceneFiles(SceneManager& scenes, const std::vector<SceneEntry>& entries,
						const std::map<std::string, SceneBuilder, std::less<>>& extras = {});

} // namespace platform
