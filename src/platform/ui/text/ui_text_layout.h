#pragma once

#include "platform/base/colour.h"
#include "platform/base/math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TextMeasurer;

/// Where a block of text sits in its rectangle.
enum class TextAnchor {
	UpperLeft,
	UpperCentre,
	UpperRight,
	MiddleLeft,
	MiddleCentre,
	MiddleRight,
	LowerLeft,
	LowerCentre,
	LowerRight
};

struct TextLayoutSettings {
	std::string fontPath;
	/// Size used unless best fit is on, in canvas units (one unit is one pixel at size 1).
	int fontSize = 32;
	TextAnchor alignment = TextAnchor::UpperLeft;
	/// Break lines at spaces (and anywhere inside words too long for a line) to stay inside the width.
	bool wrap = true;
	/// Use the largest size in [minSize, maxSize] at which the text fits the rectangle.
	bool bestFit = false;
	int minSize = 10;
	int maxSize = 40;
	/// Multiplies the font's line height.
	float lineSpacing = 1.0f;
	/// Interpret colour tags; off for text from players or services.
	bool richText = true;
	/// The rectangle's width and height.
	Vec2 extents{100.0f};

	bool operator==(const TextLayoutSettings&) const = default;
};

/// One piece of one line in one colour. `offset` is its upper-left corner from the rectangle's
/// upper-left corner, in canvas units with y down.
struct LaidOutRun {
	std::string text;
	std::optional<Colour> colour;
	Vec2 offset{0.0f};
	float width = 0.0f;
	int line = 0;
};

struct TextLayout {
	/// The size the text was laid out at (the best-fit choice when best fit is on).
	int fontSize = 0;
	float lineHeight = 0.0f;
	std::vector<LaidOutRun> runs;
	int lineCount = 0;
	/// Width of the widest line and height of all lines.
	Vec2 size{0.0f};
	/// Whether the text stays inside the rectangle at that size.
	bool fits = true;
};

/// Lays `text` out in lines and runs. Explicit line breaks ("\n") always break.
TextLayout layoutText(std::string_view text, const TextLayoutSettings& settings, TextMeasurer& measurer);

} // namespace platform
