/*
 * Maps a multiplier or a daily reward type to an index into the sprite name lists, with index 0 as
 * the fallback for a value it does not know.
 */
#include "ui/list/multiply_images.h"

#include "platform/base/log.h"

std::int32_t MultiplyImages::GetMultiplierSpriteID(std::int32_t multiplier) {
	switch (multiplier) {
		case 1:
		case 2:
			return 0;
		case 3:
			return 1;
		case 4:
			return 2;
		case 5:
			return 3;
		default:
			platform::logWarning("Something wrong in multiplier sprites. Multiplier: " + std::to_string(multiplier));
			return 0;
	}
}

std::int32_t MultiplyImages::GetDailyPresentSpriteIndex(DailyBonusData::RewardType type) {
	switch (type) {
		case DailyBonusData::RewardType::Money:
		case DailyBonusData::RewardType::Multiplier:
		case DailyBonusData::RewardType::Booster:
			// The enum's number is itself the index, so dailyPresent must list its sprites in the
			// order of these values.
			return static_cast<std::int32_t>(type);
	}
	platform::logWarning("Something wrong with daily present Sprites. Type: " +
						 std::to_string(static_cast<std::int32_t>(type)));
	return 0;
}
