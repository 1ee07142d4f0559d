/*
 * Decides which map points the coin and money-box managers may use in the current run.
 */
#include "battle/pickups/pickup_points.h"

#include "battle/flow/game_manager.h"
#include "core/data/data_loader.h"
#include "platform/scenefile/kind_registry.h"

bool isUsablePoint(const PointOnMap& point) {
	const DataLoader* hub = DataLoader::Instance();
	const GameManager* flow = GameManager::instance.get();
	// Without the hub or the flow no point is usable, so both managers log their error line and
	// place nothing.
	if (hub == nullptr || flow == nullptr) {
		return false;
	}
	return hub->GetCurrentPlayerLevel() >= point.openAtLevel && point.worldNumber == flow->currentWorldNumber;
}

namespace {

const platform::RegisterKind<MoneyCoinSpawn> kMoneyCoinSpawn("MoneyCoinSpawn", "PointOnMap", {});
const platform::RegisterKind<MoneyBoxSpawn> kMoneyBoxSpawn("MoneyBoxSpawn", "PointOnMap",
														   {platform::field("helpText", &MoneyBoxSpawn::helpText)});

} // namespace
