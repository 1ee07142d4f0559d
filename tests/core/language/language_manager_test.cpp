/*
 * Tests LanguageManager with small language lists built in memory and a device locale set through
 * environment variables. A manager picks its language as it wakes: the stored preference first,
 * then the device language, then English. After that the tests look up texts by key and by English
 * text, switch languages and read the log for warnings. The current language and the instance are
 * static, so a test that wakes several managers in turn must destroy the earlier one and step the
 * world in between.
 */
#include "core/data/static_constants.h"
#include "core/language/language_manager.h"
#include "core/language/language_text_localizer.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text/ui_text.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Holds the number of the SystemLanguage, written by the manager and set by tests to stand for an
// earlier choice.
constexpr std::string_view kPrefKey = StaticConstants::lastSelectedLanguage;
// The order ties in with m_savedLocale, which stores the old values by the same index.
constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Joins the lines with a line feed between them and none at the end, so the text has as many lines
// as the vector has entries.
std::string table(const std::vector<std::string>& lines) {
	std::string text;
	for (std::size_t i = 0; i < lines.size(); ++i) {
		text += (i == 0 ? "" : "\n") + lines[i];
	}
	return text;
}

const std::vector<std::string> kEnglish = {"Zombie Grumblers", "Shop", "Coins", "New survivor", "Call the artillery"};
const std::vector<std::string> kGerman = {"Zombie Grumblers", "Laden", "Münzen", "Neuer Überlebender", "Artillerie"};
// The Coins entry mixes characters of one, two and three bytes on purpose, for the reversal test.
const std::vector<std::string> kArabic = {"زومبي", "سلام عليكم", "Zé日", "عملات", "مدفعية"};

Language language(std::string name, SystemLanguage number, const std::vector<std::string>& lines,
				  std::string font = "font.ttf") {
	return Language{std::move(name), number, table(lines), std::move(font)};
}

// A headless world whose device locale the test chooses; the environment is put back afterwards.
class LanguageManagerTest : public testing_support::HeadlessWorldTest {
protected:
	LanguageManagerTest() {
		for (const char* variable : kLocaleVariables) {
			const char* value = std::getenv(variable);
			// Copies the value, since a later setenv may invalidate the pointer from getenv;
			// nullopt records a variable that was not set.
			m_savedLocale.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
		}
		// A fixed locale makes the tests independent of the machine they run on.
		setDeviceLocale("en_US.UTF-8");
	}
	~LanguageManagerTest() override {
		for (std::size_t i = 0; i < m_savedLocale.size(); ++i) {
			// Unset and empty are different states, so a variable that was missing is removed
			// again instead of being set to an empty text.
			if (m_savedLocale[i]) {
				setenv(kLocaleVariables[i], m_savedLocale[i]->c_str(), 1);
			} else {
				unsetenv(kLocaleVariables[i]);
			}
		}
	}

	// Clears the other two variables, so LC_ALL alone decides the device language.
	static void setDeviceLocale(const char* locale) {
		unsetenv("LC_MESSAGES");
		unsetenv("LANG");
		setenv("LC_ALL", locale, 1);
	}

	/// A manager that wakes with `offered` as its language list.
	LanguageManager& wakeManager(std::vector<Language> offered) {
		GameObject& host = world().createObject("LanguageManager");
		// The host stays inactive while the component is added, because the manager reads its
		// language list as it wakes; on an active object it would wake with an empty list.
		host.setActive(false);
		LanguageManager& manager = host.addComponent<LanguageManager>();
		manager.languages = std::move(offered);
		// Activation wakes the manager, so the language is chosen and the labels are localised
		// before this method returns.
		host.setActive(true);
		return manager;
	}

	// Two fonts among three languages, so a switch to Arabic must change the font as well as the
	// text.
	std::vector<Language> englishGermanArabic() const {
		return {language("English", SystemLanguage::English, kEnglish, "latin.ttf"),
				language("Deutsch", SystemLanguage::German, kGerman, "latin.ttf"),
				language("Arabic", SystemLanguage::Arabic, kArabic, "arabic.ttf")};
	}

private:
	std::vector<std::optional<std::string>> m_savedLocale;
};

