/*
 * Shows the figures of a finished run and takes the player back to the menu. SetGameOverMenu fills
 * the labels and arms the OK button; ExitToMenu disarms it and asks for an interstitial, whose
 * callback runs returnToMenu to switch the menu state and, after a delay, hide the popups layer.
 * Two flags carry the state between these steps: one says the screen is open, the other that an
 * exit is under way. The pause popup's component only passes its press on to the game manager.
 */
#include "ui/menu/game_over_stand_in.h"

#include "battle/flow/game_manager.h"
#include "core/language/language_manager.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"
#include "services/sdk.h"
#include "ui/common/abbreviation_utility.h"
#include "ui/menu/gui.h"
#include "ui/panels/panel_switch.h"
#include "ui/panels/pop_ups_panel.h"

#include <cstdio>

namespace {

using platform::field;

const platform::RegisterKind<GameOverStandIn>
	kGameOverStandIn("GameOverStandIn", {
											field("title", &GameOverStandIn::title),
											field("scoreText", &GameOverStandIn::scoreText),
											field("coinsText", &GameOverStandIn::coinsText),
											field("timeText", &GameOverStandIn::timeText),
											field("okButton", &GameOverStandIn::okButton),
											field("closePopupsDelay", &GameOverStandIn::closePopupsDelay),
										});
const platform::RegisterCalls<GameOverStandIn>
	kGameOverStandInCalls("GameOverStandIn", {platform::call("ExitToMenu", &GameOverStandIn::ExitToMenu)});
const platform::RegisterKind<UIPause> kUIPause("UIPause", {});
const platform::RegisterCalls<UIPause> kUIPauseCalls("UIPause", {platform::call("GameOver", &UIPause::GameOver)});

constexpr int kGoldDecimals = 3;

void setText(const platform::Ref<platform::Text>& label, const std::string& text) {
	if (platform::Text* shown = label.get()) {
		shown->setText(text);
	}
}

} // namespace

// Negative times count as zero. Minutes simply grow past 59: 3725 seconds give 62 and 5, shown as
// "62:05".
std::string GameOverStandIn::TimeText(std::int32_t seconds) {
	const std::int32_t whole = seconds < 0 ? 0 : seconds;
	char text[32];
	std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
	return text;
}

// The two unnamed figures, new survivors and experience, have no label here and are ignored.
// Without a language manager the title keeps its text and font, while the numbers are still filled
// in.
void GameOverStandIn::SetGameOverMenu(double newcoins, std::int32_t, std::int32_t, std::int64_t score,
									  std::int32_t time) {
	const GameManager* flow = GameManager::instance.get();
	const bool tutorial = flow != nullptr && flow->isTutorialNow;
	if (const LanguageManager* language = LanguageManager::instance.get()) {
		setText(title, language->GetLocalizedText(tutorial ? LanguageKeysEnum::Tutorial_Completed
														   : LanguageKeysEnum::Game_over));
		if (platform::Text* shown = title.get()) {
			shown->setFont(LanguageManager::currentLanguage.font);
		}
	}
	setText(scoreText, std::to_string(score));
	setText(coinsText, AbbreviationUtility::AbbreviateNumber(newcoins, kGoldDecimals));
	setText(timeText, TimeText(time));
	m_opened = true;
	// Arms OK again: ExitToMenu leaves this flag set and the button disabled, so a later run could
	// not be left without this reset.
	m_exiting = false;
	if (platform::Button* ok = okButton.get()) {
		ok->setInteractable(true);
		// With no video button beside it, OK stands in the middle of its row.
		if (auto* rect = ok->getComponent<platform::RectTransform>()) {
			rect->setAnchoredPosition(platform::Vec2(0.0f));
		}
	}
}

void GameOverStandIn::ExitToMenu() {
	if (m_exiting) {
		return;
	}
	// Set before the interstitial is requested, so that a second call arriving before the callback
	// returns early and cannot ask for another one.
	m_exiting = true;
	if (platform::Button* ok = okButton.get()) {
		ok->setInteractable(false);
	}
	// The callback may run after this screen is gone, so it holds a reference that is checked
	// again instead of a bare pointer.
	const platform::Ref<GameOverStandIn> self(this);
	SDK::Instance()->ShowInter([self](bool) {
		if (GameOverStandIn* screen = self.get()) {
			screen->returnToMenu();
		}
	});
}

void GameOverStandIn::returnToMenu() {
	if (PanelSwitch* tabs = PanelSwitch::instance.get()) {
		tabs->canSwitch = true;
	}
	Dazuzi::GUI* gui = Dazuzi::GUI::instance.get();
	if (gui == nullptr) {
		return;
	}
	gui->MainMenu();
	gui->ChangeAnimationState("MainMenu");
	gui->ChangeAnimationState("isFlicker");
	// Cleared only once the menu has been told to switch; with no GUI the method has already
	// returned and the screen still counts as open.
	m_opened = false;
	const platform::Ref<Dazuzi::GUI> menu(gui);
	// The wait is scheduled on the GUI, not on this screen, and both the GUI and its popups layer
	// are looked up again when it ends.
	gui->invoke("ClosePopupsAfterRun", closePopupsDelay, [menu] {
		if (const Dazuzi::GUI* live = menu.get()) {
			if (PopUpsPanel* popups = live->popUpsPanel.get()) {
				popups->gameObject().setActive(false);
			}
		}
	});
}

void UIPause::GameOver() {
	if (GameManager* flow = GameManager::instance.get()) {
		flow->GameOver();
	}
}
