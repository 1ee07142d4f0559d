/*
 * Checks the language data shipped with the game and the functions that read it. The fixture loads
 * the real list for each test and can hand it to a live LanguageManager, so one test reads the raw
 * table lines and others read texts as the manager returns them. The LanguageList tests need no
 * world: they give readLanguageList a small JSON list and a lambda that plays the part of the
 * table files, then look at the result or the error text. What binds it all is that line i of a
 * table is the text of key i, so line count and key count must agree.
 */
#include "core/data/csv_loader.h"
#include "core/data/hub_content.h"
#include "core/language/language.h"
#include "core/language/language_manager.h"
#include "core/language/language_text.h"
#include "platform/storage/files.h"
#include "platform/ui/text/ui_font.h"
#include "platform/ui/text/ui_utf8.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The tokens code fills in or removes: "{0}"-style places and "(NUM)".
std::vector<std::string> placeholders(const std::string& text) {
	// Static, so the pattern is compiled once and not for each of the many texts. It needs at
	// least one digit between the braces: "{0}" and "{12}" match, "{}" and "{name}" do not.
	static const std::regex kPlaceholder(R"(\{[0-9]+\}|\(NUM\))");
	std::vector<std::string> found;
	for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator(); ++it) {
		found.push_back(it->str());
	}
	// Sorting lets a translation use the places in another order: "{1} of {0}" equals "{0} of
	// {1}". Repeats are kept, so a text that uses "{0}" twice still differs from one that uses it
	// once.
	std::sort(found.begin(), found.end());
	return found;
}

class ShippedLanguageTables : public testing_support::HeadlessWorldTest {
protected:
	// A failed ASSERT in SetUp keeps the test body from running, so no test works on an empty list
	// by accident. The error is only read when the assertion fails, as a good result has none to
	// show.
	void SetUp() override {
		setContentFolder(std::filesystem::path(ZG_SOURCE_DIR) / "content");
		auto list = loadLanguageList();
		ASSERT_TRUE(list.ok()) << list.error().text();
		m_languages = std::move(list).value();
	}

	// The host is inactive while the component is added and its list is filled, so whatever the
	// manager does on activation already finds the languages. Activate last, or it would start
	// with an empty list.
	LanguageManager& wakeManager() {
		GameObject& host = world().createObject("LanguageManager");
		host.setActive(false);
		LanguageManager& manager = host.addComponent<LanguageManager>();
		manager.languages = m_languages;
		host.setActive(true);
		return manager;
	}

	std::vector<Language> m_languages;
};

TEST_F(ShippedLanguageTables, EveryTableHasOneWellFormedLinePerKeyAndAnExistingFont) {
	ASSERT_TRUE(std::any_of(m_languages.begin(), m_languages.end(),
							[](const Language& l) { return l.language == SystemLanguage::English; }));
	for (const Language& language : m_languages) {
		SCOPED_TRACE(language.languageName);
		const std::string& table = language.languageTextAsset;
		EXPECT_TRUE(isValidUtf8(table));
		// Tables are split on line feeds only, so a carriage return would stay at the end of a
		// text and reach the screen.
		EXPECT_EQ(table.find('\r'), std::string::npos);
		const std::vector<std::string> lines = splitLanguageTable(table);
		// A line feed after the last line would add one empty line and make the count one too
		// high. The check is fatal because the loop turns each line index into a key.
		ASSERT_EQ(lines.size(), kLanguageKeyCount) << "no line feed after the last line";
		for (std::size_t i = 0; i < lines.size(); ++i) {
			EXPECT_FALSE(trimWhiteSpace(lines[i]).empty()) << languageKeyName(static_cast<LanguageKeysEnum>(i));
		}
		EXPECT_TRUE(std::filesystem::exists(language.font)) << language.font;
	}
}