TEST_F(LanguageManagerTest, FirstStartFollowsTheDeviceLanguageWhenOfferedAndEnglishOtherwise) {
	struct Case {
		const char* locale;
		SystemLanguage expected;
		const char* shopText;
	};
	for (const Case& c :
		 {Case{"de_DE.UTF-8", SystemLanguage::German, "Laden"}, Case{"th_TH.UTF-8", SystemLanguage::English, "Shop"}}) {
		SCOPED_TRACE(c.locale);
		// The previous case has stored its language, and a stored choice would win over the device
		// locale.
		prefs().deleteAll();
		setDeviceLocale(c.locale);
		LanguageManager& manager = wakeManager(englishGermanArabic());

		EXPECT_EQ(LanguageManager::currentLanguage.language, c.expected);
		EXPECT_EQ(manager.GetLocalizedText(LanguageKeysEnum::Shop), c.shopText);
		// The language that was really chosen is stored: Thai is not offered, so the second case
		// stores English.
		EXPECT_EQ(prefs().getInt(kPrefKey, -1), static_cast<int>(c.expected));
		// While this manager lives it stays the instance, and the next case's manager would
		// destroy itself.
		destroy(manager.gameObject());
		step();
	}
}

TEST_F(LanguageManagerTest, AStoredChoiceWinsOverTheDeviceLanguage) {
	prefs().setInt(kPrefKey, static_cast<int>(SystemLanguage::German));
	// An English device against a stored German choice, so the result shows which of the two wins.
	setDeviceLocale("en_GB.UTF-8");
	LanguageManager& manager = wakeManager(englishGermanArabic());
	EXPECT_EQ(manager.GetLocalizedText(LanguageKeysEnum::Coins), "Münzen");
	EXPECT_TRUE(log().contains("Language set: Deutsch"));
}

TEST_F(LanguageManagerTest, ALanguageThatIsNotOfferedFallsBackToEnglishAndRemembersEnglish) {
	LanguageManager& manager = wakeManager(englishGermanArabic());
	manager.SetCurrentLanguage(SystemLanguage::German);
	// Korean is missing from the list. German is current at this point, so the test tells a fall
	// back to English from simply keeping the old language.
	manager.SetCurrentLanguage(SystemLanguage::Korean);
	EXPECT_EQ(LanguageManager::currentLanguage.languageName, "English");
	EXPECT_EQ(prefs().getInt(kPrefKey, -1), static_cast<int>(SystemLanguage::English));
	EXPECT_EQ(log().lines().back().text, "Language set: English");
}

TEST_F(LanguageManagerTest, AShortTranslationShowsEnglishForItsMissingLinesWithOneWarningEach) {
	const std::vector<std::string> shortGerman(kGerman.begin(), kGerman.end() - 2);
	prefs().setInt(kPrefKey, static_cast<int>(SystemLanguage::German));
	LanguageManager& manager = wakeManager({language("English", SystemLanguage::English, kEnglish),
											language("Deutsch", SystemLanguage::German, shortGerman)});

	EXPECT_EQ(manager.GetLocalizedText(LanguageKeysEnum::Coins), "Münzen");
	EXPECT_EQ(manager.GetLocalizedText(LanguageKeysEnum::You_just_received_an_additional_survivor), "New survivor");
	EXPECT_EQ(manager.GetLocalizedText(LanguageKeysEnum::Call_the_artillery_fire_to_bombs_and_kill_any_zombies),
			  "Call the artillery");
	// Two missing lines give two warnings in total, so looking the texts up does not add to those
	// for the gaps.
	EXPECT_EQ(log().count("TextNotLocalized: "), 2u);
	EXPECT_TRUE(log().contains("TextNotLocalized: New survivor"));
	EXPECT_TRUE(log().contains("TextNotLocalized: Call the artillery"));
	// The gaps are filled with English, which keeps the list as long as the English one and its
	// indices valid.
	EXPECT_EQ(manager.currentLanguageString.size(), kEnglish.size());
}

TEST_F(LanguageManagerTest, ATranslationLineThatIsNotUtf8ShowsEnglishWithAWarning) {
	std::vector<std::string> german = kGerman;
	// The hexadecimal escape ends at the n, which is not a hexadecimal digit, so a single byte FC
	// is followed by plain ASCII.
	german[2] = "M\xFCnzen"; // Latin-1, not UTF-8
	prefs().setInt(kPrefKey, static_cast<int>(SystemLanguage::German));
	LanguageManager& manager = wakeManager(
		{language("English", SystemLanguage::English, kEnglish), language("Deutsch", SystemLanguage::German, german)});
	EXPECT_EQ(manager.GetLocalizedText(LanguageKeysEnum::Coins), "Coins");
	EXPECT_EQ(manager.GetLocalizedText(LanguageKeysEnum::Shop), "Laden") << "the other lines stay";
	EXPECT_TRUE(log().contains("line 3 of Deutsch is not valid UTF-8"));
}

