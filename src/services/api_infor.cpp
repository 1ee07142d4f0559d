/*
 * Converts the ApiInfor record to and from JSON through one table, kFields, which pairs a key with
 * a pointer to the member it fills. ToJson walks the table to write and FromJson walks it to read,
 * so a field added there takes part in both directions. Reading is all or nothing: the values go
 * into a local record that is returned only if no known key was refused. The SDK hub writes its
 * default record with ToJson and reads the remote text with FromJson.
 */
#include "services/api_infor.h"

#include "platform/base/log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <variant>

namespace {

using Field = std::variant<bool ApiInfor::*, std::int32_t ApiInfor::*, std::string ApiInfor::*,
						   std::vector<std::string> ApiInfor::*, MaxAdContentRating ApiInfor::*>;

// The keys in the order the record travels in.
const std::array<std::pair<const char*, Field>, 21> kFields = {{
	{"IsTest", &ApiInfor::IsTest},
	{"IsEnableDebug", &ApiInfor::IsEnableDebug},
	{"versionCode", &ApiInfor::versionCode},
	{"whatNewVersion", &ApiInfor::whatNewVersion},
	{"BundleId", &ApiInfor::BundleId},
	{"StoreLink", &ApiInfor::StoreLink},
	{"IsUseBanner", &ApiInfor::IsUseBanner},
	{"IsUseInterstitial", &ApiInfor::IsUseInterstitial},
	{"IsUseReward", &ApiInfor::IsUseReward},
	{"AppName", &ApiInfor::AppName},
	{"AppId", &ApiInfor::AppId},
	{"BannerId", &ApiInfor::BannerId},
	{"InterstitialId", &ApiInfor::InterstitialId},
	{"RewardId", &ApiInfor::RewardId},
	{"offsetBanner", &ApiInfor::offsetBanner},
	{"InterstitialInterval", &ApiInfor::InterstitialInterval},
	{"TimeLoading", &ApiInfor::TimeLoading},
	{"NumTryLoad", &ApiInfor::NumTryLoad},
	{"TestDevices", &ApiInfor::TestDevices},
	{"KeyWords", &ApiInfor::KeyWords},
	{"MaxAdContentRating", &ApiInfor::MaxAdContentRating},
}};

// Indexed by the enumeration's value, so the order must match it. Its size is also the upper limit
// for a rating that is read: 0 to 4 are accepted.
constexpr std::array<std::string_view, 5> kRatingNames = {"", "G", "PG", "T", "MA"};

// Unsigned values are tested first because the library counts them as integers too. Read as int64,
// 18446744073709551615 would turn into -1 and pass the range check below. 2147483647 fits,
// 2147483648 does not, and a fraction such as 5.0 is refused as not an integer.
bool fitsInt32(const nlohmann::json& value) {
	if (value.is_number_unsigned()) {
		return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
	}
	if (!value.is_number_integer()) {
		return false;
	}
	const auto number = value.get<std::int64_t>();
	return number >= INT32_MIN && number <= INT32_MAX;
}

// Reads one field; returns the problem, or empty when it was read.
std::string readField(const nlohmann::json& value, ApiInfor& record, const Field& field) {
	// The lambda is compiled once per member type in the variant, and `if constexpr` keeps only
	// the branch for that type. A JSON null fails the type tests, so it is refused, unlike a
	// missing key.
	return std::visit(
		[&](auto member) -> std::string {
			using T = std::remove_reference_t<decltype(record.*member)>;
			if constexpr (std::is_same_v<T, bool>) {
				if (!value.is_boolean()) {
					return "must be true or false";
				}
				record.*member = value.get<bool>();
			} else if constexpr (std::is_same_v<T, std::string>) {
				if (!value.is_string()) {
					return "must be a text";
				}
				record.*member = value.get<std::string>();
			} else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
				if (!value.is_array()) {
					return "must be a list of texts";
				}
				// Filled aside and moved in at the end, so a wrong entry leaves the record's list
				// as it was. An empty array gives an empty list.
				std::vector<std::string> list;
				for (const auto& entry : value) {
					if (!entry.is_string()) {
						return "must be a list of texts";
					}
					list.push_back(entry.get<std::string>());
				}
				record.*member = std::move(list);
			} else {
				if (!fitsInt32(value)) {
					return "must be a whole number";
				}
				const auto number = value.get<std::int32_t>();
				if constexpr (std::is_same_v<T, MaxAdContentRating>) {
					// Checked before the cast, so the record holds only named ratings: 4 becomes
					// MA, while 5 or -1 becomes None and reading goes on.
					if (number < 0 || number >= static_cast<std::int32_t>(kRatingNames.size())) {
						platform::logWarning("ApiInfor: MaxAdContentRating " + std::to_string(number) +
											 " is not a rating; None is used");
						record.*member = MaxAdContentRating::None;
					} else {
						record.*member = static_cast<MaxAdContentRating>(number);
					}
				} else {
					record.*member = number;
				}
			}
			return {};
		},
		field);
}

} // namespace

std::string_view maxAdContentRatingName(MaxAdContentRating rating) {
	// A negative value turns into a huge index, so the single comparison below covers both ends of
	// the range.
	const auto index = static_cast<std::size_t>(rating);
	return index < kRatingNames.size() ? kRatingNames[index] : std::string_view();
}

std::string ApiInfor::ToJson() const {
	// The ordered variant keeps the keys in table order; the plain json type would sort them by
	// name.
	nlohmann::ordered_json out = nlohmann::ordered_json::object();
	for (const auto& [key, field] : kFields) {
		std::visit(
			[&](auto member) {
				using T = std::remove_reference_t<decltype(this->*member)>;
				if constexpr (std::is_same_v<T, ::MaxAdContentRating>) {
					out[key] = static_cast<std::int32_t>(this->*member);
				} else {
					out[key] = this->*member;
				}
			},
			field);
	}
	// Compact, on one line. Bytes that are not valid UTF-8 are replaced, where the default handler
	// would throw.
	return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ApiInforParseResult ApiInfor::FromJson(std::string_view text) {
	// The last argument turns parse exceptions off, so a bad text comes back as a discarded value.
	// An empty text ends up there too.
	const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
	if (parsed.is_discarded()) {
		return {std::nullopt, "not valid JSON"};
	}
	if (!parsed.is_object()) {
		return {std::nullopt, "not a JSON object"};
	}
	// Starts from the defaults, so {"versionCode": 12} gives 12 with InterstitialInterval still
	// 60.
	ApiInfor record;
	for (const auto& [key, field] : kFields) {
		const auto it = parsed.find(key);
		if (it == parsed.end()) {
			continue;
		}
		// The first bad key in table order is the one reported, as in "versionCode must be a whole
		// number".
		if (std::string problem = readField(*it, record, field); !problem.empty()) {
			return {std::nullopt, std::string(key) + " " + problem};
		}
	}
	return {std::move(record), {}};
}

namespace APIExtention {

// A raw carriage return inside a JSON string makes the text invalid, so InitAPI runs the remote
// value through here before parsing. "a\r\nb" with real control characters becomes "a\nb"; an
// escape written as a backslash and a letter is left alone.
std::string CorrectString(std::string_view text) {
	std::string out;
	out.reserve(text.size());
	for (const char c : text) {
		if (c != '\r') {
			out.push_back(c);
		}
	}
	return out;
}

} // namespace APIExtention
