/*
 * Collects typed characters into a string and shows it on a label, logging the code of each key
 * pressed on the way.
 */
#include "battle/world/disenble_key.h"

#include "platform/base/log.h"
#include "platform/input/input_system.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<DisenbleKey> kDisenbleKey("DisenbleKey", {
																		  platform::field("text", &DisenbleKey::text),
																		  platform::field("label", &DisenbleKey::label),
																	  });

} // namespace

void DisenbleKey::update() {
	const platform::Input& input = world().system<platform::InputSystem>().input();
	bool spaceTaken = false;
	for (std::size_t code = 0; code < static_cast<std::size_t>(platform::Key::Count); ++code) {
		const auto key = static_cast<platform::Key>(code);
		if (!input.keyPressed(key)) {
			continue;
		}
		platform::logInfo("Detected key code: " + std::to_string(code));
		if (key == platform::Key::Space) {
			platform::logInfo("ddfsfs");
			spaceTaken = true;
		}
	}
	// The space bar is consumed: it never reaches the text.
	for (const char c : input.textInput()) {
		if (!(spaceTaken && c == ' ')) {
			text += c;
		}
	}
	if (input.keyPressed(platform::Key::Backspace) && !text.empty()) {
		// One whole UTF-8 character.
		std::size_t cut = text.size() - 1;
		// Steps back over continuation bytes, which have the form 10xxxxxx. For "aé" (61 C3 A9)
		// cut moves from 2 to 1, and the erase leaves "a".
		while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
			--cut;
		}
		text.erase(cut);
	}
	if (platform::Text* shown = label.get()) {
		shown->setText(text);
	}
}
