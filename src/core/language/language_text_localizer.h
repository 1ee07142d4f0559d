#pragma once

#include "core/language/language_keys_enum.h"
#include "platform/scene/object.h"

#include <memory>
#include <string>

namespace platform {
class Text;
}

/// Puts the current language's text of `key`, followed by `addedString`, and that language's font on
/// a fixed label. Refreshed by LanguageManager at every language switch.
class LanguageTextLocalizer : public platform::Component {
public:
	/// Logs "Localization text null" when there is no label; otherwise sets its text and font.
	void Localize();

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	// Settings.
	platform::Ref<platform::Text> text;
	LanguageKeysEnum key = LanguageKeysEnum::Zombie_Grumblers;
	std::string addedString;
};
