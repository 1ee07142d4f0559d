#pragma once

#include "platform/base/math.h"

#include <string>

/// A copy of the game flow's world-space reward text at `position`, under the effects parent, showing
/// `text` with its rising animation. Nothing without the flow or its template.
void showFloatingText(platform::Vec3 position, const std::string& text);
