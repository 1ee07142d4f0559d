#pragma once

#include "platform/base/colour.h"

#include <nlohmann/json_fwd.hpp>

namespace platform {

/// The tuned feel of the interface, from content/ui/ui.json (defaults when it is missing).
struct UiSettings {
	/// Pointer travel, in window pixels, before a press becomes a drag (and no longer a click).
	float dragThresholdPixels = 10.0f;
	/// Canvas units a scroll view moves per wheel notch.
	float scrollWheelUnits = 60.0f;
	Colour pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
	Colour disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
	float caretBlinkSeconds = 0.5f;
	Colour caretColour{1.0f, 1.0f, 1.0f, 1.0f};
};

/// The shared settings, read on first use.
const UiSettings& uiSettings();
/// The settings of the file's JSON; the defaults when any field has the wrong type.
UiSettings readUiSettings(const nlohmann::json& json);

} // namespace platform