// What the game receives (reversed in Arabic) must carry English's placeholders, or the code that fills or
// strips them shows them raw.
TEST_F(ShippedLanguageTables, TranslationsKeepThePlaceholdersOfEnglishAsTheGameReceivesThem) {
	LanguageManager& manager = wakeManager();
	manager.SetCurrentLanguage(SystemLanguage::English);
	// English is copied out before the loop, since GetLocalizedText answers in whichever language
	// is current.
	std::vector<std::string> english;
	for (std::size_t i = 0; i < kLanguageKeyCount; ++i) {
		english.push_back(manager.GetLocalizedText(static_cast<LanguageKeysEnum>(i)));
	}
	for (const Language& language : m_languages) {
		SCOPED_TRACE(language.languageName);
		manager.SetCurrentLanguage(language.language);
		for (std::size_t i = 0; i < kLanguageKeyCount; ++i) {
			const auto key = static_cast<LanguageKeysEnum>(i);
			// A placeholder that was reversed with its text is caught here: "{0}" would read
			// "}0{", the pattern would miss it, and the two lists would differ in length.
			EXPECT_EQ(placeholders(manager.GetLocalizedText(key)), placeholders(english[i])) << languageKeyName(key);
		}
		// The level goes in place of every letter x.
		const std::string unlock = manager.GetLocalizedText(LanguageKeysEnum::Reach_x_Level_to_Unlock);
		// A second x would take the level as well: with a word like "max" in the line the count is
		// 2 and the number would also land inside that word.
		EXPECT_EQ(std::count(unlock.begin(), unlock.end(), 'x'), 1) << unlock;
		EXPECT_EQ(unlock.find('X'), std::string::npos) << unlock;
	}
	EXPECT_FALSE(log().contains("TextNotLocalized"));
}

// Achievement and hero texts reach the tables by English wording and by key name.
TEST_F(ShippedLanguageTables, AchievementTextsAndHeroKeysAllResolve) {
	LanguageManager& manager = wakeManager();
	manager.SetCurrentLanguage(SystemLanguage::German);
	const std::optional<std::string> achievements = loadTextAsset("achievementData");
	ASSERT_TRUE(achievements.has_value());
	for (std::string_view line : CsvLoader::SplitLines(*achievements)) {
		const std::vector<std::string_view> cells = CsvLoader::SplitCells(line, ';');
		// Fatal, because the second and third cells are read next.
		ASSERT_GE(cells.size(), 3u) << line;
		for (std::string_view text : {cells[1], cells[2]}) {
			// Cleared before each lookup, so a logged miss belongs to this text and not to an
			// earlier one.
			log().clear();
			manager.GetLocalizedText(text);
			EXPECT_FALSE(log().contains("TextNotLocalized")) << text;
		}
	}
	auto content = loadHubContent();
	ASSERT_TRUE(content.ok()) << content.error().text();
	for (const Survivors& hero : content.value().survivors) {
		for (const std::string& keyName : {hero.name, hero.fullname, hero.heroStory, hero.shortDescriptionKey}) {
			EXPECT_TRUE(languageKeyFromName(keyName).has_value()) << keyName;
		}
	}
}

// A key's number is also its line in every table, so the fixed numbers 109 and 140 fail when a key
// is added or removed before them. One name starts with U+0421, which looks like a Latin C; the
// Latin spelling must not resolve. One past the last key gives an empty name.
TEST(LanguageKeys, NamesFollowTheTableOrderAndKeepTheCyrillicEs) {
	EXPECT_EQ(languageKeyName(LanguageKeysEnum::Zombie_Grumblers), "Zombie_Grumblers");
	EXPECT_EQ(static_cast<int>(LanguageKeysEnum::Experience), 109);
	EXPECT_EQ(static_cast<int>(LanguageKeysEnum::Сheck_your_internet_connection), 140);
	EXPECT_EQ(languageKeyName(LanguageKeysEnum::Сheck_your_internet_connection), "\u0421heck_your_internet_connection");
	EXPECT_EQ(languageKeyFromName("Check_your_internet_connection"), std::nullopt);
	EXPECT_EQ(languageKeyFromName("passive_abilities"), LanguageKeysEnum::passive_abilities);
	EXPECT_EQ(static_cast<std::size_t>(LanguageKeysEnum::passive_abilities), kLanguageKeyCount - 1);
	EXPECT_EQ(languageKeyName(static_cast<LanguageKeysEnum>(kLanguageKeyCount)), "");
}

