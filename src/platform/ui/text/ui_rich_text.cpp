/*
 * Splits text with colour tags into runs of one colour each. The parser scans for '<', keeps the
 * open colours on a stack, and passes the text between tags to append(), which joins neighbours of
 * equal colour. Anything that is not a valid tag stays in the text as written.
 */
#include "platform/ui/text/ui_rich_text.h"

namespace platform {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

void append(std::vector<RichTextRun>& runs, std::string_view text, const std::optional<Colour>& colour) {
	if (text.empty()) {
		return;
	}
	if (!runs.empty() && runs.back().colour == colour) {
		runs.back().text += text;
		return;
	}
	runs.push_back({std::string(text), colour});
}

/// The colour of an opening tag at the start of `text` and the tag's length; nullopt when it is not one.
std::optional<std::pair<Colour, std::size_t>> openingTag(std::string_view text) {
	if (!text.starts_with(kOpen)) {
		return std::nullopt;
	}
	const std::size_t end = text.find('>', kOpen.size());
	if (end == std::string_view::npos) {
		return std::nullopt;
	}
	std::string_view value = text.substr(kOpen.size(), end - kOpen.size());
	// The size test keeps a lone quote from counting as both ends. For <color="#ff0000"> the '>'
	// is at index 16, the value becomes #ff0000 and the tag length is 17.
	if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
		value = value.substr(1, value.size() - 2);
	}
	if (value.empty() || value.front() != '#') {
		return std::nullopt;
	}
	const auto colour = Colour::fromHex(value);
	if (!colour) {
		return std::nullopt;
	}
	return std::make_pair(*colour, end + 1);
}

} // namespace

std::vector<RichTextRun> parseRichText(std::string_view text) {
	std::vector<RichTextRun> runs;
	std::vector<Colour> stack;
	const auto current = [&]() -> std::optional<Colour> {
		if (stack.empty()) {
			return std::nullopt;
		}
		return stack.back();
	};
	std::size_t plainStart = 0;
	std::size_t i = 0;
	while (i < text.size()) {
		if (text[i] != '<') {
			++i;
			continue;
		}
		const std::string_view rest = text.substr(i);
		if (const auto tag = openingTag(rest)) {
			// Text before the tag is emitted before the stack changes, so it keeps the colour that
			// applied to it.
			append(runs, text.substr(plainStart, i - plainStart), current());
			stack.push_back(tag->first);
			i += tag->second;
			plainStart = i;
		} else if (rest.starts_with(kClose) && !stack.empty()) {
			append(runs, text.substr(plainStart, i - plainStart), current());
			stack.pop_back();
			i += kClose.size();
			plainStart = i;
		} else {
			// Steps one character only, so in "<<color=#ff0000>" the second '<' is still tried as
			// a tag.
			++i;
		}
	}
	append(runs, text.substr(plainStart), current());
	return runs;
}

std::vector<RichTextRun> plainTextRuns(std::string_view text) {
	std::vector<RichTextRun> runs;
	append(runs, text, std::nullopt);
	return runs;
}

} // namespace platform
