/*
 * Hands out and tracks rewards kept in playerData and the preferences: booster charges, the timed
 * money multiplier and the daily money box. Changes are made in memory first, then saved, and then
 * the menu or other scene objects are told, if they exist. The multiplier's end and the day of the
 * last box are stored as tick counts and depend on the game clock, so both methods that write them
 * do nothing until TimeManager has a time. The closed walls and hiding objects are also refreshed
 * here from the player's level.
 */
#include "core/data/data_loader.h"

#include "core/common/floating_text.h"
#include "core/data/static_constants.h"
#include "core/data/time_manager.h"
#include "platform/base/log.h"
#include "platform/storage/prefs.h"
#include "services/analytics_events.h"
#include "services/analytics_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The sum is made in 64 bits and then clamped: 2147483647 + 1 stays 2147483647 instead of turning
// negative.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
	const std::int64_t sum = static_cast<std::int64_t>(a) + b;
	return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
															  std::numeric_limits<std::int32_t>::max()));
}

// A value without an entry in the enum table is named by its number, so the analytics event still
// tells which one it was.
std::string boosterName(SaveData::BoostersData::BoosterType kind) {
	for (const auto& [value, name] : EnumInfo<SaveData::BoostersData::BoosterType>::values) {
		if (value == kind) {
			return std::string(name);
		}
	}
	return std::to_string(static_cast<std::int32_t>(kind));
}

// A gold amount as the floating text shows it: whole amounts without a fraction.
std::string amountText(double amount) {
	// Below this limit a whole double converts exactly to a 64-bit integer: 250.0 becomes "250",
	// while 2.5 goes on to the code below.
	constexpr double kWholeLimit = 1e15;
	if (std::abs(amount) < kWholeLimit && amount == std::floor(amount)) {
		return std::to_string(static_cast<std::int64_t>(amount));
	}
	// Called without a precision, to_chars writes the shortest text that reads back as the same
	// double, which fits easily in 64 characters.
	char buffer[64];
	const auto result = std::to_chars(buffer, buffer + sizeof buffer, amount);
	return std::string(buffer, result.ptr);
}

// Without an analytics manager the event is dropped.
void logEvent(std::string_view name, const std::map<std::string, std::string>& parameters) {
	if (AnalyticsManager* analytics = AnalyticsManager::instance()) {
		analytics->LogEvent(name, parameters);
	}
}

} // namespace

SaveData::BoostersData* DataLoader::boosterRecord(BoosterType kind) {
	if (!playerData || !playerData->boosters) {
		return nullptr;
	}
	auto& boosters = *playerData->boosters;
	const auto it = std::find_if(boosters.begin(), boosters.end(),
								 [kind](const SaveData::BoostersData& b) { return b.HasType(kind); });
	return it != boosters.end() ? &*it : nullptr;
}

// Each record of the kind gets the amount, while UseBoosters and GetBoostersCount work on the
// first one only. The save and the menu update follow even when no record matched.
void DataLoader::BuyBoosters(BoosterType kind, std::int32_t amount) {
	if (!playerData || !playerData->boosters) {
		return;
	}
	for (SaveData::BoostersData& record : *playerData->boosters) {
		if (record.HasType(kind)) {
			record.count = saturatingAdd(record.count, amount);
		}
	}
	SavePlayerData();
	if (MenuLink* menu = gui.get()) {
		menu->UpdateBoosters();
	}
}

bool DataLoader::UseBoosters(BoosterType kind) {
	SaveData::BoostersData* record = boosterRecord(kind);
	// No charge left is refused: the count never goes below 0.
	if (record == nullptr || record->count <= 0) {
		return false;
	}
	--record->count;
	const std::string name = boosterName(kind);
	logEvent(AnalyticsEvents::Used_Ability,
			 {{std::string(AnalyticsParams::Type), name},
			  {std::string(AnalyticsParams::Count_Remaining), std::to_string(record->count)}});
	platform::logInfo("Used booster " + name);
	return true;
}

std::int32_t DataLoader::GetBoostersCount(BoosterType kind) const {
	const SaveData::BoostersData* record = boosterRecord(kind);
	return record != nullptr ? record->count : 0;
}

