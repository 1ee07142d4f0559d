#include "core/language/language_text.h"

#include "core/data/csv_loader.h"
#include "platform/ui/text/ui_utf8.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

namespace {

// Unicode white space: what a trim of text in any language has to remove.
bool isWhiteSpace(char32_t c) {
	return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
		   (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The C.UTF-8 character class table knows the case pairs of every script; opened once, never freed.
locale_t unicodeCaseLocale() {
	static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
	return locale;
}

char32_t toCapital(char32_t c) {
	if (c < 0x80) {
		return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
	}
	const locale_t locale = unicodeCaseLocale();
	return locale == static_cast<locale_t>(nullptr) ? c
													: static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale));
}

} // namespace

std::vector<std::string> splitLanguageTable(std::string_view table) {
	std::vector<std::string> lines;
	for (std::string_view line : CsvLoader::SplitLines(table)) {
		lines.emplace_back(line);
	}
	return lines;
}

std::string reverseByCodePoints(std::string_view text) {
	std::vector<char32_t> codePoints = platform::decodeUtf8(text);
	std::reverse(codePoints.begin(), codePoints.end());
	std::string reversed;
	reversed.reserve(text.size());
	for (char32_t c : codePoints) {
		platform::appendUtf8(reversed, c);
	}
	return reversed;
}

std::string toCapitals(std::string_view text) {
	std::string capitals;
	capitals.reserve(text.size());
	for (char32_t c : platform::decodeUtf8(text)) {
		platform::appendUtf8(capitals, toCapital(c));
	}
	return capitals;
}

std::string_view trimWhiteSpace(std::string_view text) {
	const std::vector<char32_t> codePoints = platform::decodeUtf8(text);
	std::size_t begin = 0;
	std::size_t end = text.size();
	std::string encoded;
	// Walk code points from each end, counting their encoded lengths, so the view keeps the original bytes.
	for (char32_t c : codePoints) {
		if (!isWhiteSpace(c)) {
			break;
		}
		encoded.clear();
		platform::appendUtf8(encoded, c);
		begin += encoded.size();
	}
	for (auto it = codePoints.rbegin(); it != codePoints.rend() && end > begin; ++it) {
		if (!isWhiteSpace(*it)) {
			break;
		}
		encoded.clear();
		platform::appendUtf8(encoded, *it);
		end -= encoded.size();
	}
	return text.substr(begin, end - begin);
}
