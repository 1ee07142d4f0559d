/*
 * Answers the waves' questions about the game flow, the data hub and the parent transforms, with a
 * fixed fallback for each. Every function looks its source up again on each call and stores
 * nothing, so an answer follows a controller that appears or goes away.
 */
#include "battle/waves/wave_context.h"

#include "battle/flow/game_manager.h"
#include "battle/units/zombies/zombie_human.h"
#include "core/common/transform_parent_manager.h"
#include "core/data/data_loader.h"

#include <algorithm>

namespace wave_context {

GameFlowLink::GameModes mode() {
	const GameManager* flow = GameManager::instance.get();
	return flow != nullptr ? flow->currentGameMode : GameFlowLink::GameModes::Idle;
}

// Per-level lists are indexed by this value directly, so the fallback 1 reads element 1, not
// element 0.
std::int32_t playerLevel() {
	const DataLoader* hub = DataLoader::Instance();
	return hub != nullptr ? hub->GetCurrentPlayerLevel() : 1;
}

// Spawn points are matched against this number, whereas table lookups go through dataWorld(),
// which callers reduce by 1 to get an index.
std::int32_t pointWorld() {
	const GameManager* flow = GameManager::instance.get();
	return flow != nullptr ? flow->currentWorldNumber : 1;
}

std::int32_t dataWorld() {
	const GameManager* flow = GameManager::instance.get();
	return flow != nullptr ? flow->dataWorldNumber() : 1;
}

float runPoints() {
	const GameManager* flow = GameManager::instance.get();
	return flow != nullptr ? flow->Points : 0.0f;
}

bool tutorialRun() {
	const GameManager* flow = GameManager::instance.get();
	return flow != nullptr && flow->isTutorialNow;
}

std::int32_t listedZombies() {
	const GameManager* flow = GameManager::instance.get();
	if (flow == nullptr) {
		return 0;
	}
	// Empty references stay in the list and are skipped here, so five entries with two empty give
	// 3.
	return static_cast<std::int32_t>(std::count_if(flow->zombies.begin(), flow->zombies.end(),
												   [](const platform::Ref<ZombieHuman>& z) { return bool(z); }));
}

// Null either without a manager or when its reference is empty; the caller does not own the
// result.
platform::Transform* zombiesParent() {
	const TransformParentManager* parents = TransformParentManager::Instance();
	return parents != nullptr ? parents->zombies.get() : nullptr;
}

platform::Transform* fxParent() {
	const TransformParentManager* parents = TransformParentManager::Instance();
	return parents != nullptr ? parents->fx.get() : nullptr;
}

} // namespace wave_context
