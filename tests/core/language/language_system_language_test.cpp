/*
 * Checks how locale names, language names and language numbers map to one another, and how the
 * device language is read from the environment. The first two tests are plain tables of inputs and
 * expected values. The last one changes the process environment, so it saves the three locale
 * variables first and puts them back at the end.
 */
#include "core/language/system_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(SystemLanguageTest, LocaleNamesMapToTheLanguageNumbers) {
	struct Case {
		const char* locale;
		SystemLanguage expected;
	};
	// The language part is matched without regard to case, and the codeset and modifier do not
	// change the result. Chinese alone depends on the region here: CN and SG give the simplified
	// form, TW and HK the traditional one, and no region plain Chinese. Several codes can share
	// one number, as nb, nn and no do; C, POSIX, an empty name and unlisted codes give Unknown.
	const Case cases[] = {
		{"de_DE.UTF-8", SystemLanguage::German},
		{"de", SystemLanguage::German},
		{"en_US", SystemLanguage::English},
		{"EN_gb.utf8", SystemLanguage::English},
		{"es_MX.UTF-8", SystemLanguage::Spanish},
		{"ru_RU.KOI8-R", SystemLanguage::Russian},
		{"ja_JP.eucJP", SystemLanguage::Japanese},
		{"ar_EG.UTF-8", SystemLanguage::Arabic},
		{"th_TH.UTF-8", SystemLanguage::Thai},
		{"eu_ES", SystemLanguage::Basque},
		{"fo_FO", SystemLanguage::Faroese},
		{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
		{"zh_SG", SystemLanguage::ChineseSimplified},
		{"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
		{"zh_HK", SystemLanguage::ChineseTraditional},
		{"zh", SystemLanguage::Chinese},
		{"nb_NO.UTF-8", SystemLanguage::Norwegian},
		{"nn_NO", SystemLanguage::Norwegian},
		{"no_NO", SystemLanguage::Norwegian},
		{"sr_RS@latin", SystemLanguage::SerboCroatian},
		{"hr_HR", SystemLanguage::SerboCroatian},
		{"bs_BA", SystemLanguage::SerboCroatian},
		{"he_IL", SystemLanguage::Hebrew},
		{"iw_IL", SystemLanguage::Hebrew},
		{"pt_BR.UTF-8", SystemLanguage::Portuguese},
		{"uk_UA", SystemLanguage::Ukrainian},
		{"vi_VN", SystemLanguage::Vietnamese},
		{"C", SystemLanguage::Unknown},
		{"C.UTF-8", SystemLanguage::Unknown},
		{"POSIX", SystemLanguage::Unknown},
		{"", SystemLanguage::Unknown},
		{"xx_YY", SystemLanguage::Unknown},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(systemLanguageFromLocale(c.locale), c.expected) << c.locale;
	}
}

// The content's language list names languages; a shifted name table would offer the wrong number.
TEST(SystemLanguageTest, NamesGiveTheNumbersOfTheList) {
	struct Case {
		const char* name;
		int number;
	};
	for (const Case& c : {Case{"Afrikaans", 0}, Case{"Arabic", 1}, Case{"English", 10}, Case{"German", 15},
						  Case{"Japanese", 22}, Case{"Russian", 30}, Case{"SerboCroatian", 31}, Case{"Spanish", 34},
						  Case{"Thai", 36}, Case{"ChineseTraditional", 41}, Case{"Unknown", 42}}) {
		SCOPED_TRACE(c.name);
		// Fatal, because the next line dereferences the optional.
		ASSERT_TRUE(systemLanguageFromName(c.name).has_value());
		EXPECT_EQ(static_cast<int>(*systemLanguageFromName(c.name)), c.number);
		// Goes back from number to name, so a table that is shifted in one direction only is
		// noticed.
		EXPECT_EQ(systemLanguageName(static_cast<SystemLanguage>(c.number)), c.name);
	}
	// Unknown is 42, the highest number in the cases, so 43 lies past it and must give an empty
	// name instead of a read out of range.
	EXPECT_EQ(systemLanguageName(static_cast<SystemLanguage>(43)), "");
	// Names must match in case, unlike the locale codes above.
	EXPECT_EQ(systemLanguageFromName("german"), std::nullopt);
}

TEST(SystemLanguageTest, TheDeviceLanguageComesFromTheFirstSetLocaleVariable) {
	// In order of precedence; the saved values and the values of each case use the same indices.
	constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
	std::vector<std::optional<std::string>> saved;
	for (const char* variable : kVariables) {
		const char* value = std::getenv(variable);
		saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
	}
	struct Case {
		const char* all;
		const char* messages;
		const char* lang;
		SystemLanguage expected;
	};
	// The second case has LC_ALL set but empty, which counts as not set, so LC_MESSAGES decides.
	// With all three missing the answer is Unknown.
	for (const Case& c :
		 {Case{"de_DE", "ru_RU", "ja_JP", SystemLanguage::German}, Case{"", "ru_RU", "ja_JP", SystemLanguage::Russian},
		  Case{nullptr, nullptr, "ja_JP", SystemLanguage::Japanese},
		  Case{nullptr, nullptr, nullptr, SystemLanguage::Unknown}}) {
		const char* values[] = {c.all, c.messages, c.lang};
		for (std::size_t i = 0; i < 3; ++i) {
			// A null pointer means the variable is removed, while an empty text is really set,
			// since the cases tell the two apart.
			if (values[i] != nullptr) {
				setenv(kVariables[i], values[i], 1);
			} else {
				unsetenv(kVariables[i]);
			}
		}
		// A failed EXPECT lets the test go on, so the environment is restored below in that case
		// too.
		EXPECT_EQ(deviceSystemLanguage(), c.expected) << systemLanguageName(c.expected);
	}
	for (std::size_t i = 0; i < 3; ++i) {
		if (saved[i]) {
			setenv(kVariables[i], saved[i]->c_str(), 1);
		} else {
			unsetenv(kVariables[i]);
		}
	}
}

} // namespace