// An English table with a line for every key, as the list requires of English.
std::string fullEnglishTable() {
	std::string table;
	for (std::size_t i = 0; i < kLanguageKeyCount; ++i) {
		// The line feed goes before each line except the first, so the table ends without one and
		// has exactly kLanguageKeyCount lines.
		table += (i == 0 ? "" : "\n") + std::string("line ") + std::to_string(i);
	}
	return table;
}

TEST(LanguageList, AListWithoutEnglishOrWithAMissingTableIsRefused) {
	// Only the German table exists here; any other name answers as a missing file.
	const auto tables = [](std::string_view name) -> std::optional<std::string> {
		return name == "Languages/German" ? std::optional<std::string>("Laden") : std::nullopt;
	};
	const auto german = readLanguageList(
		R"([{"languageName":"Deutsch","language":"German","languageTextAsset":"Languages/German"}])", tables);
	ASSERT_FALSE(german.ok());
	EXPECT_NE(german.error().text().find("English"), std::string::npos);

	const auto missing = readLanguageList(
		R"([{"languageName":"English","language":"English","languageTextAsset":"Languages/English"}])", tables);
	ASSERT_FALSE(missing.ok());
	EXPECT_NE(missing.error().text().find("Languages/English"), std::string::npos);

	const auto unknown = readLanguageList(
		R"([{"languageName":"Klingon","language":"Klingon","languageTextAsset":"Languages/German"}])", tables);
	ASSERT_FALSE(unknown.ok());
	EXPECT_NE(unknown.error().text().find("Klingon"), std::string::npos);
}

// Fonts come from the interface's one list, so a label drawn by the toolkit and the language's own
// font agree; the shipped list puts Japanese in the CJK font and the rest in the default one.
TEST(LanguageList, EachLanguageTakesTheInterfaceFontForIt) {
	const auto tables = [](std::string_view name) -> std::optional<std::string> {
		// The other two tables have a single line and the list is still accepted, so a full line
		// count is asked of English alone.
		return name == "Languages/English" ? fullEnglishTable() : std::string("Laden");
	};
	const auto list = readLanguageList(
		R"([{"languageName":"English","language":"English","languageTextAsset":"Languages/English"},
			{"languageName":"Deutsch","language":"German","languageTextAsset":"Languages/German"},
			{"languageName":"Nihongo","language":"Japanese","languageTextAsset":"Languages/Japanese"}])",
		tables);
	ASSERT_TRUE(list.ok()) << list.error().text();
	ASSERT_EQ(list.value().size(), 3u);
	EXPECT_EQ(list.value()[0].font, defaultFontPath());
	EXPECT_EQ(list.value()[1].font, defaultFontPath());
	EXPECT_EQ(list.value()[2].font, fontForLanguage("Japanese"));
	// Without this, the check above would also pass if fontForLanguage gave Japanese the default
	// font.
	EXPECT_NE(list.value()[2].font, defaultFontPath());
}

// English is the reference every translation falls back to: a broken one stops the start.
TEST(LanguageList, AnEnglishTableThatIsEmptyShortOrNotUtf8IsRefusedByName) {
	const std::string full = fullEnglishTable();
	std::string broken = full;
	broken.replace(broken.find("line 4"), 6, "line \xC3\x28");
	struct Case {
		const char* name;
		std::string english;
		const char* error; // nullptr when the list is read
	};
	// Cutting from the last line feed on removes one line, and the 263 left mean 264 keys. The
	// number is written out, so it must be raised when a key is added.
	const Case cases[] = {
		{"a line per key", full, nullptr},
		{"empty", "", "table 'Languages/English': empty"},
		{"one line short", full.substr(0, full.rfind('\n')), "263 lines"},
		{"not UTF-8", broken, "table 'Languages/English' line 5: not valid UTF-8"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		const auto list = readLanguageList(
			R"([{"languageName":"English","language":"English","languageTextAsset":"Languages/English"}])",
			[&](std::string_view) { return std::optional<std::string>(c.english); });
		if (c.error == nullptr) {
			EXPECT_TRUE(list.ok()) << list.error().text();
			continue;
		}
		ASSERT_FALSE(list.ok());
		EXPECT_NE(list.error().text().find(c.error), std::string::npos) << list.error().text();
	}
}

} // namespace
