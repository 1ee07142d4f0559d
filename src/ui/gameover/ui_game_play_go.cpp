/*
 * Fills the end-of-run screen of an ordinary run, a daily boss run or the tutorial, choosing by
 * what GameManager reports at that moment. SetContent lets the base reset the screen, then adjusts
 * the video button, logs the run, writes the score and sets the other numbers to zero. When the
 * base's wait ends, OnPopupAnimationCompleted counts those numbers up from the figures the base
 * stored. The title, trigger and clip are read during the base's SetContent, so the tutorial flag
 * and game mode must be set before it is called.
 */
#include "ui/gameover/ui_game_play_go.h"

#include "battle/flow/game_manager.h"
#include "core/language/language_manager.h"
#include "core/sound/sound_manager.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"
#include "services/analytics_manager.h"
#include "ui/gameover/game_over_manager.h"

#include <cmath>
#include <map>

namespace {

using platform::field;

const platform::RegisterKind<UIGamePlayGO>
	kUIGamePlayGO("UIGamePlayGO", "UIBaseGO",
				  {
					  field("expCountText", &UIGamePlayGO::expCountText),
					  field("grumblersCountText", &UIGamePlayGO::grumblersCountText),
					  field("scoreText", &UIGamePlayGO::scoreText),
					  field("gameOverSoundVolume", &UIGamePlayGO::gameOverSoundVolume),
					  field("popupHeight", &UIGamePlayGO::popupHeight),
					  field("titleFontSize", &UIGamePlayGO::titleFontSize),
					  field("tutorialTitleFontSize", &UIGamePlayGO::tutorialTitleFontSize),
				  });

using Modes = GameFlowLink::GameModes;

// Without a GameManager the run counts as an ordinary one.
bool tutorialRun() {
	const GameManager* flow = GameManager::instance.get();
	return flow != nullptr && flow->isTutorialNow;
}

bool dailyBossRun() {
	const GameManager* flow = GameManager::instance.get();
	return flow != nullptr && flow->currentGameMode == Modes::DailyBoss;
}

void logEvent(std::string_view name, const std::map<std::string, std::string>& parameters) {
	if (AnalyticsManager* analytics = AnalyticsManager::instance()) {
		analytics->LogEvent(name, parameters);
	}
}

void setText(const platform::Ref<platform::Text>& label, const std::string& words) {
	if (platform::Text* shown = label.get()) {
		shown->setText(words);
	}
}

std::string localized(LanguageKeysEnum key) {
	const LanguageManager* language = LanguageManager::instance.get();
	// Falls back to the key's own name, so a label still gets some text when there is no
	// LanguageManager.
	return language != nullptr ? language->GetLocalizedText(key) : std::string(languageKeyName(key));
}

} // namespace

std::string UIGamePlayGO::GetTriggerName() const {
	return tutorialRun() ? "TutorialCompleted" : "GameOver";
}

std::string UIGamePlayGO::GetClipName() const {
	return tutorialRun() ? "TutorialComleted" : "GameOver";
}

void UIGamePlayGO::SetContent(double newcoins, std::int32_t newGrumblers, std::int32_t newExp, std::int64_t score,
							  std::int32_t time) {
	// Has to come first: the base switches the video button back on, which would undo the hiding
	// below.
	UIBaseGO::SetContent(newcoins, newGrumblers, newExp, score, time);
	if (tutorialRun()) {
		hideVideoButton();
		logEvent("TutorialComleted", {{"TimeInSeconds", TimeInSeconds(time)}});
	} else {
		// The daily boss fight pays no gold of its own, so it has nothing for the video to multiply.
		if (dailyBossRun()) {
			hideVideoButton();
		}
		logEvent("GameOver", {{"TimeInSeconds", TimeInSeconds(time)},
							  {"Coins", std::to_string(static_cast<std::int64_t>(std::floor(newcoins)))},
							  {"Experience", std::to_string(newExp)},
							  {"NewGrumblers", std::to_string(newGrumblers)},
							  {"Score", std::to_string(score)}});
		if (SoundManager* sounds = SoundManager::Instance()) {
			sounds->soundVolume = gameOverSoundVolume;
			sounds->PlaySound(sounds->gameOverSound, -1.0f);
		}
	}
	// The score is final at once and has no count-up. The font is set with the text because the
	// word in front of the number is translated.
	if (platform::Text* shown = scoreText.get()) {
		shown->setFont(LanguageManager::currentLanguage.font);
		shown->setText(localized(LanguageKeysEnum::Score) + ": " + std::to_string(score));
	}
	// The popup belongs to the manager and is shared between screens, so its height is set on each
	// filling while its width is kept.
	if (platform::RectTransform* popup = popupRect()) {
		popup->setSizeDelta(platform::Vec2(popup->sizeDelta().x, popupHeight));
	}
	// Clears the last run's numbers, which would otherwise stay in view until the clip ends and
	// the count-ups start from 0.
	for (const auto* label : {&coinsCountText, &expCountText, &grumblersCountText}) {
		setText(*label, "0");
	}
}

void UIGamePlayGO::SetPopupDifferentData() {
	// The base sets the language's font; only the words and the size depend on whether this was
	// the tutorial.
	UIBaseGO::SetPopupDifferentData();
	platform::Text* title = popUpName.get();
	if (title == nullptr) {
		return;
	}
	const bool tutorial = tutorialRun();
	const std::string words = localized(tutorial ? LanguageKeysEnum::Tutorial_Completed : LanguageKeysEnum::Game_over);
	const LanguageManager* language = LanguageManager::instance.get();
	// Looked up once more by its English words, as the titles always were.
	title->setText(language != nullptr ? language->GetLocalizedText(std::string_view(words)) : words);
	title->setFontSize(tutorial ? tutorialTitleFontSize : titleFontSize);
}

void UIGamePlayGO::OnPopupAnimationCompleted() {
	UIBaseGO::OnPopupAnimationCompleted();
	// Once the video bonus runs, it owns the gold label.
	if (!bonusPaid()) {
		AnimateText(coinsCountText, 0.0, coins, true, false);
	}
	// Each call starts a routine of its own with the same steps and delay, so the numbers run side
	// by side and end together. The grumblers count is written without abbreviation.
	AnimateText(expCountText, 0.0, exp, true, false);
	AnimateText(grumblersCountText, 0.0, grumblers, false, false);
}

platform::RectTransform* UIGamePlayGO::popupRect() const {
	// Looked up through the parents on each call; with no manager above the screen the result is
	// null and SetContent leaves the popup's size alone.
	const GameOverManager* manager = gameObject().getComponentInParent<GameOverManager>();
	return manager != nullptr ? manager->popUpRect.get() : nullptr;
}
