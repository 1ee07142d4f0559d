#pragma once

// Internal to scenefile/: finding objects of a file by path and the keys of the format.

#include "platform/physics/layer_table.h"
#include "platform/scenefile/scene_file.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::scenefile_detail {

inline constexpr std::string_view kComponentKey = "component";
inline constexpr std::string_view kEnabledKey = "enabled";
inline constexpr std::string_view kDefaultObjectName = "GameObject";

/// The object's name as the file gives it (the default when it gives none).
std::string objectName(const nlohmann::json& object);
/// The children list of an object, or nullptr.
const nlohmann::json* childrenOf(const nlohmann::json& object);

/// The object node at `path` among `top` (a scene's objects, or a template's root where "." is the
/// root and names start below it); nullptr with the problem when the path is empty, leads nowhere
/// or is ambiguous (two objects of one name on the way).
const nlohmann::json* findObject(const std::vector<const nlohmann::json*>& top, SceneDocument::Kind kind,
								 std::string_view path, std::string& problem);

/// The kind names listed by an object's components (entries without a string kind are skipped).
std::vector<std::string> componentKinds(const nlohmann::json& object);

/// The layer table of the current content folder, read once per folder; nullopt when it does not read.
const std::optional<LayerTable>& contentLayers();

/// The file of a template path under the content folder ("templates/<path>.json").
std::string templateFile(std::string_view path);

} // namespace platform::scenefile_detail