TEST_F(LanguageManagerTest, ALongerTranslationKeepsItsExtraLines) {
	std::vector<std::string> longGerman = kGerman;
	longGerman.push_back("Zusatz");
	prefs().setInt(kPrefKey, static_cast<int>(SystemLanguage::German));
	LanguageManager& manager = wakeManager({language("English", SystemLanguage::English, kEnglish),
											language("Deutsch", SystemLanguage::German, longGerman)});
	// Five English lines and one extra give six: the list is not cut to the English length.
	EXPECT_EQ(manager.currentLanguageString.size(), kEnglish.size() + 1);
	EXPECT_FALSE(log().contains("TextNotLocalized"));
}

TEST_F(LanguageManagerTest, ArabicKeyLookupsAreReversedByCharacterAndUnknownTextsAreNot) {
	prefs().setInt(kPrefKey, static_cast<int>(SystemLanguage::Arabic));
	LanguageManager& manager = wakeManager(englishGermanArabic());

	// The table holds the words in reading order, and the lookup returns the whole line with its
	// characters in reverse, blank included.
	EXPECT_EQ(manager.GetLocalizedText(LanguageKeysEnum::Shop), "مكيلع مالس");
	// Code points of one, two and three bytes: a byte-wise reversal would corrupt them.
	EXPECT_EQ(manager.GetLocalizedText(LanguageKeysEnum::Coins), "日éZ");
	EXPECT_EQ(manager.GetLocalizedText("  shop "), "مكيلع مالس");
	// A text without a table entry comes back unchanged even while Arabic is current.
	EXPECT_EQ(manager.GetLocalizedText("Not in any table"), "Not in any table");
	EXPECT_TRUE(log().contains("TextNotLocalized: Not in any table"));
}

TEST_F(LanguageManagerTest, LookupByEnglishTextIgnoresCaseAndSurroundingBlanks) {
	prefs().setInt(kPrefKey, static_cast<int>(SystemLanguage::German));
	LanguageManager& manager = wakeManager(englishGermanArabic());
	struct Case {
		const char* text;
		const char* expected;
		bool warns;
	};
	// A match in the English table gives the translation in the table's spelling. A match in the
	// current table gives the argument back, so "münzen" keeps its small letter and causes no
	// warning.
	for (const Case& c : {Case{"  COINS \t", "Münzen", false}, Case{"coins", "Münzen", false},
						  // Already in the current language: returned as given.
						  Case{"münzen", "münzen", false}, Case{"Neuer Überlebender", "Neuer Überlebender", false},
						  Case{"Gold", "Gold", true}}) {
		SCOPED_TRACE(c.text);
		// Each case looks for a warning of its own, so those of earlier cases and of the start-up
		// are removed.
		log().clear();
		EXPECT_EQ(manager.GetLocalizedText(c.text), c.expected);
		EXPECT_EQ(log().contains("TextNotLocalized: "), c.warns);
	}
}

TEST_F(LanguageManagerTest, CapitalsOfCyrillicTextMatchTheCurrentTable) {
	prefs().setInt(kPrefKey, static_cast<int>(SystemLanguage::Russian));
	LanguageManager& manager = wakeManager({language("English", SystemLanguage::English, kEnglish),
											language("Русский", SystemLanguage::Russian, {"Зомби", "Магазин"})});
	// The table has the word with small letters after the first, so the match needs case folding
	// beyond ASCII; the capitals of the argument survive.
	EXPECT_EQ(manager.GetLocalizedText("МАГАЗИН"), "МАГАЗИН");
	// Asks for this exact text because the two-line Russian table leaves three English lines
	// uncovered, and those gaps log warnings of the same kind.
	EXPECT_FALSE(log().contains("TextNotLocalized: МАГАЗИН"));
}

TEST_F(LanguageManagerTest, OnlyTheEastAsianLanguagesPutTheDayNumberFirst) {
	// Runs over every language number, so a language added to the list is covered and expected to
	// be false unless it is named here.
	for (int n = 0; n < kSystemLanguageCount; ++n) {
		const auto language = static_cast<SystemLanguage>(n);
		const bool expected = language == SystemLanguage::Japanese || language == SystemLanguage::Korean ||
							  language == SystemLanguage::ChineseSimplified ||
							  language == SystemLanguage::ChineseTraditional;
		EXPECT_EQ(LanguageManager::IsReverseLanguage(language), expected) << systemLanguageName(language);
	}
}

