#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// Measures text in a font at a whole pixel size; the interface lays text out with it.
class TextMeasurer {
public:
	virtual ~TextMeasurer() = default;
	/// Advance width of one line of UTF-8 `text`, in pixels at `size`.
	virtual float width(const std::string& fontPath, int size, std::string_view text) = 0;
	/// Distance between two baselines, in pixels at `size`.
	virtual float lineHeight(const std::string& fontPath, int size) = 0;
};

/// The shared measurer: TrueType fonts through SDL2_ttf, opened on demand and kept. A font file
/// that cannot be opened falls back to the default font, with one error line per file.
TextMeasurer& textMeasurer();

/// The fonts of content/ui/fonts.json: {"default": path, "languages": {language name: path, ...}}.
struct FontList {
	std::string defaultFont;
	std::map<std::string, std::string, std::less<>> byLanguage;
};
/// Reads that form from the file's JSON: the system's fallback font where "default" is missing or not
/// a path, and only the languages whose entry is one.
FontList readFontList(const nlohmann::json& json);

/// The font of the interface when a label names none.
const std::string& defaultFontPath();
/// The font for a language name of the language tables (content/ui/fonts.json), or the default font.
/// The one list of fonts: the language manager takes its languages' fonts from here too.
std::string fontForLanguage(std::string_view language);

} // namespace platform
