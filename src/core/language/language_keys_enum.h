#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

/// The keys of the language tables: key i is line i of every table. Content refers to keys by name.
/// Key 140, `Сheck_your_internet_connection`, begins with the Cyrillic capital Es (U+0421).
enum class LanguageKeysEnum : std::int32_t {
#define ZG_LANGUAGE_KEY(name) name,
#include "core/language/language_keys.inc"
#undef ZG_LANGUAGE_KEY
};

inline constexpr std::size_t kLanguageKeyCount = 264;

/// The key's name as content spells it (e.g. "Ella_Bro"); empty for a value outside the list.
std::string_view languageKeyName(LanguageKeysEnum key);
/// The key named exactly `name` (case matters); nullopt for any other text.
std::optional<LanguageKeysEnum> languageKeyFromName(std::string_view name);
