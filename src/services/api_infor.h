#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Highest content rating of the adverts the network may serve.
enum class MaxAdContentRating : std::int32_t { None = 0, G = 1, PG = 2, T = 3, MA = 4 };
/// "G", "PG", "T" or "MA"; empty for None (and for values outside the enumeration).
std::string_view maxAdContentRatingName(MaxAdContentRating rating);

struct ApiInforParseResult;

/// The remotely configured settings of the adverts, the logging switch and the update offer. It travels as
/// one JSON object whose keys are the field names, in this order; a missing key keeps its default.
struct ApiInfor {
	bool IsTest = false;
	bool IsEnableDebug = false;
	std::int32_t versionCode = 0;
	std::string whatNewVersion;
	std::string BundleId;
	std::string StoreLink;
	bool IsUseBanner = false;
	bool IsUseInterstitial = false;
	bool IsUseReward = false;
	/// Not read.
	std::string AppName;
	std::string AppId;
	std::string BannerId;
	std::string InterstitialId;
	std::string RewardId;
	/// Not read.
	std::int32_t offsetBanner = 6;
	std::int32_t InterstitialInterval = 60;
	std::int32_t TimeLoading = 2;
	std::int32_t NumTryLoad = 0;
	std::vector<std::string> TestDevices;
	std::vector<std::string> KeyWords;
	::MaxAdContentRating MaxAdContentRating = ::MaxAdContentRating::None;

	/// The record as JSON text, keys in field order.
	std::string ToJson() const;

	/// Reads a record from JSON text. A text that is not one JSON object, or a known key with a value of the
	/// wrong type, is refused; unknown keys are ignored. A rating outside the enumeration reads as None, with
	/// a warning. Never throws.
	static ApiInforParseResult FromJson(std::string_view text);
};

struct ApiInforParseResult {
	std::optional<ApiInfor> record;
	/// Why the text was refused, when there is no record.
	std::string error;
};

namespace APIExtention {

/// Nothing for an empty text, else the text without any carriage return.
std::string CorrectString(std::string_view text);

} // namespace APIExtention
