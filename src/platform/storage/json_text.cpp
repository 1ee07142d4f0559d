/*
 * Makes one pass over JSON text without building anything, keeping the bracket depth and the line
 * position for messages, and stops at the first limit broken. Syntax is not judged here:
 * unbalanced brackets and malformed numbers pass through to the parser.
 */
#include "platform/storage/json_text.h"

#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

bool isNumberChar(char c) {
	return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

} // namespace

std::optional<std::string> checkJsonLimits(std::string_view text, int maxDepth) {
	int depth = 0;
	int line = 1;
	std::size_t lineStart = 0;
	const auto where = [&](std::size_t at) {
		return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ": ";
	};
	for (std::size_t i = 0; i < text.size(); ++i) {
		const char c = text[i];
		if (c == '\n') {
			++line;
			lineStart = i + 1;
		} else if (c == '"') {
			// Strings are skipped whole; an unterminated one is the parser's to report.
			for (++i; i < text.size() && text[i] != '"'; ++i) {
				// The character after a backslash is skipped too, so an escaped quote does not end
				// the string.
				if (text[i] == '\\') {
					++i;
				}
			}
		} else if (c == '[' || c == '{') {
			if (++depth > maxDepth) {
				return where(i) + "nested deeper than " + std::to_string(maxDepth) + " levels";
			}
		} else if (c == ']' || c == '}') {
			--depth;
		} else if (c == '-' || (c >= '0' && c <= '9')) {
			std::size_t end = i;
			while (end < text.size() && isNumberChar(text[end])) {
				++end;
			}
			// strtod needs a terminated string, hence the copy. It turns 1e999 into infinity,
			// which is refused, while 1e-999 underflows towards zero and passes.
			const std::string number(text.substr(i, end - i));
			if (std::isinf(std::strtod(number.c_str(), nullptr))) {
				return where(i) + "the number " + (number.size() > 40 ? number.substr(0, 40) + "..." : number) +
					   " is too large for any value";
			}
			i = end - 1;
		}
	}
	return std::nullopt;
}

} // namespace platform
