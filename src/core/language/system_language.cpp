/*
 * Translates between SystemLanguage values, their names and POSIX locale strings. Both name
 * functions use one array in which a value's number is its position. The device path takes the
 * first filled locale variable, cuts it down to a lower-case language and region, settles Chinese
 * by region and looks other codes up in a table. A failed name lookup answers empty or nullopt,
 * while the locale path answers Unknown.
 */
#include "core/language/system_language.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The order must follow the enumeration's numbers, because both name functions cast between index
// and value. Too many names fail to compile, but too few would only leave empty names at the end.
constexpr std::array<std::string_view, kSystemLanguageCount> kNames = {
	"Afrikaans",  "Arabic",	  "Basque",	 "Belarusian",	  "Bulgarian",	"Catalan",			 "Chinese",
	"Czech",	  "Danish",	  "Dutch",	 "English",		  "Estonian",	"Faroese",			 "Finnish",
	"French",	  "German",	  "Greek",	 "Hebrew",		  "Hungarian",	"Icelandic",		 "Indonesian",
	"Italian",	  "Japanese", "Korean",	 "Latvian",		  "Lithuanian", "Norwegian",		 "Polish",
	"Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",		"Slovenian",		 "Spanish",
	"Swedish",	  "Thai",	  "Turkish", "Ukrainian",	  "Vietnamese", "ChineseSimplified", "ChineseTraditional",
	"Unknown"};

// ISO 639 codes as locales spell them; old codes (iw, in) still occur in some systems.
constexpr std::pair<std::string_view, SystemLanguage> kLanguageCodes[] = {
	{"af", SystemLanguage::Afrikaans},	   {"ar", SystemLanguage::Arabic},		  {"eu", SystemLanguage::Basque},
	{"be", SystemLanguage::Belarusian},	   {"bg", SystemLanguage::Bulgarian},	  {"ca", SystemLanguage::Catalan},
	{"cs", SystemLanguage::Czech},		   {"da", SystemLanguage::Danish},		  {"nl", SystemLanguage::Dutch},
	{"en", SystemLanguage::English},	   {"et", SystemLanguage::Estonian},	  {"fo", SystemLanguage::Faroese},
	{"fi", SystemLanguage::Finnish},	   {"fr", SystemLanguage::French},		  {"de", SystemLanguage::German},
	{"el", SystemLanguage::Greek},		   {"he", SystemLanguage::Hebrew},		  {"iw", SystemLanguage::Hebrew},
	{"hu", SystemLanguage::Hungarian},	   {"is", SystemLanguage::Icelandic},	  {"id", SystemLanguage::Indonesian},
	{"in", SystemLanguage::Indonesian},	   {"it", SystemLanguage::Italian},		  {"ja", SystemLanguage::Japanese},
	{"ko", SystemLanguage::Korean},		   {"lv", SystemLanguage::Latvian},		  {"lt", SystemLanguage::Lithuanian},
	{"nb", SystemLanguage::Norwegian},	   {"nn", SystemLanguage::Norwegian},	  {"no", SystemLanguage::Norwegian},
	{"pl", SystemLanguage::Polish},		   {"pt", SystemLanguage::Portuguese},	  {"ro", SystemLanguage::Romanian},
	{"ru", SystemLanguage::Russian},	   {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
	{"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},		  {"sl", SystemLanguage::Slovenian},
	{"es", SystemLanguage::Spanish},	   {"sv", SystemLanguage::Swedish},		  {"th", SystemLanguage::Thai},
	{"tr", SystemLanguage::Turkish},	   {"uk", SystemLanguage::Ukrainian},	  {"vi", SystemLanguage::Vietnamese},
};

std::string lowerAscii(std::string_view text) {
	std::string lower(text);
	for (char& c : lower) {
		// std::tolower is undefined for negative arguments other than EOF, and a non-ASCII byte
		// can be negative as a plain char, hence the cast.
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	}
	return lower;
}

// Chinese splits by script: the mainland and Singapore write simplified, Taiwan, Hong Kong and Macau traditional.
SystemLanguage chineseByRegion(std::string_view region) {
	if (region == "cn" || region == "sg") {
		return SystemLanguage::ChineseSimplified;
	}
	if (region == "tw" || region == "hk" || region == "mo") {
		return SystemLanguage::ChineseTraditional;
	}
	// A bare "zh", or a region not listed above, stays the undivided Chinese.
	return SystemLanguage::Chinese;
}

} // namespace

std::string_view systemLanguageName(SystemLanguage language) {
	const auto index = static_cast<std::size_t>(language);
	// The unsigned index sends negative values past the end too, so they answer empty like other
	// numbers without a name.
	return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<SystemLanguage> systemLanguageFromName(std::string_view name) {
	for (std::size_t i = 0; i < kNames.size(); ++i) {
		// The match is exact and case-sensitive: "english" finds nothing.
		if (kNames[i] == name) {
			return static_cast<SystemLanguage>(i);
		}
	}
	return std::nullopt;
}

SystemLanguage systemLanguageFromLocale(std::string_view locale) {
	// language[_territory][.codeset][@modifier]
	const std::string name = lowerAscii(locale.substr(0, locale.find_first_of(".@")));
	// "pt_BR.UTF-8" has become "pt_br" here and splits into "pt" and "br". Without a separator the
	// position is npos, and substr then takes the whole name as the language.
	const std::size_t underscore = name.find_first_of("_-");
	const std::string_view language = std::string_view(name).substr(0, underscore);
	const std::string_view region =
		underscore == std::string::npos ? std::string_view{} : std::string_view(name).substr(underscore + 1);
	// Chinese must be settled here, since the code table has no "zh" entry and would answer
	// Unknown.
	if (language == "zh") {
		return chineseByRegion(region);
	}
	for (const auto& [code, value] : kLanguageCodes) {
		if (code == language) {
			return value;
		}
	}
	return SystemLanguage::Unknown;
}

SystemLanguage deviceSystemLanguage() {
	for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
		const char* value = std::getenv(variable);
		// An empty variable counts as unset. The first filled one decides alone, even when it
		// names no language: LC_ALL=C with LANG=de_DE.UTF-8 gives Unknown, not German.
		if (value != nullptr && *value != '\0') {
			return systemLanguageFromLocale(value);
		}
	}
	return SystemLanguage::Unknown;
}
