#pragma once

#include "platform/scenefile/scene_library.h"

#include <optional>
#include <string>
#include <vector>

/// The list lengths the game's content must keep (the reader's length rules): "perLevel", one entry per
/// player level from 0 to the top level of the experience table, and "perWorld", one per world scene
/// ("World1", "World2", ... of the scene list). Returns the problem when the experience table does not read.
std::optional<std::string> setContentShapeRules(const std::vector<platform::SceneEntry>& scenes);

/// The number of world scenes in a scene list: "World" followed by a number, counted from 1 without a gap.
std::size_t countWorldScenes(const std::vector<platform::SceneEntry>& scenes);
