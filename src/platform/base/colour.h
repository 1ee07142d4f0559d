#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

/// A linear RGBA colour, each channel in [0, 1].
struct Colour {
	float r = 1.0f;
	float g = 1.0f;
	float b = 1.0f;
	float a = 1.0f;

	/// "#rrggbb" or "#rrggbbaa" (the '#' is optional); nullopt on anything else.
	static std::optional<Colour> fromHex(std::string_view text);

	/// Each colour channel times `factor`, clamped to [0, 1]; alpha is kept.
	Colour scaled(float factor) const;
	/// The same colour with alpha `alpha`.
	Colour withAlpha(float alpha) const { return {r, g, b, alpha}; }
	/// Channel-wise linear blend from this (t = 0) to `other` (t = 1).
	Colour lerp(const Colour& other, float t) const;
	/// Channel `value` in [0, 1] as a byte.
	static std::uint8_t toByte(float value);

	bool operator==(const Colour&) const = default;
};

inline Colour Colour::scaled(float factor) const {
	return {std::clamp(r * factor, 0.0f, 1.0f), std::clamp(g * factor, 0.0f, 1.0f), std::clamp(b * factor, 0.0f, 1.0f),
			a};
}

inline Colour Colour::lerp(const Colour& other, float t) const {
	return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

inline std::uint8_t Colour::toByte(float value) {
	return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

inline std::optional<Colour> Colour::fromHex(std::string_view text) {
	if (!text.empty() && text.front() == '#') {
		text.remove_prefix(1);
	}
	if (text.size() != 6 && text.size() != 8) {
		return std::nullopt;
	}
	float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
	for (std::size_t i = 0; i < text.size() / 2; ++i) {
		int value = 0;
		for (std::size_t k = 0; k < 2; ++k) {
			const char c = text[i * 2 + k];
			int digit = 0;
			if (c >= '0' && c <= '9') {
				digit = c - '0';
			} else if (c >= 'a' && c <= 'f') {
				digit = c - 'a' + 10;
			} else if (c >= 'A' && c <= 'F') {
				digit = c - 'A' + 10;
			} else {
				return std::nullopt;
			}
			value = value * 16 + digit;
		}
		channels[i] = static_cast<float>(value) / 255.0f;
	}
	return Colour{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace platform
