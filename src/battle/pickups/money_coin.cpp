#include "battle/pickups/money_coin.h"

#include "battle/pickups/money_coin_manager.h"
#include "platform/scenefile/kind_registry.h"

bool MoneyCoin::Collect() {
	const MoneyCoinManager* coins = MoneyCoinManager::instance.get();
	if (coins == nullptr) {
		return false;
	}
	// The gold bonus counts here as well as in the coin's value.
	payRunGold(transform().position(), coins->coinMoney * (1.0 + goldBonus()) * coins->pickUpFactor);
	return true;
}

namespace {

const platform::RegisterKind<MoneyCoin> kMoneyCoin("MoneyCoin",
												   {platform::field("pickUpFx", &MoneyCoin::pickUpFx),
													platform::field("pickUpFxLifetime", &MoneyCoin::pickUpFxLifetime)});

} // namespace
