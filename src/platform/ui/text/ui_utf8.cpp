/*
 * Converts between UTF-8 bytes and code points. Decoding, validation and the cleaning of typed
 * text share one strict decoder and differ in what they do with a malformed byte: replace it, fail
 * or skip it. Counting and dropping the last code point look only at lead and continuation bytes,
 * so they expect valid input.
 */
#include "platform/ui/text/ui_utf8.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

/// Decodes one code point at `text[i]`; returns its length in bytes, 0 when malformed.
std::size_t decodeOne(std::string_view text, std::size_t i, char32_t& out) {
	const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
	const unsigned char lead = byte(0);
	std::size_t length = 0;
	char32_t value = 0;
	// Smallest value that needs this many bytes. It exposes overlong forms: C0 80 decodes to 0,
	// below 0x80, and is refused.
	char32_t minimum = 0;
	if (lead < 0x80) {
		out = lead;
		return 1;
	} else if ((lead & 0xE0) == 0xC0) {
		length = 2;
		value = lead & 0x1F;
		minimum = 0x80;
	} else if ((lead & 0xF0) == 0xE0) {
		length = 3;
		value = lead & 0x0F;
		minimum = 0x800;
	} else if ((lead & 0xF8) == 0xF0) {
		length = 4;
		value = lead & 0x07;
		minimum = 0x10000;
	} else {
		return 0;
	}
	// Checked before the continuation bytes are read, so a sequence cut off at the end never reads
	// past the text.
	if (i + length > text.size()) {
		return 0;
	}
	for (std::size_t k = 1; k < length; ++k) {
		if ((byte(k) & 0xC0) != 0x80) {
			return 0;
		}
		value = (value << 6) | (byte(k) & 0x3F);
	}
	if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
		return 0;
	}
	out = value;
	return length;
}

} // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
	std::vector<char32_t> out;
	out.reserve(text.size());
	for (std::size_t i = 0; i < text.size();) {
		char32_t cp = 0;
		const std::size_t n = decodeOne(text, i, cp);
		out.push_back(n == 0 ? kReplacement : cp);
		// Moves one byte past a malformed one so decoding can resume at the next lead byte. A
		// cut-off E2 82 gives two replacements.
		i += n == 0 ? 1 : n;
	}
	return out;
}

void appendUtf8(std::string& out, char32_t cp) {
	if (cp < 0x80) {
		out += static_cast<char>(cp);
	} else if (cp < 0x800) {
		out += static_cast<char>(0xC0 | (cp >> 6));
		out += static_cast<char>(0x80 | (cp & 0x3F));
	} else if (cp < 0x10000) {
		out += static_cast<char>(0xE0 | (cp >> 12));
		out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (cp & 0x3F));
	} else {
		out += static_cast<char>(0xF0 | (cp >> 18));
		out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
		out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (cp & 0x3F));
	}
}

bool isValidUtf8(std::string_view text) {
	for (std::size_t i = 0; i < text.size();) {
		char32_t cp = 0;
		const std::size_t n = decodeOne(text, i, cp);
		if (n == 0) {
			return false;
		}
		i += n;
	}
	return true;
}

std::size_t codePointCount(std::string_view text) {
	std::size_t count = 0;
	for (const char c : text) {
		// Continuation bytes have the form 10xxxxxx; every other byte starts a code point.
		if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
			++count;
		}
	}
	return count;
}

std::string dropLastCodePoint(std::string_view text) {
	std::size_t end = text.size();
	while (end > 0) {
		--end;
		// Steps back to the lead byte: 61 C3 A9 loses A9, then C3, and leaves 61.
		if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
			break;
		}
	}
	return std::string(text.substr(0, end));
}

std::string sanitiseTypedText(std::string_view text) {
	std::string out;
	for (std::size_t i = 0; i < text.size();) {
		char32_t cp = 0;
		const std::size_t n = decodeOne(text, i, cp);
		if (n == 0) {
			++i;
			continue;
		}
		// Drops the control ranges below 0x20 and from 0x7F to 0x9F, so newlines and tabs go too.
		if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) {
			out.append(text.substr(i, n));
		}
		i += n;
	}
	return out;
}

} // namespace platform
