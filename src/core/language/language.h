#pragma once

#include "core/data/table_result.h"
#include "core/language/system_language.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One offered language: its name as the language chooser shows it, its system-language number,
/// its text table and the font its texts are drawn in.
struct Language {
	std::string languageName;
	SystemLanguage language = SystemLanguage::English;
	/// The whole text table: line i is the text of key i.
	std::string languageTextAsset;
	/// Font file path: the interface's font for this language (content/ui/fonts.json).
	std::string font;
};

/// The offered languages: a JSON list of {languageName, language (a SystemLanguage name),
/// languageTextAsset (a text asset name)}. Fonts are not listed here: the interface keeps the one
/// list of fonts per language, so a label and the language manager cannot disagree.
inline constexpr std::string_view kLanguageListFile = "text/Languages/languages.json";

/// Parses the language list and reads every table through `loadTable` (asset name to text). A list
/// without English, an unknown language name or a missing table refuses the whole list, and so does an
/// English table that is empty, has fewer lines than there are keys, or is not valid UTF-8 (the error
/// names it): every other table falls back to English.
using TableLoader = std::function<std::optional<std::string>(std::string_view assetName)>;
TableResult<std::vector<Language>> readLanguageList(std::string_view json, const TableLoader& loadTable);

/// The list of content/text/Languages/languages.json with its tables from content/text/.
TableResult<std::vector<Language>> loadLanguageList();
