#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text operations of the language tables, on UTF-8 text.

/// A table's lines: split on line feed alone, nothing trimmed (a final line feed gives an empty last line).
std::vector<std::string> splitLanguageTable(std::string_view table);

/// The text with its code points in reverse order; a malformed byte becomes U+FFFD.
std::string reverseByCodePoints(std::string_view text);

/// The text in capitals by simple one-to-one case mapping (no "ß" to "SS"), so lengths never change.
std::string toCapitals(std::string_view text);

/// The text without the white space around it (the Unicode white-space characters, not only ASCII).
std::string_view trimWhiteSpace(std::string_view text);
