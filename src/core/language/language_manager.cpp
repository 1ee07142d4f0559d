/*
 * Keeps an English and a current line table aligned by line number: a key is an index into them,
 * and an English text is turned into such an index by searching capitals. SetCurrentLanguage
 * rebuilds both tables, patches the current one from English, derives the capitals and only then
 * refreshes the labels, because they read the tables back through GetLocalizedText. The first
 * switch comes from awake, with the stored or the device language. The tables belong to the
 * instance, while currentLanguage is static.
 */
#include "core/language/language_manager.h"

#include "core/data/static_constants.h"
#include "core/language/language_text.h"
#include "core/language/language_text_localizer.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text/ui_utf8.h"

#include <algorithm>

void LanguageManager::awake() {
	// A second manager leaves before it touches the preferences or the static currentLanguage, so
	// the first one's state stays as it is.
	if (LanguageManager* first = instance.get(); first != nullptr && first != this) {
		platform::destroy(gameObject());
		return;
	}
	instance = this;
	world().keepAcrossScenes(gameObject());
	platform::Prefs& prefs = platform::prefs();
	const std::string_view key = StaticConstants::lastSelectedLanguage;
	// A stored number or device language that matches no offered record ends in the English
	// fallback, since findLanguage only compares values.
	SetCurrentLanguage(prefs.hasKey(key) ? static_cast<SystemLanguage>(prefs.getInt(key)) : deviceSystemLanguage());
}

const Language* LanguageManager::findLanguage(SystemLanguage language) const {
	const auto it = std::find_if(languages.begin(), languages.end(),
								 [language](const Language& l) { return l.language == language; });
	return it == languages.end() ? nullptr : &*it;
}

void LanguageManager::SetCurrentLanguage(SystemLanguage language) {
	const Language* english = findLanguage(defaultLanguage);
	if (english == nullptr) {
		// Without the reference table nothing can fall back; lookups then answer empty or unchanged.
		platform::logWarning("No English language offered: texts cannot fall back to English");
	}
	defaultLanguageString =
		english != nullptr ? splitLanguageTable(english->languageTextAsset) : std::vector<std::string>{};

	const Language* chosen = findLanguage(language);
	if (chosen == nullptr) {
		chosen = english;
	}
	if (chosen == nullptr) {
		currentLanguage = Language{};
		currentLanguageString.clear();
	} else {
		currentLanguage = *chosen;
		platform::logInfo("Language set: " + chosen->languageName);
		currentLanguageString = splitLanguageTable(chosen->languageTextAsset);
		platform::Prefs& prefs = platform::prefs();
		// Stores the record really chosen, not the one asked for: a request for Thai that fell
		// back to English is remembered as English.
		prefs.setInt(StaticConstants::lastSelectedLanguage, static_cast<int>(chosen->language));
		prefs.save();
	}

	// A line that is not UTF-8 cannot be drawn: its key shows English instead.
	for (std::size_t i = 0; i < currentLanguageString.size(); ++i) {
		if (!platform::isValidUtf8(currentLanguageString[i])) {
			platform::logWarning("TextNotLocalized: line " + std::to_string(i + 1) + " of " +
								 currentLanguage.languageName + " is not valid UTF-8; English is shown for it");
			// Replaced in place rather than removed, because removal would shift every later line
			// to the wrong key.
			currentLanguageString[i] = i < defaultLanguageString.size() ? defaultLanguageString[i] : std::string();
		}
	}
	// Appends the missing tail: with 10 English and 7 current lines, indices 7 to 9 come from
	// English. Afterwards the current table is at least as long as the English one, so the lookup
	// by text can use an English index without a range check.
	for (std::size_t i = currentLanguageString.size(); i < defaultLanguageString.size(); ++i) {
		platform::logWarning("TextNotLocalized: " + defaultLanguageString[i]);
		currentLanguageString.push_back(defaultLanguageString[i]);
	}

	m_defaultCapitals.clear();
	for (const std::string& line : defaultLanguageString) {
		m_defaultCapitals.push_back(toCapitals(trimWhiteSpace(line)));
	}
	m_currentCapitals.clear();
	for (const std::string& line : currentLanguageString) {
		// Not trimmed, unlike the English entries; the second search in GetLocalizedText leaves
		// its input untrimmed as well, so outer white space counts there.
		m_currentCapitals.push_back(toCapitals(line));
	}

	// Inactive labels too: a panel opened later must already speak the new language.
	for (LanguageTextLocalizer* localizer : world().findObjectsOfType<LanguageTextLocalizer>(true)) {
		localizer->Localize();
	}
	if (relocalizeAchievementCells) {
		relocalizeAchievementCells();
	}
}

std::string LanguageManager::shown(std::string_view line) const {
	// The interface draws left to right, so Arabic lines are handed over in reverse.
	return currentLanguage.language == SystemLanguage::Arabic ? reverseByCodePoints(line) : std::string(line);
}

std::string LanguageManager::GetLocalizedText(LanguageKeysEnum key) const {
	// The unsigned cast turns a negative value into a huge index, so the single upper-bound test
	// below covers both ends.
	const auto index = static_cast<std::size_t>(key);
	if (index >= currentLanguageString.size()) {
		platform::logWarning("TextNotLocalized: no line for key " + std::string(languageKeyName(key)) + " (" +
							 std::to_string(index) + ")");
		return {};
	}
	return shown(currentLanguageString[index]);
}

std::string LanguageManager::GetLocalizedText(std::string_view englishText) const {
	const std::string wanted = toCapitals(trimWhiteSpace(englishText));
	const auto english = std::find(m_defaultCapitals.begin(), m_defaultCapitals.end(), wanted);
	// The first match wins: English lines that differ only in case or outer white space all get
	// the earliest one's translation.
	if (english != m_defaultCapitals.end()) {
		const auto index = static_cast<std::size_t>(english - m_defaultCapitals.begin());
		return shown(currentLanguageString[index]);
	}
	const std::string capitals = toCapitals(englishText);
	if (std::find(m_currentCapitals.begin(), m_currentCapitals.end(), capitals) != m_currentCapitals.end()) {
		return shown(englishText);
	}
	platform::logWarning("TextNotLocalized: " + std::string(englishText));
	return std::string(englishText);
}

bool LanguageManager::IsReverseLanguage(SystemLanguage language) {
	switch (language) {
		case SystemLanguage::Japanese:
		case SystemLanguage::Korean:
		case SystemLanguage::ChineseSimplified:
		case SystemLanguage::ChineseTraditional:
			return true;
		default:
			return false;
	}
}
