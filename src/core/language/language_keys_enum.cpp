/*
 * Converts language keys to and from their names through one array expanded from the same list as
 * the enum, so a key's value is its index.
 */
#include "core/language/language_keys_enum.h"

#include <array>

namespace {

constexpr std::array kKeyNames = {
#define ZG_LANGUAGE_KEY(name) std::string_view(#name),
#include "core/language/language_keys.inc"
#undef ZG_LANGUAGE_KEY
};
static_assert(kKeyNames.size() == kLanguageKeyCount, "every key has a name and a line");

} // namespace

std::string_view languageKeyName(LanguageKeysEnum key) {
	// A negative value wraps to a huge index and fails the bound check too.
	const auto index = static_cast<std::size_t>(key);
	return index < kKeyNames.size() ? kKeyNames[index] : std::string_view{};
}

std::optional<LanguageKeysEnum> languageKeyFromName(std::string_view name) {
	for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
		if (kKeyNames[i] == name) {
			return static_cast<LanguageKeysEnum>(i);
		}
	}
	return std::nullopt;
}
