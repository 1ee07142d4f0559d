/*
 * Fixes the strings that make up an analytics event and turns values into text for it. A caller
 * takes an event name from AnalyticsEvents, or builds one with Unlock, then fills a map of strings
 * with keys from AnalyticsParams and values made by AnalyticsValues::text. The constants are views
 * of string literals, so they stay valid for the whole run and can be copied freely. There is no
 * state and no required order of calls, and nothing here ties a key to the events it belongs to.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

// Analytics event and parameter names, spelled exactly as the game sends them (odd spellings are
// relied on by the reports and must stay).
namespace AnalyticsEvents {

// Handed to the facade (AnalyticsManager.LogEvent), which drops them.
constexpr std::string_view GameStarted = "GameStarted";
// The identifier and the literal are independent: renaming a constant changes nothing that is
// sent, while editing the text between the quotes does.
constexpr std::string_view ArenaStarted = "ArenaStarted";
constexpr std::string_view PVPStarted = "PVPStarted";
constexpr std::string_view KilledBoss = "KilledBoss";
constexpr std::string_view MoneyBoxPicked = "MoneyBoxPicked";
constexpr std::string_view Used_Ability = "Used_Ability";
constexpr std::string_view Changed_MainMenu_Trigger = "Changed_MainMenu_Trigger";
constexpr std::string_view NewWorldOpened = "NewWorldOpened";
/// Followed by the hero type's enumeration name.
constexpr std::string_view UnlockPrefix = "Unlock_";
constexpr std::string_view CarFuelingStart = "CarFuelingStart";
constexpr std::string_view OfflileX3 = "OfflileX3";
constexpr std::string_view TutorialComleted = "TutorialComleted";
// This text is also the start of "GameOverReward" and the end of "PVPGameOver", so code that tells
// events apart has to compare the whole name and not a part of it.
constexpr std::string_view GameOver = "GameOver";
// Video bonus of the result screens.
constexpr std::string_view GameOverReward = "GameOverReward";
constexpr std::string_view LeagueAddRating = "LeagueAddRating";
constexpr std::string_view PVPVideoReward = "PVPVideoReward";
// Car-mode result.
constexpr std::string_view ArenaWin = "ArenaWin";
// The outcome is carried by the event name itself, so a win and a loss are two events and not one
// event with a result parameter.
constexpr std::string_view ArenaLose = "ArenaLose";
constexpr std::string_view PVPGameOver = "PVPGameOver";
constexpr std::string_view HeroUpgrade = "HeroUpgrade";
constexpr std::string_view AddedVideoButton = "AddedVideoButton";
constexpr std::string_view NotEnoughMoneyOpened = "NotEnoughMoneyOpened";
constexpr std::string_view NotEnoughMoneyShop = "NotEnoughMoneyShop";
constexpr std::string_view NotEnoughMoneyTrade = "NotEnoughMoneyTrade";
constexpr std::string_view RewardedHeroUpgrade = "RewardedHeroUpgrade";
constexpr std::string_view UpgradeAbility = "UpgradeAbility";
constexpr std::string_view GoToShopAbilities = "GoToShopAbilities";
constexpr std::string_view WantedListOpened = "WantedListOpened";
constexpr std::string_view ClaimBossReward = "ClaimBossReward";
constexpr std::string_view ClaimAllBossesReward = "ClaimAllBossesReward";
constexpr std::string_view AchievementClaim = "AchievementClaim";
constexpr std::string_view Rate = "Rate";
constexpr std::string_view RateCanceled = "RateCanceled";
constexpr std::string_view IncreaseMultiplierTimeVideo = "IncreaseMultiplierTimeVideo";
constexpr std::string_view DailyRewardClaim = "DailyRewardClaim";
constexpr std::string_view DailyWheelSpin = "DailyWheelSpin";
constexpr std::string_view DailyWheelSaveReward = "DailyWheelSaveReward";
// The present events spell it "Openned", while "TimeWarpOpened" and "WantedListOpened" use
// "Opened"; a text search for one spelling misses the other.
constexpr std::string_view BoosterPresentOpenned = "BoosterPresentOpenned";
constexpr std::string_view MoneyPresentX2 = "MoneyPresentX2";
constexpr std::string_view PizzaPresentOpenned = "PizzaPresentOpenned";
// Skip events of the presents.
constexpr std::string_view MoneyPresentSkipped = "MoneyPresentSkipped";
constexpr std::string_view PizzaPresentSkipped = "PizzaPresentSkipped";
constexpr std::string_view BoosterPresentSkipped = "BoosterPresentSkipped";
constexpr std::string_view CardPresentSkipped = "CardPresentSkipped";
constexpr std::string_view WheelOfFortuneSkipped = "WheelOfFortuneSkipped";
constexpr std::string_view CardPresentOpenned = "CardPresentOpenned";
// A separate event from "DailyWheelSpin", although both names speak of a spin.
constexpr std::string_view Spin = "Spin";
constexpr std::string_view ClaimedRewardFromWheelOfFortune = "ClaimedRewardFromWheelOfFortune";
constexpr std::string_view TimeWarpOpened = "TimeWarpOpened";

// Sent straight to the analytics service (platform::sendAnalyticsEvent), not through the facade.
constexpr std::string_view Ads = "Ads";
constexpr std::string_view MorgameAPI = "MorgameAPI";

/// "Unlock_" + the hero type's enumeration name.
inline std::string Unlock(std::string_view heroTypeName) {
	// Both views are turned into strings because joining a std::string and a std::string_view with
	// + is not available before C++26. The underscore belongs to the prefix, so "Abc" gives
	// "Unlock_Abc" and an empty name gives just "Unlock_".
	return std::string(UnlockPrefix) + std::string(heroTypeName);
}

} // namespace AnalyticsEvents

// Parameter names.
namespace AnalyticsParams {

// LogEvent takes a map keyed by std::string, and a string_view does not convert to one implicitly,
// so callers wrap these constants in std::string(...).
constexpr std::string_view ArenaNumber = "ArenaNumber";
constexpr std::string_view Name = "Name";
constexpr std::string_view TimeFromStart = "TimeFromStart";
// Differs from `level` below only in case. Keys are compared exactly, so a map given both holds
// two entries.
constexpr std::string_view Level = "Level";
constexpr std::string_view Type = "Type";
// A different key from `Count`, with its underscore as part of the text.
constexpr std::string_view Count_Remaining = "Count_Remaining";
constexpr std::string_view Trigger = "Trigger";
constexpr std::string_view Money = "Money";
constexpr std::string_view TimeInSeconds = "TimeInSeconds";
constexpr std::string_view Coins = "Coins";
constexpr std::string_view Experience = "Experience";
constexpr std::string_view NewGrumblers = "NewGrumblers";
constexpr std::string_view Score = "Score";
constexpr std::string_view Rating = "Rating";
constexpr std::string_view Place = "Place";
constexpr std::string_view ArenaIndex = "ArenaIndex";
constexpr std::string_view HeroType = "HeroType";
constexpr std::string_view Hero = "Hero";
constexpr std::string_view Gems = "Gems";
constexpr std::string_view Ability = "Ability";
/// Lower case, as "UpgradeAbility" sends it.
constexpr std::string_view level = "level";
constexpr std::string_view BossName = "BossName";
constexpr std::string_view World = "World";
constexpr std::string_view ID = "ID";
constexpr std::string_view Stars = "Stars";
constexpr std::string_view CurrentMultiplier = "CurrentMultiplier";
constexpr std::string_view TotalDays = "TotalDays";
constexpr std::string_view SpinType = "SpinType";
constexpr std::string_view RewardType = "RewardType";
constexpr std::string_view Reward = "Reward";
constexpr std::string_view RewardBoosterType = "RewardBoosterType";
constexpr std::string_view ForVideoAd = "ForVideoAd";
constexpr std::string_view SpinsInRow = "SpinsInRow";
constexpr std::string_view Booster = "Booster";
constexpr std::string_view Count = "Count";
constexpr std::string_view Hours = "Hours";
// "MorgameAPI" parameters.
constexpr std::string_view Show = "Show";
constexpr std::string_view Click = "Click";
constexpr std::string_view FullShow = "FullShow";
constexpr std::string_view FullClick = "FullClick";

} // namespace AnalyticsParams

// Parameter values: numbers in plain decimal form, booleans as "True" or "False".
namespace AnalyticsValues {

// The overloads are chosen by the argument's static type. A pointer, a string literal included,
// converts to bool and would come out as "True", so a value that is already text must not go
// through this function.
inline std::string text(bool value) {
	return value ? "True" : "False";
}

// Takes 64-bit values without narrowing. An unsigned argument, such as a size(), matches no
// overload better than the others and does not compile until it is cast.
inline std::string text(std::int64_t value) {
	return std::to_string(value);
}

// Needed beside the 64-bit overload: without it a plain int would be ambiguous between bool, int64
// and double. Smaller integers are promoted and land here too.
inline std::string text(std::int32_t value) {
	return std::to_string(value);
}

/// The shortest decimal that reads back as `value`, never in exponent form (1000000, 0.1, 2.5).
inline std::string text(double value) {
	// Fixed form can be long: the largest double has 309 digits before the point, and the tiniest
	// ones need well over 300 after it, plus a sign. 400 characters hold them all.
	char buffer[400];
	// Without the fixed format the shortest form of 1000000 would be "1e+06". A float is widened
	// first, so 0.1f is written with the digits of its double value, 0.10000000149011612.
	const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
	// std::to_chars writes no terminating zero, so the end pointer gives the length. If it reports
	// an error, std::to_string supplies a text with six decimals.
	return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::to_string(value);
}

} // namespace AnalyticsValues
