/*
 * Lets scene content hold a language key as a text, turning the name into its enum value or
 * failing with the field's path.
 */
#pragma once

#include "core/language/language_keys_enum.h"
#include "platform/scenefile/field_codec.h"

#include <string>

// Content names a language key by its name ("Play", "Main_menu").
template <> struct platform::FieldCodec<LanguageKeysEnum> {
	static std::string typeName() { return "a language key name"; }
	static bool read(const nlohmann::json& node, LanguageKeysEnum* out, FieldContext& ctx, const std::string& path) {
		const auto key = node.is_string() ? languageKeyFromName(node.get<std::string>()) : std::nullopt;
		if (!key) {
			return ctx.fail(path, "must be a language key name, not " + detail::describeValue(node));
		}
		// A null `out` only validates the name; after a failure `out` is left untouched.
		if (out != nullptr) {
			*out = *key;
		}
		return true;
	}
};
