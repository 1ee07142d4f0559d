#include "core/language/language.h"

#include "platform/storage/files.h"
#include "platform/ui/text/ui_font.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace {

using nlohmann::json;

TableError listError(std::string problem) {
	return TableError{std::string(kLanguageListFile), 0, 0, std::move(problem)};
}

} // namespace

TableResult<std::vector<Language>> readLanguageList(std::string_view jsonText, const TableLoader& loadTable) {
	const json list = json::parse(jsonText, nullptr, false);
	if (!list.is_array()) {
		return listError("must be a JSON list of languages");
	}
	std::vector<Language> languages;
	for (std::size_t i = 0; i < list.size(); ++i) {
		const json& entry = list[i];
		const std::string where = "entry " + std::to_string(i);
		if (!entry.is_object()) {
			return listError(where + " must be an object");
		}
		std::array<std::string, 3> fields;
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
		languages.push_back(Language{fields[0], *language, std::move(*table), platform::fontForLanguage(fields[1])});
	}
	const bool hasEnglish = std::any_of(languages.begin(), languages.end(),
										[](const Language& l) { return l.language == SystemLanguage::English; });
	if (!hasEnglish) {
		return listError("the list must offer English, the table every other falls back to");
	}
	return languages;
}

TableResult<std::vector<Language>> loadLanguageList() {
	const std::optional<std::filesystem::path> path = platform::contentPath(kLanguageListFile);
	const std::optional<std::string> text = path ? platform::readTextFile(*path) : std::nullopt;
	if (!text) {
		return listError("missing");
	}
	return readLanguageList(*text, [](std::string_view name) { return platform::loadTextAsset(name); });
}
