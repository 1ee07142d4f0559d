#pragma once

#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"

#include <vector>

namespace Dazuzi {

/// The content fields of the menu controller, in the order it has always had them.
std::vector<platform::FieldDecl> guiFields();
/// The methods of the menu controller that buttons of the scene call.
std::vector<platform::CallDecl> guiCalls();

} // namespace Dazuzi
