/*
 * Loads the interface settings from JSON once and shares them, with the built-in defaults standing
 * in for a file that cannot be loaded.
 */
#include "platform/ui/ui_settings.h"

#include "platform/storage/content_json.h"

namespace platform {

const UiSettings& uiSettings() {
	// Initialised on the first call only, so later edits to the file have no effect on a running
	// program.
	static const UiSettings settings = [] {
		const auto json = loadContentJson("ui/ui.json");
		return json ? readUiSettings(*json) : UiSettings{};
	}();
	return settings;
}

UiSettings readUiSettings(const nlohmann::json& json) {
	ContentReader reader(json, "ui/ui.json");
	UiSettings read;
	reader.read("dragThresholdPixels", read.dragThresholdPixels);
	reader.read("scrollWheelUnits", read.scrollWheelUnits);
	reader.read("pressedTint", read.pressedTint);
	reader.read("disabledTint", read.disabledTint);
	reader.read("caretBlinkSeconds", read.caretBlinkSeconds);
	reader.read("caretColour", read.caretColour);
	// All or nothing: one bad field discards the good ones too.
	return reader.ok() ? read : UiSettings{};
}

} // namespace platform
