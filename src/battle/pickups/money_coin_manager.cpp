/*
 * Spreads a run's coins over the usable points and sets the value that both coins and the run's
 * money box pay from. StartGame gathers the points, takes the number of coins from the table by
 * world and level, places them and then fixes coinMoney. The pick-ups read that value through the
 * static instance, so it has to be set before one is taken.
 */
#include "battle/pickups/money_coin_manager.h"

#include "battle/flow/game_manager.h"
#include "battle/pickups/money_coin.h"
#include "battle/pickups/pickup_effects.h"
#include "battle/pickups/pickup_points.h"
#include "core/common/transform_parent_manager.h"
#include "core/data/data_loader.h"
#include "platform/base/log.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <cmath>

void MoneyCoinManager::awake() {
	instance = this;
}

void MoneyCoinManager::StartGame() {
	places.clear();
	std::vector<MoneyCoinSpawn*> candidates;
	for (MoneyCoinSpawn* point : world().findObjectsOfType<MoneyCoinSpawn>()) {
		places.emplace_back(point);
		if (isUsablePoint(*point)) {
			candidates.push_back(point);
		}
	}
	if (candidates.empty()) {
		platform::logError(kNoPlacesLine);
		return;
	}
	const platform::GameObject* coin = coinTemplate.get();
	const TransformParentManager* parents = TransformParentManager::Instance();
	platform::Transform* parent = parents != nullptr ? parents->moneyBox.get() : nullptr;
	// A point never holds two coins: each chosen point leaves the list.
	for (std::int32_t placed = 0, wanted = coinCount(); placed < wanted && !candidates.empty() && coin != nullptr;
		 ++placed) {
		// Erasing the pick shrinks the next draw's range. With 5 coins wanted and 3 usable points
		// the loop stops after three.
		const auto pick = static_cast<std::size_t>(platform::random().range(0, static_cast<int>(candidates.size())));
		world().instantiate(*coin, candidates[pick]->transform().position(), platform::kIdentityRotation, parent);
		candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
	}
	// Runs even when no coin was placed, since the run's money box multiplies coinMoney too.
	UpdateCoinMoney();
}

void MoneyCoinManager::EndGame() {
	for (MoneyCoin* coin : world().findObjectsOfType<MoneyCoin>()) {
		world().destroy(coin->gameObject());
	}
}

// With no bonus, level 3 gives 1.35^2 x 30 = 54.675, so 55; level 2 gives 40.5, which goes to the
// even 40. Without a hub the level counts as 1 and the growth factor is 1.
void MoneyCoinManager::UpdateCoinMoney() {
	const DataLoader* hub = DataLoader::Instance();
	const std::int32_t level = hub != nullptr ? hub->GetCurrentPlayerLevel() : 1;
	const float value = std::pow(coinLevelGrowth, static_cast<float>(level - 1)) * static_cast<float>(coinMultyplier) *
						(1.0f + goldBonus());
	// The default rounding mode sends halves to the even neighbour.
	coinMoney = static_cast<double>(std::nearbyint(value));
}

std::int32_t MoneyCoinManager::coinCount() const {
	const GameManager* flow = GameManager::instance.get();
	const DataLoader* hub = DataLoader::Instance();
	// isUsablePoint needs both objects as well, so StartGame has no candidates in this case.
	if (flow == nullptr || hub == nullptr) {
		return 0;
	}
	// Worlds count from 1 and levels index directly: world 1 at level 3 reads values[3] of entry
	// 0. The 64-bit subtraction cannot overflow.
	const std::int64_t world = static_cast<std::int64_t>(flow->currentWorldNumber) - 1;
	const std::int32_t level = hub->GetCurrentPlayerLevel();
	// The world is checked before it indexes the table, and negatives are ruled out before the
	// casts to an unsigned type.
	if (world < 0 || world >= static_cast<std::int64_t>(countCoinsByLevel.size()) || level < 0 ||
		static_cast<std::size_t>(level) >= countCoinsByLevel[static_cast<std::size_t>(world)].values.size()) {
		platform::logError("countCoinsByLevel has no entry for world " + std::to_string(flow->currentWorldNumber) +
						   " at level " + std::to_string(level) + "; no coins this run");
		return 0;
	}
	return countCoinsByLevel[static_cast<std::size_t>(world)].values[static_cast<std::size_t>(level)];
}

// A specialisation must be declared before the first use that would instantiate it, so this stays
// above the registration.
template <> struct platform::RecordFields<MoneyCoinManager::CCBL> {
	static std::vector<FieldDecl> fields() {
		return {field("values", &MoneyCoinManager::CCBL::values).length("perLevel")};
	}
};

namespace {

const platform::RegisterKind<MoneyCoinManager>
	kMoneyCoinManager("MoneyCoinManager",
					  {platform::field("countCoinsByLevel", &MoneyCoinManager::countCoinsByLevel).length("perWorld"),
					   platform::field("coinTemplate", &MoneyCoinManager::coinTemplate),
					   platform::field("coinMultyplier", &MoneyCoinManager::coinMultyplier),
					   platform::field("coinLevelGrowth", &MoneyCoinManager::coinLevelGrowth),
					   platform::field("pickUpFactor", &MoneyCoinManager::pickUpFactor)});

} // namespace
