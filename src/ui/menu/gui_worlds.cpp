/*
 * Keeps the menu's world switcher in step with the game: the previous and next buttons, the boss
 * kills still needed, the fading world name and the prompt for a newly opened world.
 * CheckForNewWorld decides whether the prompt is due and leaves the answer in isNewWorldOpened,
 * which GoToNextWorld reads later to record that the player has followed it. Both arrows change
 * the world through GameManager and then go through RefreshWorldsButtons, which restarts the name
 * fade.
 */
#include "battle/flow/game_manager.h"
#include "core/data/data_loader.h"
#include "core/data/static_constants.h"
#include "core/language/language_manager.h"
#include "platform/animation/animator.h"
#include "platform/scene/world.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text/ui_text.h"
#include "ui/list/ui_controller.h"
#include "ui/menu/gui.h"
#include "ui/panels/pop_ups_panel.h"

#include <algorithm>

namespace Dazuzi {

namespace {

// Gives 0 until the save data is loaded, and also when the saved list is too short to hold a boss
// entry.
std::int32_t killedBosses() {
	if (!DataLoader::playerData || !DataLoader::playerData->zombieData) {
		return 0;
	}
	const auto& kinds = *DataLoader::playerData->zombieData;
	const auto boss = static_cast<std::size_t>(SaveData::ZombieData::ZombieType::BOSS);
	return boss < kinds.size() ? kinds[boss].totalTimesKilled : 0;
}

void setCount(const platform::Ref<platform::Text>& label, std::int32_t count) {
	if (platform::Text* text = label.get()) {
		text->setText(std::to_string(count));
	}
}

} // namespace

void GUI::CheckForNewWorld() {
	const GameManager* flow = GameManager::instance.get();
	const std::string_view key = StaticConstants::GoToNextWorldPopUpShowed;
	bool due = false;
	if (flow != nullptr && flow->IsWorldOpen(flow->currentWorldNumber + 1)) {
		const platform::Prefs& prefs = platform::prefs();
		// The preference holds the world reached by the last prompted move. With 2 stored, going
		// back to world 1 does not prompt again (1 >= 2 fails), while world 2 prompts once world 3
		// is open.
		due = !prefs.hasKey(key) || flow->currentWorldNumber >= prefs.getInt(key);
	}
	isNewWorldOpened = due;
	if (due) {
		if (platform::Animator* hand = nextWorldReadyHand.get()) {
			hand->setTrigger("Click");
		}
		logEvent("NewWorldOpened");
	}
	setShown(NextWorldReadyUI, due);
	RefreshWorldsButtons();
}

void GUI::RefreshWorldsButtons() {
	const GameManager* flow = GameManager::instance.get();
	if (flow == nullptr) {
		return;
	}
	const std::int32_t current = flow->currentWorldNumber;
	const std::int32_t worlds = flow->GetWorldsCount();
	// Each button shows again once its direction leads somewhere.
	setShown(buttonPrevWorld, current > 1);
	setShown(buttonNextWorld, current < worlds);

	// The kills the next world still needs: its own threshold, counted from any world.
	const std::int32_t next = std::max(current, 1);
	std::int32_t remaining = 0;
	if (next < worlds) {
		// World numbers start at 1 and the thresholds at index 0, so the current number is the
		// index of the next world. In world 2, index 2 is world 3's threshold: 10 needed and 7
		// killed leaves 3. In the last world nothing is read and the count stays 0.
		remaining = flow->bossKillsForOpenWorld[static_cast<std::size_t>(next)] - killedBosses();
	}
	if (platform::Text* label = textButtonNewLocation.get()) {
		label->gameObject().setActive(remaining > 0);
	}
	if (remaining > 0) {
		setCount(textButtonNewLocation, remaining);
		setCount(textCount1, remaining);
		setCount(textCount2, remaining);
	}

	// A fade still running would go on writing the label's alpha beside the new one, so it is
	// stopped first and the label hidden.
	stopRoutine(showWorldName);
	showWorldName = {};
	if (platform::Text* label = textWorldName.get()) {
		label->gameObject().setActive(false);
	}
	if (current >= 1 && static_cast<std::size_t>(current) <= flow->worldNames.size()) {
		showWorldName = startRoutine(worldNameFade(flow->worldNames[static_cast<std::size_t>(current - 1)]));
	}
}

platform::Routine GUI::worldNameFade(std::string name) {
	co_await platform::WaitSeconds{worldNameDelay};
	platform::Text* label = textWorldName.get();
	if (label == nullptr) {
		co_return;
	}
	if (const LanguageManager* language = LanguageManager::instance.get()) {
		label->setText(language->GetLocalizedText(std::string_view(name)));
		label->setFont(LanguageManager::currentLanguage.font);
	} else {
		label->setText(name);
	}
	label->setAlpha(0.0f);
	label->gameObject().setActive(true);
	// The floor keeps both fade loops moving when the tuned speed is zero or negative. A speed of
	// 2 fades in over half a second.
	const float speed = std::max(worldNameFadeSpeed, 0.01f);
	// The label is looked up again after each wait, since it may have gone while the routine was
	// suspended.
	while (textWorldName && textWorldName->alpha() < 1.0f) {
		textWorldName->setAlpha(std::min(1.0f, textWorldName->alpha() + speed * platform::gameTime().deltaTime()));
		co_await platform::NextFrame{};
	}
	co_await platform::WaitSeconds{worldNameHold};
	while (textWorldName && textWorldName->alpha() > 0.0f) {
		textWorldName->setAlpha(std::max(0.0f, textWorldName->alpha() - speed * platform::gameTime().deltaTime()));
		co_await platform::NextFrame{};
	}
	if (platform::Text* shown = textWorldName.get()) {
		shown->gameObject().setActive(false);
	}
	showWorldName = {};
}

void GUI::GoToNextWorld() {
	GameManager* flow = GameManager::instance.get();
	if (flow == nullptr) {
		return;
	}
	const std::int32_t missing = flow->ChangeWorld(1);
	// A positive result is the number of boss kills still missing. The popup then shows it and the
	// buttons are left alone.
	if (missing > 0) {
		PopUpsPanel* popups = popUpsPanel.get();
		if (popups == nullptr) {
			return;
		}
		popups->OpenPopup();
		if (platform::GameObject* panel = popups->closedWorldPanel.get()) {
			panel->setActive(true);
			if (UIController* controller = UIController::instance.get()) {
				controller->Scale(panel->transform());
			}
		}
		for (const auto& text : popups->bossKillsRemainingTexts) {
			setCount(text, missing);
		}
		return;
	}
	RefreshWorldsButtons();
	if (isNewWorldOpened) {
		platform::prefs().setInt(StaticConstants::GoToNextWorldPopUpShowed, flow->currentWorldNumber);
		platform::prefs().save();
	}
}

void GUI::GoToPrevWorld() {
	if (GameManager* flow = GameManager::instance.get()) {
		flow->ChangeWorld(-1);
	}
	RefreshWorldsButtons();
}

} // namespace Dazuzi
