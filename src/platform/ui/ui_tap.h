#pragma once

#include "platform/base/math.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class GameObject;
class UiSystem;
class World;

/// The object at a path of names whose first part is a root object's name ("Canvas/MainMenu/Play");
/// inactive ones too. nullptr when the path names nothing.
GameObject* findByRootPath(const World& world, std::string_view path);

/// Where a player's tap on the interface object at `path` lands: the window point at its centre. Nullopt,
/// with the reason in `problem`, when the path names nothing, the object is hidden (inactive, on no
/// shown canvas, or faded out) or the press at its centre would go to something other than the object,
/// what lies inside it or what it lies inside (a popup layer over it, a sibling on top).
std::optional<Vec2> tapPoint(const World& world, const UiSystem& ui, std::string_view path, std::string& problem);

} // namespace platform
