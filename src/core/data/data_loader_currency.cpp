#include "core/data/data_loader.h"

#include "core/data/time_manager.h"
#include "platform/base/log.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// More than this many seconds of the game clock between two raised idle amounts.
constexpr double kIdleGoldRaiseSeconds = 3.0;
constexpr double kIdleGoldFactor = 1.5;

} // namespace

bool DataLoader::RefreshMoney(double amount, bool save) {
	if (!playerData) {
		return false;
	}
	// Written so that a NaN amount is refused as well.
	if (!(playerData->money + amount >= 0.0)) {
		return false;
	}
	playerData->money += amount;
	if (MenuLink* menu = gui.get()) {
		menu->UpdateMoney();
	}
	if (save) {
		SavePlayerData();
	}
	return true;
}

bool DataLoader::RefreshGems(std::int32_t amount, bool save) {
	if (!playerData) {
		return false;
	}
	// Summed wide, so that a large grant stops at the top instead of wrapping below 0.
	const std::int64_t sum = static_cast<std::int64_t>(playerData->gems) + amount;
	if (sum < 0) {
		return false;
	}
	playerData->gems = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
	if (MenuLink* menu = gui.get()) {
		menu->UpdateGems();
	}
	if (save) {
		SavePlayerData();
	}
	return true;
}

void DataLoader::RefreshIdleZombieGold(double amount, bool save) {
	amount *= kIdleGoldFactor;
	if (amount < 1.0 && (TimeManager::CurrentDateTime - lastCheatDt).TotalSeconds() > kIdleGoldRaiseSeconds) {
		lastCheatDt = TimeManager::CurrentDateTime;
		amount = 1.0;
	}
	RefreshMoney(amount, save);
}

void DataLoader::UpdateInGameMoneyCounter(double amount) {
	inGameMoneyCounter += amount;
	if (MenuLink* menu = gui.get()) {
		menu->UpdateMoney(inGameMoneyCounter);
	}
}

void DataLoader::ResetInGameMoneyCounter() {
	inGameMoneyCounter = 0.0;
	if (MenuLink* menu = gui.get()) {
		menu->UpdateMoney(inGameMoneyCounter);
	}
}

std::int32_t DataLoader::GetCurrentPlayerLevel() const {
	const auto& t = levelExperience;
	const auto n = static_cast<std::int32_t>(t.size());
	if (n == 0) {
		return 1;
	}
	const double x = playerData ? playerData->experience : 0.0;
	for (std::int32_t i = 1; i < n; ++i) {
		const auto index = static_cast<std::size_t>(i);
		if (t[index - 1] <= x && x < t[index]) {
			return i;
		}
	}
	// At or above the last threshold (or below the first): the top level.
	return n;
}

void DataLoader::SetPlayerLevel(std::int32_t level) {
	if (!playerData || level < 1 || static_cast<std::size_t>(level) > levelExperience.size()) {
		platform::logError("SetPlayerLevel: level " + std::to_string(level) +
						   " is outside the experience table (1 to " + std::to_string(levelExperience.size()) + ")");
		return;
	}
	playerData->experience = levelExperience[static_cast<std::size_t>(level) - 1];
	SavePlayerData();
}