// Grants add up in time but not in strength. The preferences are written before the updater is
// started; the moneyMultiplier field itself is not changed here.
void DataLoader::SetNewMultiplier(std::int32_t multiplier, std::int32_t durationSeconds) {
	if (!TimeManager::gotDateTime) {
		return;
	}
	platform::Prefs& prefs = platform::prefs();
	// A weaker grant only makes the running multiplier last longer.
	if (moneyMultiplier < multiplier) {
		prefs.setInt(StaticConstants::MultiplierKey, multiplier);
	}
	// The time left is read before the stored end is replaced. With 100 seconds left, a grant of
	// 60 ends 160 seconds from now; an expired multiplier counts as 0, so the grant then starts
	// from now.
	const DateTime end = TimeManager::CurrentDateTime + GetMultiplierTime() + TimeSpan::FromSeconds(durationSeconds);
	prefs.setString(StaticConstants::DailyMultiplierTime, end.ToTicksString());
	if (IncomeUpdateLink* updater = dataUpdateManager.get()) {
		updater->StartUpdateMoneyMultiplier();
	}
	SavePlayerData();
}

// Never negative: a missing or unreadable preference and an end already past all give zero, which
// lets SetNewMultiplier add the result without a check.
TimeSpan DataLoader::GetMultiplierTime() const {
	const platform::Prefs& prefs = platform::prefs();
	if (!prefs.hasKey(StaticConstants::DailyMultiplierTime)) {
		return TimeSpan::Zero();
	}
	const auto end = DateTime::ParseTicks(prefs.getString(StaticConstants::DailyMultiplierTime));
	if (!end) {
		platform::logWarning("The preference \"" + std::string(StaticConstants::DailyMultiplierTime) +
							 "\" is not a tick count; no multiplier time is left");
		return TimeSpan::Zero();
	}
	const TimeSpan left = *end - TimeManager::CurrentDateTime;
	return left > TimeSpan::Zero() ? left : TimeSpan::Zero();
}

void DataLoader::SavePickedMoneyBox(platform::Vec3 position) {
	if (!TimeManager::gotDateTime || !playerData) {
		return;
	}
	// One box a day: the day of this one, as the tick count of its midnight.
	platform::prefs().setString(StaticConstants::MoneyBoxKey, TimeManager::CurrentDateTime.Date().ToTicksString());
	SaveData& data = *playerData;
	// The count is raised before the row is chosen, so the first box makes it 1 and reads row 0
	// unless the lowering below changes it.
	data.moneyBoxPicked = saturatingAdd(data.moneyBoxPicked, 1);
	// Past the end the boxes keep cycling through the last rows of the table.
	data.moneyBoxPicked = lowerMoneyBoxPicked(data.moneyBoxPicked, moneyBoxGold.size());
	const std::int64_t row = static_cast<std::int64_t>(data.moneyBoxPicked) - 1;
	double gold = 0.0;
	if (row >= 0 && static_cast<std::size_t>(row) < moneyBoxGold.size()) {
		gold = static_cast<double>(moneyBoxGold[static_cast<std::size_t>(row)] * static_cast<float>(moneyMultiplier));
	} else {
		// A box without a row pays 0, but the rest of the pick still takes place.
		platform::logError("money box " + std::to_string(data.moneyBoxPicked) + " has no row in the money-box table");
	}
	// The text shows what the box pays.
	::showFloatingText(position, amountText(gold));
	// This save also stores the moneyBoxPicked count changed above, so no separate save follows.
	RefreshMoney(gold, true);
	if (MenuLink* menu = gui.get()) {
		menu->hideNewSecret();
	}
	if (MoneyBoxLink* boxes = findLink<MoneyBoxLink>()) {
		boxes->TrySpawnBox();
	}
	// Stays set until ResetLocalInfo clears it.
	secretPicked = true;
	logEvent(AnalyticsEvents::MoneyBoxPicked,
			 {{std::string(AnalyticsParams::Level), std::to_string(data.moneyBoxPicked)}});
}

// The level is worked out once, so the walls and the hiding objects are judged by the same value.
// The list of hiding objects is rebuilt before it is walked, and links that yield no object are
// skipped.
void DataLoader::CheckClosedWalls() {
	const std::int32_t level = GetCurrentPlayerLevel();
	for (ClosedWallLink* wall : findLinks<ClosedWallLink>()) {
		wall->Check(level);
	}
	GetHidingObjects();
	for (const auto& hiding : hidingObjects) {
		if (HidingObjectLink* object = hiding.get()) {
			object->UpdateObject(level);
		}
	}
}

void DataLoader::GetHidingObjects() {
	hidingObjects.clear();
	// Hidden ones too: an object hidden below its level must be found again to be shown.
	for (HidingObjectLink* object : findLinks<HidingObjectLink>(true)) {
		hidingObjects.emplace_back(object);
	}
}

void DataLoader::UpdateClosedWallsText() {
	for (ClosedWallLink* wall : findLinks<ClosedWallLink>()) {
		wall->UpdateText();
	}
}

void DataLoader::SetTotalDays(std::int32_t count, bool save) {
	if (!playerData) {
		return;
	}
	playerData->totalDaysInRow = count;
	if (save) {
		SavePlayerData();
	}
}
