/*
 * Runs three small parts of the heroes screen: the total squad power, the hook that starts a
 * hero's unlock animation and the switch between the two tabs. TopUI adds up the saved heroes when
 * it is enabled and again on each UpgradeHeros event until it is disabled. The tab switch sends
 * both button calls, and its own start, through choose.
 */
#include "ui/heroes/hero_screen_parts.h"

#include "core/data/data_loader.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_selectable.h"
#include "ui/common/abbreviation_utility.h"

void TopUI::onEnable() {
	UpdateText();
	Morvid::EventDispatcher::RegisterListener(Morvid::EventID::UpgradeHeros, {*this, &TopUI::heard});
}

void TopUI::onDisable() {
	// Must name the same event and handler as onEnable, or the listener would stay registered
	// after disabling.
	Morvid::EventDispatcher::RemoveListener(Morvid::EventID::UpgradeHeros, {*this, &TopUI::heard});
}

void TopUI::heard(platform::Component*, const Morvid::EventParameter&) {
	UpdateText();
}

void TopUI::UpdateText() {
	const DataLoader* hub = DataLoader::Instance();
	if (hub == nullptr || !DataLoader::playerData || !DataLoader::playerData->heroData) {
		return;
	}
	// Starts from zero because the member keeps the last total, and each redraw would otherwise
	// add to it.
	num3 = 0.0f;
	for (const SaveData::HeroData& record : *DataLoader::playerData->heroData) {
		num3 += hub->GetHeroPower(record.heroType);
	}
	if (platform::Text* label = powerText.get()) {
		label->setText(AbbreviationUtility::AbbreviateNumber(static_cast<double>(num3) * 100.0, 2));
	}
}

void UINewHeroOpened::onDisable() {
	if (HeroListLink* heroes = findLink<HeroListLink>()) {
		heroes->AnimateLastheroOpened();
	}
}

void SwitchButtonUpgrade::start() {
	HerosBtnClick();
}

void SwitchButtonUpgrade::HerosBtnClick() {
	choose(true);
}

void SwitchButtonUpgrade::SkillBtnClick() {
	choose(false);
}

void SwitchButtonUpgrade::choose(bool heroes) {
	const auto look = [](const platform::Ref<platform::Button>& button, const std::string& sprite) {
		platform::Button* b = button.get();
		auto* image = b != nullptr ? b->gameObject().getComponent<platform::Image>() : nullptr;
		if (image != nullptr && !sprite.empty()) {
			image->setSprite(std::string_view(sprite));
		}
	};
	look(HerosBtn, heroes ? Clicked : UnClicked);
	look(SkillBtn, heroes ? UnClicked : Clicked);
	// The two panels get opposite flags, so with both set just one is active.
	if (platform::GameObject* panel = HeroesPanel.get()) {
		panel->setActive(heroes);
	}
	if (platform::GameObject* panel = SkillPanel.get()) {
		panel->setActive(!heroes);
	}
}
