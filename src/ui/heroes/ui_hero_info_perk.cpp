/*
 * Draws the hero card's perk rows and moves the list to follow progress. The controller reads the
 * hero's level from the card, tells each row whether its perk is reached, and then places the
 * scroll content by the last reached row.
 */
#include "ui/heroes/ui_hero_info_perk.h"

#include "core/language/language_manager.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "ui/heroes/hero_info.h"
#include "ui/heroes/hero_levels.h"
#include "ui/heroes/hero_upgrade.h"
#include "ui/heroes/survivior_content.h"

void UIHeroInfoPerk::UpdateContent(bool reached) {
	if (platform::GameObject* off = inactive.get()) {
		off->setActive(!reached);
	}
	if (platform::GameObject* on = active.get()) {
		on->setActive(reached);
	}
	const platform::Colour colour = reached ? ActiveTextColor : InactiveTextColor;
	for (const auto& label : {textLevel, textPower}) {
		if (platform::Text* t = label.get()) {
			t->setColour(colour);
		}
	}
	const UIController* controller = UIController::instance.get();
	const auto row = static_cast<std::size_t>(cellIndex());
	if (platform::Image* image = imagePerk.get();
		image != nullptr && controller != nullptr && row < controller->multiplyImages.perks.size()) {
		const ActiveInactive& look = controller->multiplyImages.perks[row];
		image->setSprite(std::string_view(reached ? look.active : look.inactive));
	}
	if (platform::Text* t = textLevel.get()) {
		t->setFont(LanguageManager::currentLanguage.font);
		// Rows count from 0, perks from 1: with 25 levels per perk, row 0 reads 25 and row 3 reads
		// 100.
		t->setText(localizedKey("Level") + " " + std::to_string(levelsPerPerk * (cellIndex() + 1)));
	}
}

void UIHeroInfoPerkController::CreateCells() {
	if (platform::ScrollRect* view = scrollRect.get(); view != nullptr && content.get() != nullptr) {
		view->setContent(content.get());
	}
	UIBaseScrollPanel<UIHeroInfoPerk>::CreateCells();
}

std::int32_t UIHeroInfoPerkController::GetCellCount() {
	// Integer division drops an incomplete last group of levels, and the test keeps a zero setting
	// from dividing.
	return levelsPerPerk > 0 ? hero_upgrade::maxLevel() / levelsPerPerk : 0;
}

void UIHeroInfoPerkController::UpdateAllContent() {
	const HeroInfo* card = heroInfo.get();
	const std::int32_t level = card != nullptr ? card->GetCurrentHeroLevel() : 0;
	std::int32_t last = -1;
	for (std::size_t i = 0; i < dataArray.size(); ++i) {
		UIHeroInfoPerk* row = dataArray[i].get();
		if (row == nullptr) {
			continue;
		}
		const bool reached = level >= levelsPerPerk * (static_cast<std::int32_t>(i) + 1);
		// Must be set before UpdateContent, which computes the row's level label from it.
		row->levelsPerPerk = levelsPerPerk;
		row->UpdateContent(reached);
		if (reached) {
			last = static_cast<std::int32_t>(i);
		}
	}
	// At level 100 with the default tunes, rows 0 to 3 are reached, so last is 3 and the content
	// sits at 104 x 3 - 208 = 104. With no row reached, last stays -1.
	const std::optional<float> y = perkListOffset(last, followFromRow, rowHeight, rowOffset);
	platform::ScrollRect* view = scrollRect.get();
	if (y && view != nullptr && view->content() != nullptr) {
		view->content()->setAnchoredPosition(platform::Vec2(0.0f, *y));
	}
}
