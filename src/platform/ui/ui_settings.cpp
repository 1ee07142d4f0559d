#include "platform/ui/ui_settings.h"

#include "platform/storage/content_json.h"

namespace platform {

const UiSettings& uiSettings() {
	static const UiSettings settings = [] {
		UiSettings s;
		const auto json = loadContentJson("ui/ui.json");
		if (!json) {
			return s;
		}
		ContentReader reader(*json, "ui/ui.json");
		UiSettings read = s;
		reader.read("dragThresholdPixels", read.dragThresholdPixels);
		reader.read("scrollWheelUnits", read.scrollWheelUnits);
		reader.read("pressedTint", read.pressedTint);
		reader.read("disabledTint", read.disabledTint);
		reader.read("caretBlinkSeconds", read.caretBlinkSeconds);
		reader.read("caretColour", read.caretColour);
		return reader.ok() ? read : s;
	}();
	return settings;
}

} // namespace platform
