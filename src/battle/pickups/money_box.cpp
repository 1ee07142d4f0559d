/*
 * Pays for a touched box in one of two ways, chosen by isBigCoin, and reports to BasePickUp
 * whether it was taken. False keeps the box in the world.
 */
#include "battle/pickups/money_box.h"

#include "battle/pickups/money_box_manager.h"
#include "battle/pickups/money_coin_manager.h"
#include "core/data/data_loader.h"
#include "platform/scenefile/kind_registry.h"

bool MoneyBox::Collect() {
	if (isBigCoin) {
		const MoneyCoinManager* coins = MoneyCoinManager::instance.get();
		const MoneyBoxManager* boxes = MoneyBoxManager::instance.get();
		if (coins == nullptr || boxes == nullptr) {
			return false;
		}
		// coinMoney already holds the gold bonus once. At level 1 with a bonus of 0.1 it is 33, so
		// the box pays 33 x 10 x 1.1 x 1.5 = 544.5.
		payRunGold(transform().position(),
				   coins->coinMoney * boxes->coinsPerBox * (1.0 + goldBonus()) * coins->pickUpFactor);
		return true;
	}
	MoneyBoxManager* boxes = MoneyBoxManager::instance.get();
	DataLoader* hub = DataLoader::Instance();
	if (boxes == nullptr || hub == nullptr || !boxes->CanSpawnBox()) {
		return false;
	}
	// UpdateSecret asks CanSpawnBox again, so the save comes first.
	hub->SavePickedMoneyBox(transform().position());
	// Today's box is gone: the menu's marker hides and the panel says so.
	boxes->UpdateSecret();
	return true;
}

namespace {

const platform::RegisterKind<MoneyBox> kMoneyBox("MoneyBox",
												 {platform::field("isBigCoin", &MoneyBox::isBigCoin),
												  platform::field("pickUpFx", &MoneyBox::pickUpFx),
												  platform::field("pickUpFxLifetime", &MoneyBox::pickUpFxLifetime)});

} // namespace
