#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Nesting deeper than this is refused before parsing; no file of ours needs a tenth of it.
constexpr int kMaxJsonDepth = 64;

/// Why `text` must not go to the JSON parser: nesting deeper than `maxDepth`, or a number too large
/// for a double (the parser would throw on it). "line L, column C: ..."; nullopt when it may.
std::optional<std::string> checkJsonLimits(std::string_view text, int maxDepth = kMaxJsonDepth);

template <class Json> struct JsonParse {
	std::optional<Json> value;
	/// Why there is no value: a limit above or the parser's own message.
	std::string error;
};

/// Parses JSON text within the limits above; never throws.
template <class Json = nlohmann::json> JsonParse<Json> parseJson(std::string_view text) {
	JsonParse<Json> result;
	if (auto refused = checkJsonLimits(text)) {
		result.error = std::move(*refused);
		return result;
	}
	try {
		result.value = Json::parse(text);
	} catch (const nlohmann::json::exception& e) {
		result.error = e.what();
	}
	return result;
}

} // namespace platform
