/*
 * Sells missing gold for gems and then buys the hero level that lacked it. Open stores the cell,
 * the missing sum and the gem price; Trade uses these stored values, so what was shown is what is
 * charged. The stored cell also marks an open trade: Trade clears it once the gems are settled, on
 * success or failure.
 */
#include "ui/heroes/ui_not_enough_money.h"

#include "core/data/data_loader.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_selectable.h"
#include "services/analytics_manager.h"
#include "ui/common/abbreviation_utility.h"
#include "ui/heroes/hero_info.h"
#include "ui/heroes/survivior_content.h"
#include "ui/list/ui_controller.h"
#include "ui/menu/gui.h"
#include "ui/panels/pop_ups_panel.h"

#include <charconv>

namespace {

void log(std::string_view event, const std::map<std::string, std::string>& parameters = {}) {
	if (AnalyticsManager* analytics = AnalyticsManager::instance()) {
		analytics->LogEvent(event, parameters);
	}
}

// std::to_chars ignores the locale and writes the shortest text that reads back as the same
// double, which fits easily in 64 characters.
std::string plainNumber(double value) {
	char text[64];
	const auto end = std::to_chars(text, text + sizeof text, value).ptr;
	return std::string(text, end);
}

} // namespace

UINotEnoughMoney* UINotEnoughMoney::find() {
	const Dazuzi::GUI* gui = Dazuzi::GUI::instance.get();
	const PopUpsPanel* popups = gui != nullptr ? gui->popUpsPanel.get() : nullptr;
	platform::GameObject* panel = popups != nullptr ? popups->notEnoughMoney.get() : nullptr;
	return panel != nullptr ? panel->getComponent<UINotEnoughMoney>() : nullptr;
}

std::optional<std::int32_t> UINotEnoughMoney::CalculateGems(double missingGold) const {
	const DataLoader* hub = DataLoader::Instance();
	return hub != nullptr ? tradeGemsFor(missingGold, hub->GetTimeWarpGoldCount(secondsPerGem)) : std::nullopt;
}

void UINotEnoughMoney::Open(SurviviorContent& cell, double missingGold) {
	survContent = &cell;
	addedMoney = missingGold;
	if (HeroInfo* card = cell.heroInfo.get()) {
		card->Close();
	}
	const std::optional<std::int32_t> gems = CalculateGems(missingGold);
	// Zero stands for no price, and Trade refuses it, just as the button is disabled below.
	tradeGemsCount = gems.value_or(0);
	if (platform::Text* coins = lbl_coinsCount.get()) {
		coins->setText(AbbreviationUtility::AbbreviateNumber(missingGold, 3));
	}
	if (platform::Text* price = lbl_gemsCount.get()) {
		price->setText(gems ? std::to_string(*gems) : "-");
	}
	if (platform::Button* trade = btn_trade.get()) {
		trade->setInteractable(gems.has_value());
	}
	if (const Dazuzi::GUI* gui = Dazuzi::GUI::instance.get()) {
		if (PopUpsPanel* popups = gui->popUpsPanel.get()) {
			popups->OpenPopup();
		}
	}
	// Activation comes last, so the popup appears with its texts and button already set.
	gameObject().setActive(true);
}

void UINotEnoughMoney::onEnable() {
	if (UIController* controller = UIController::instance.get()) {
		controller->Scale(transform());
	}
	log("NotEnoughMoneyOpened");
}

void UINotEnoughMoney::closeLayer() const {
	if (const Dazuzi::GUI* gui = Dazuzi::GUI::instance.get()) {
		if (PopUpsPanel* popups = gui->popUpsPanel.get()) {
			popups->DisablePopups();
		}
	}
}

void UINotEnoughMoney::Trade() {
	DataLoader* hub = DataLoader::Instance();
	SurviviorContent* cell = survContent.get();
	// A second tap after the trade finds no cell: one trade per opening.
	if (hub == nullptr || cell == nullptr || tradeGemsCount <= 0 || !DataLoader::playerData) {
		return;
	}
	const std::int32_t gems = tradeGemsCount;
	// A refused gem payment sends the player to the gem shop and closes the popup; no gold has
	// been added at that point.
	if (!hub->RefreshGems(-gems, false)) {
		if (ShopLink* shop = findLink<ShopLink>()) {
			shop->ScrollToGems();
		}
		survContent = nullptr;
		closeLayer();
		log("NotEnoughMoneyShop");
		return;
	}
	survContent = nullptr;
	// The balance is noted so that a failed purchase can take back exactly what was added,
	// including the top-up for rounding.
	const double before = DataLoader::playerData->money;
	hub->RefreshMoney(addedMoney, false);
	// The sum can round below the cost in doubles: the trade sells what the step needs.
	const std::optional<std::int32_t> cost = hero_upgrade::nextCost(*hub, cell->type);
	if (cost && DataLoader::playerData->money < *cost) {
		hub->RefreshMoney(*cost - DataLoader::playerData->money, false);
	}
	const double credited = DataLoader::playerData->money - before;
	closeLayer();
	log("NotEnoughMoneyTrade", {{"Money", plainNumber(addedMoney)}, {"Gems", std::to_string(gems)}});
	// The purchase goes through the cell, so a success also redraws the cell and its card.
	if (cell->BuyLevel().outcome != hero_upgrade::Purchase::Outcome::Upgraded) {
		// Nothing bought: the gems come back, the gold goes.
		hub->RefreshGems(gems, false);
		hub->RefreshMoney(-credited, false);
	}
}
