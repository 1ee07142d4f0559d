#pragma once

#include "core/save/passive_ability_types.h"
#include "rewards/daily_bonus_data.h"

#include <cstdint>
#include <string>
#include <vector>

/// A sprite pair: the look of a thing when it is on and when it is off.
struct ActiveInactive {
	std::string active;
	std::string inactive;
};

/// The two looks of a rewarded-video button.
struct RewardedButtonX {
	std::string rewardedButton;
	std::string videoImage;
};

/// A passive ability's pictures by ability level.
struct PassiveAbilityIcon {
	PassiveAbilityTypes abilityType = PassiveAbilityTypes::AttackSpeed;
	std::vector<std::string> images;
};

/// The menu's shared sprite sets, by sprite name (content/sprites).
struct MultiplyImages {
	std::vector<std::string> activeMultiplier;
	std::vector<std::string> inactiveMultiplier;
	std::string secretHat;
	std::vector<std::string> dailyPresent;
	/// By SaveData.BoostersData.BoosterType.
	std::vector<std::string> activeBoosters;
	std::vector<std::string> inactiveBoosters;
	std::string plashka;
	std::vector<std::string> abilitiesUpgradeButtons;
	std::vector<std::string> leaderboardCups;
	std::vector<std::string> bottomPanelShortInfoIcons;
	std::vector<ActiveInactive> perks;
	std::vector<ActiveInactive> upgrageButtons;
	std::vector<RewardedButtonX> rewardedButtons;
	std::vector<PassiveAbilityIcon> passiveAbilityIcons;
	ActiveInactive popup;
	ActiveInactive nextLocationButton;
	ActiveInactive rateUsStar;
	ActiveInactive arenaRatingCup;
	ActiveInactive stripe;
	ActiveInactive crown;
	ActiveInactive leaderboardAchievementsButtons;

	/// The entry of activeMultiplier for a multiplier of 1 to 5 (1 and 2 share the first); 0 with a
	/// warning for any other.
	static std::int32_t GetMultiplierSpriteID(std::int32_t multiplier);
	/// The entry of dailyPresent for a reward type; 0 with a warning for a type without one.
	static std::int32_t GetDailyPresentSpriteIndex(DailyBonusData::RewardType type);
};
