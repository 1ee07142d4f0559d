/*
 * Turns the JSON language list into Language records, each with its whole text table and its font
 * path. loadLanguageList reads the list file and passes its text, with a loader for text assets,
 * to readLanguageList. That one checks entry after entry and returns the first problem it meets
 * instead of a partial list. Of the tables, only the English one has its contents checked here.
 */
#include "core/language/language.h"

#include "core/language/language_keys_enum.h"
#include "core/language/language_text.h"
#include "platform/storage/files.h"
#include "platform/storage/json_text.h"
#include "platform/ui/text/ui_font.h"
#include "platform/ui/text/ui_utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace {

using nlohmann::json;

TableError listError(std::string problem) {
	return TableError{std::string(kLanguageListFile), 0, 0, std::move(problem)};
}

// English is the table every other falls back to, line by line: it must have a well-formed line for
// every key, or texts would go missing for everyone.
std::optional<TableError> checkEnglish(const std::string& asset, std::string_view table) {
	const std::vector<std::string> lines = splitLanguageTable(table);
	for (std::size_t i = 0; i < lines.size(); ++i) {
		if (!platform::isValidUtf8(lines[i])) {
			return TableError{asset, static_cast<int>(i) + 1, 0, "not valid UTF-8"};
		}
	}
	// Surplus lines pass. With 264 keys, a table of 263 lines is refused as "263 lines; English
	// needs a line for each of the 264 keys".
	if (table.empty() || lines.size() < kLanguageKeyCount) {
		return TableError{asset, 0, 0,
						  (table.empty() ? std::string("empty") : std::to_string(lines.size()) + " lines") +
							  "; English needs a line for each of the " + std::to_string(kLanguageKeyCount) + " keys"};
	}
	return std::nullopt;
}

} // namespace

TableResult<std::vector<Language>> readLanguageList(std::string_view jsonText, const TableLoader& loadTable) {
	const auto parsed = platform::parseJson(jsonText);
	// Only a parse failure adds the parser's message; valid JSON that is not a list gets the fixed
	// text alone.
	if (!parsed.value || !parsed.value->is_array()) {
		return listError("must be a JSON list of languages" + (parsed.value ? std::string() : ": " + parsed.error));
	}
	const json& list = *parsed.value;
	std::vector<Language> languages;
	for (std::size_t i = 0; i < list.size(); ++i) {
		const json& entry = list[i];
		// Entries are counted from 0, unlike table lines: a bad name in the second entry reads
		// "entry 1.languageName must be a text".
		const std::string where = "entry " + std::to_string(i);
		if (!entry.is_object()) {
			return listError(where + " must be an object");
		}
		std::array<std::string, 3> fields;
		// The order here fixes the indices used below: fields[0] is the name, fields[1] the
		// language, fields[2] the text asset.
		constexpr std::array<const char*, 3> kKeys = {"languageName", "language", "languageTextAsset"};
		for (std::size_t k = 0; k < kKeys.size(); ++k) {
			const auto it = entry.find(kKeys[k]);
			if (it == entry.end() || !it->is_string()) {
				return listError(where + "." + kKeys[k] + " must be a text");
			}
			fields[k] = it->get<std::string>();
		}
		const std::optional<SystemLanguage> language = systemLanguageFromName(fields[1]);
		if (!language) {
			return listError(where + ".language: unknown language \"" + fields[1] + "\"");
		}
		std::optional<std::string> table = loadTable(fields[2]);
		if (!table) {
			return listError(where + ".languageTextAsset: no text asset \"" + fields[2] + "\"");
		}
		if (*language == SystemLanguage::English) {
			if (auto wrong = checkEnglish(fields[2], *table)) {
				return *wrong;
			}
		}
		// The table is moved away here, so the English check has to run before this.
		languages.push_back(Language{fields[0], *language, std::move(*table), platform::fontForLanguage(fields[1])});
	}
	const bool hasEnglish = std::any_of(languages.begin(), languages.end(),
										[](const Language& l) { return l.language == SystemLanguage::English; });
	// An empty list passes the loop and is refused here.
	if (!hasEnglish) {
		return listError("the list must offer English, the table every other falls back to");
	}
	return languages;
}

TableResult<std::vector<Language>> loadLanguageList() {
	const std::optional<std::filesystem::path> path = platform::contentPath(kLanguageListFile);
	// Without a path the read stays empty, and a failure that carries no error text is reported as
	// "missing".
	const auto read = path ? platform::readText(*path) : platform::FileRead<std::string>{};
	if (!read.content) {
		return listError(read.error.empty() ? std::string("missing") : read.error);
	}
	const std::optional<std::string>& text = read.content;
	return readLanguageList(*text, [](std::string_view name) { return platform::loadTextAsset(name); });
}
