#pragma once

#include "core/language/language.h"
#include "core/language/language_keys_enum.h"
#include "core/language/system_language.h"
#include "platform/scene/object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Holds the English table and the current language's table, switches languages, remembers the
/// choice in "lastselectedlanguage" and re-localises every LanguageTextLocalizer. One instance,
/// kept across scenes; a later copy destroys its object.
class LanguageManager : public platform::Component {
public:
	/// The manager, none before one woke.
	static inline platform::Ref<LanguageManager> instance;
	/// The current language's record; labels localised by code take its font.
	static inline Language currentLanguage;

	/// Line `key` of the current table (reversed in Arabic); empty with a warning for a key past the table.
	std::string GetLocalizedText(LanguageKeysEnum key) const;
	/// The current language's line of the English line that equals `englishText` (ignoring case and
	/// the white space around both); `englishText` itself when it is already a line of the current
	/// table; otherwise `englishText` unchanged, with a warning.
	std::string GetLocalizedText(std::string_view englishText) const;
	/// Switches to the first offered record of `language`, English when it is not offered, stores the
	/// choice and re-localises.
	void SetCurrentLanguage(SystemLanguage language);
	/// Whether the day number goes before the word for day (Japanese, Korean and both Chinese scripts).
	static bool IsReverseLanguage(SystemLanguage language);

	void awake() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	// Settings.
	/// The offered languages; must contain English.
	std::vector<Language> languages;
	SystemLanguage defaultLanguage = SystemLanguage::English;

	// State.
	/// The English table's lines.
	std::vector<std::string> defaultLanguageString;
	/// The current table's lines, filled from English up to its length.
	std::vector<std::string> currentLanguageString;

	/// Runs after the localizers at every switch: the achievement list sets it to re-localise its
	/// cells once the data hub is initialised.
	std::function<void()> relocalizeAchievementCells;

private:
	const Language* findLanguage(SystemLanguage language) const;
	std::string shown(std::string_view line) const;

	// Capitals of the trimmed English lines and of the current lines, for the lookup by English text.
	std::vector<std::string> m_defaultCapitals;
	std::vector<std::string> m_currentCapitals;
};