TEST_F(LanguageManagerTest, SwitchingRelocalisesEveryLabelIncludingInactiveOnes) {
	GameObject& panel = world().createObject("Panel");
	GameObject& labelObject = world().createObject("Label", &panel.transform());
	Text& label = labelObject.addComponent<Text>();
	LanguageTextLocalizer& localizer = labelObject.addComponent<LanguageTextLocalizer>();
	localizer.text = &label;
	localizer.key = LanguageKeysEnum::Coins;
	localizer.addedString = ":";
	// Deactivated before the manager wakes, so the label can be reached only by a search that
	// includes inactive objects.
	panel.setActive(false);
	// A localizer without a text must be skipped with a log line and must not stop the others from
	// being updated.
	world().createObject("Unbound").addComponent<LanguageTextLocalizer>();

	LanguageManager& manager = wakeManager(englishGermanArabic());
	EXPECT_EQ(label.text(), "Coins:");
	EXPECT_EQ(label.font(), "latin.ttf");
	// One line for the unbound localizer per pass: the first comes from the manager waking, the
	// second from the switch below.
	EXPECT_EQ(log().count("Localization text null"), 1u);

	manager.SetCurrentLanguage(SystemLanguage::Arabic);
	// The added string goes on after the reversal, so the colon stays at the end.
	EXPECT_EQ(label.text(), "日éZ:");
	EXPECT_EQ(label.font(), "arabic.ttf");
	EXPECT_EQ(log().count("Localization text null"), 2u);
}

TEST_F(LanguageManagerTest, TheAchievementHookRunsAfterTheLabelsAtEverySwitch) {
	LanguageManager& manager = wakeManager(englishGermanArabic());
	std::vector<std::string> seen;
	// Set after the manager woke, so the pass at start-up is not recorded. The hook reads the
	// static language, which shows that it is already switched when the hook runs.
	manager.relocalizeAchievementCells = [&] { seen.push_back(LanguageManager::currentLanguage.languageName); };
	manager.SetCurrentLanguage(SystemLanguage::German);
	manager.SetCurrentLanguage(SystemLanguage::Arabic);
	EXPECT_EQ(seen, (std::vector<std::string>{"Deutsch", "Arabic"}));
}

TEST_F(LanguageManagerTest, ASecondManagerDestroysItsObjectAndTheFirstStaysTheInstanceAcrossScenes) {
	LanguageManager& first = wakeManager(englishGermanArabic());
	LanguageManager& second = wakeManager(englishGermanArabic());
	GameObject& secondObject = second.gameObject();
	// The handle turns false once the object is destroyed, so it can be tested where the plain
	// reference would dangle.
	const Ref<GameObject> secondHandle(&secondObject);
	step();
	EXPECT_FALSE(secondHandle);
	EXPECT_EQ(LanguageManager::instance.get(), &first);
	EXPECT_TRUE(first.alive());
}

// Without an English record, or past the end of the tables, the lookups answer without reading out of range.
TEST_F(LanguageManagerTest, MissingEnglishOrAKeyPastTheTablesGivesAnEmptyTextAndAWarning) {
	// Neither Thai nor English is offered, so both the stored choice and its fallback find
	// nothing.
	prefs().setInt(kPrefKey, static_cast<int>(SystemLanguage::Thai));
	LanguageManager& manager = wakeManager({language("Deutsch", SystemLanguage::German, kGerman)});
	EXPECT_TRUE(log().contains("No English language offered"));
	EXPECT_EQ(manager.GetLocalizedText(LanguageKeysEnum::Shop), "");
	EXPECT_TRUE(log().contains("TextNotLocalized: no line for key Shop"));
	// A text lookup has something to give back, so it returns its argument where the key lookup
	// returns an empty text.
	EXPECT_EQ(manager.GetLocalizedText("Shop"), "Shop");

	// A language that is offered still works after the failed start.
	manager.SetCurrentLanguage(SystemLanguage::German);
	EXPECT_EQ(manager.GetLocalizedText(LanguageKeysEnum::Coins), "Münzen");
	// The key's number is 263 and the table has five lines, so the index must be checked before
	// the list is read.
	EXPECT_EQ(manager.GetLocalizedText(LanguageKeysEnum::passive_abilities), "");
	EXPECT_TRUE(log().contains("TextNotLocalized: no line for key passive_abilities (263)"));
}

} // namespace
