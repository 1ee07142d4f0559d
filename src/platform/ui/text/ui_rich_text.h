#pragma once

#include "platform/base/colour.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A stretch of text with the colour its tags give it (nullopt: the label's own colour).
struct RichTextRun {
	std::string text;
	std::optional<Colour> colour;
	bool operator==(const RichTextRun&) const = default;
};

/// Splits text with colour tags `<color=#RRGGBB>` / `<color=#RRGGBBAA>` ... `</color>` (nested, in a
/// row) into runs. A tag left open colours the rest of the text. Anything that is not a well-formed
/// colour tag, a closing tag with nothing open included, is kept as plain text. Adjacent runs of the
/// same colour are merged; empty runs are dropped.
std::vector<RichTextRun> parseRichText(std::string_view text);

/// The whole text as one run, for labels with rich text off.
std::vector<RichTextRun> plainTextRuns(std::string_view text);

} // namespace platform
