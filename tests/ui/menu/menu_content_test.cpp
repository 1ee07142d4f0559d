/*
 * Checks the menu's texts against the language tables, and that its main buttons can be tapped.
 * The tests start the menu first, because that fills `canvas`, and then switch languages on the
 * shared LanguageManager and read the live labels again. The long test goes through the offered
 * languages looking for missing lines, wrong fonts and overflowing boxes, then returns to English
 * to find fixed labels that lack a localizer.
 */
#include "menu_fixture.h"

#include "core/language/language_text_localizer.h"
#include "platform/ui/text/ui_text.h"

#include <algorithm>
#include <set>

namespace {

using menu_test::MenuTest;

/// Where a label sits, for messages.
std::string pathOf(const platform::GameObject& object) {
	// Built from the object up to its root by putting each parent in front, which gives paths such
	// as Canvas/MainMenu/TopBar. The hero filter below relies on this form.
	std::string path = object.name();
	for (const platform::Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
		path = t->gameObject().name() + "/" + path;
	}
	return path;
}

TEST_F(MenuTest, EveryLabelOfTheMenuSpeaksEachLanguageAndKeepsToItsBox) {
	startMenu();
	LanguageManager& language = *LanguageManager::instance;
	// Passing true takes in inactive objects, so labels on closed panels are checked as well.
	const std::vector<platform::Text*> texts = canvas->getComponentsInChildren<platform::Text>(true);
	const std::vector<LanguageTextLocalizer*> localizers = canvas->getComponentsInChildren<LanguageTextLocalizer>(true);
	// With no localizers found the loops below would pass without checking a thing.
	ASSERT_GT(localizers.size(), 40u);
	const std::set<std::string> english(language.defaultLanguageString.begin(), language.defaultLanguageString.end());

	// Loops over a copy, so the iteration does not depend on what SetCurrentLanguage does with the
	// manager's list.
	for (const Language& offered : std::vector<Language>(language.languages)) {
		SCOPED_TRACE(offered.languageName);
		// Cleared for each language, so a missing key is reported under the language that lacks
		// it.
		log().clear();
		language.SetCurrentLanguage(offered.language);
		EXPECT_FALSE(log().contains("TextNotLocalized")) << "a key has no line in " << offered.languageName;
		EXPECT_FALSE(log().contains("Localization text null"));
		for (const LanguageTextLocalizer* localizer : localizers) {
			const platform::Text* text = localizer->text.get();
			ASSERT_NE(text, nullptr) << pathOf(localizer->gameObject());
			EXPECT_FALSE(text->text().empty()) << pathOf(localizer->gameObject());
			EXPECT_EQ(text->font(), LanguageManager::currentLanguage.font) << pathOf(localizer->gameObject());
		}
		for (const platform::Text* text : texts) {
			if (text->text().empty()) {
				continue;
			}
			EXPECT_TRUE(text->layout().fits)
				<< pathOf(text->gameObject()) << " overflows with \"" << text->text() << "\"";
		}
	}
	// A fixed label that shows a line of the language tables is localised (the hero screens write their
	// heroes' names and stories in the current language themselves).
	language.SetCurrentLanguage(SystemLanguage::English);
	for (const platform::Text* text : texts) {
		const std::string path = pathOf(text->gameObject());
		if (path.find("/HeroContent/") != std::string::npos || path.starts_with("Canvas/HeroCard/")) {
			continue;
		}
		// Matches by the label a localizer points to, so the localizer may sit on a different
		// object.
		const bool localised = std::any_of(localizers.begin(), localizers.end(),
										   [text](const LanguageTextLocalizer* l) { return l->text.get() == text; });
		if (!localised) {
			// Only a whole text equal to a table line counts. A label that merely contains such a
			// line passes.
			EXPECT_FALSE(english.contains(text->text()))
				<< pathOf(text->gameObject()) << " shows \"" << text->text() << "\" without a localizer";
		}
	}
}

TEST_F(MenuTest, SwitchingTheLanguageSwitchesTheWholeMenu) {
	startMenu();
	const std::string playPath = "Canvas/MainMenu/Panels/PvP/PlayButton/Label";
	EXPECT_EQ(textOf(playPath), "Play");
	LanguageManager::instance->SetCurrentLanguage(SystemLanguage::German);
	EXPECT_NE(textOf(playPath), "Play");
	// The check above proves that the text changed, this one that it is the table's line. Alone,
	// this one would also pass if both had stayed English.
	EXPECT_EQ(textOf(playPath), LanguageManager::instance->GetLocalizedText(LanguageKeysEnum::Play));
}

TEST_F(MenuTest, TheMainButtonsAreWhereTheReadmeSaysAndCanBeTapped) {
	startMenu();
	for (const char* path :
		 {"Canvas/MainMenu/Panels/PvP/PlayButton", "Canvas/MainMenu/Panels/PvP/DailyBossButton",
		  "Canvas/MainMenu/Panels/PvP/PvpButton", "Canvas/MainMenu/Panels/PvP/World/Next",
		  "Canvas/MainMenu/TopBar/Settings", "Canvas/MainMenu/TabBar/Tabs/Tab0", "Canvas/MainMenu/TabBar/Tabs/Tab4"}) {
		std::string problem;
		// Only asks where a tap would land and presses nothing, so no button can open a screen
		// over the next one in the list.
		EXPECT_TRUE(platform::tapPoint(world(), ui, path, problem)) << path << ": " << problem;
	}
}

} // namespace
