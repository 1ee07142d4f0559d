/*
 * Fills the hero detail panel from texts its caller has prepared, and takes only the portrait and
 * the story from the data hub. TakeIt stores the selected cell, which OnUpgrade and OnLockedClick
 * then work through, so it has to run before them. Unset labels and objects are skipped, and
 * without a hero definition the portrait and story stay as they were.
 */
#include "ui/heroes/hero_panel.h"

#include "core/data/data_loader.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "ui/heroes/survivior_content.h"
#include "ui/list/ui_controller.h"
#include "ui/menu/gui.h"

namespace {

void write(const platform::Ref<platform::Text>& label, const std::string& text) {
	if (platform::Text* t = label.get()) {
		t->setText(text);
	}
}

void show(const platform::Ref<platform::GameObject>& object, bool shown) {
	if (platform::GameObject* o = object.get()) {
		o->setActive(shown);
	}
}

} // namespace

void HeroPanel::onEnable() {
	Dazuzi::GUI::isOpenHerosPanel = true;
	if (UIController* controller = UIController::instance.get()) {
		controller->Scale(transform());
	}
	show(LockedTextParent, false);
	show(BtnUpgrade, true);
}

void HeroPanel::UpdatePanelElements(const std::string& heroname, const std::string& power,
									const std::string& styleshoot, const std::string& Level, std::int32_t at,
									const std::string& cost) {
	// Brings the button back after a max-level or locked hero had hidden it.
	show(BtnUpgrade, true);
	index = at;
	write(HeroNameTxt, heroname);
	const DataLoader* hub = DataLoader::Instance();
	const Survivors* hero = hub != nullptr && at >= 0 && static_cast<std::size_t>(at) < hub->survivors.size()
								? &hub->survivors[static_cast<std::size_t>(at)]
								: nullptr;
	if (platform::Image* picture = avt.get(); picture != nullptr && hero != nullptr) {
		picture->setSprite(std::string_view(heroPortraitSprite(hero->heroType)));
	}
	write(StyleShootTxt, styleshoot);
	write(LevelTxt, Level);
	// "120+15" becomes "120" and "+15"; without a plus, substr(0, npos) keeps the whole text and
	// the gain label is emptied.
	const auto plus = power.find('+');
	write(PowerTxt, power.substr(0, plus));
	write(BonusPowerTxt, plus == std::string::npos ? std::string() : "+" + power.substr(plus + 1));
	write(upgradeCost, cost);
	if (hero != nullptr) {
		write(Descriptiontext, localizedKey(hero->heroStory));
	}
}

void HeroPanel::UpdatePanelElementsMaxLevel(const std::string& heroname, const std::string& power,
											const std::string& styleshoot, const std::string& Level, std::int32_t at) {
	UpdatePanelElements(heroname, power, styleshoot, Level, at, "Max");
	// These writes must follow the shared update, which splits the power text and shows the
	// upgrade button again.
	write(PowerTxt, power);
	write(BonusPowerTxt, "+ 0");
	show(BtnUpgrade, false);
}

void HeroPanel::OnUpgrade(bool) {
	if (SurviviorContent* cell = survivior.get()) {
		cell->Upgrade(false);
	}
}

void HeroPanel::TakeIt(SurviviorContent& cell) {
	survivior = &cell;
}

void HeroPanel::OnLockedClick(std::int32_t, bool isLocked) {
	show(BtnUpgrade, false);
	show(LockedTextParent, isLocked);
	const SurviviorContent* cell = survivior.get();
	const Survivors* hero = cell != nullptr ? cell->definition() : nullptr;
	// For a hero that opens in another way, the label keeps its earlier text.
	if (hero != nullptr && hero->heroOpenType == HeroOpenType::Level) {
		write(lockedText, "Locked");
	}
}
