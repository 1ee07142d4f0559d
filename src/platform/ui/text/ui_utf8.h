#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The code points of valid UTF-8 `text`; each malformed byte becomes U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);
/// Appends the UTF-8 form of `codePoint` to `out`.
void appendUtf8(std::string& out, char32_t codePoint);
/// Whether `text` is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);
/// Number of code points in valid UTF-8 `text`.
std::size_t codePointCount(std::string_view text);
/// `text` without its last code point (empty stays empty).
std::string dropLastCodePoint(std::string_view text);
/// Typed text made safe for a label: malformed sequences and control characters are left out.
std::string sanitiseTypedText(std::string_view text);

} // namespace platform
