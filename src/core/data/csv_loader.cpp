/*
 * Splits table text into lines and cells without copying characters, and converts cells to numbers
 * independently of the process locale. SplitTable checks the text as a whole, then passes it
 * through SplitLines and SplitCells; the CustomTryParse overloads share one template, so each
 * number type follows the same rules. Cells are views into the caller's text, which must outlive
 * them.
 */
#include "core/data/csv_loader.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// .NET's number parsing treats these as white space around a number.
bool isBlank(char c) {
	// The range from tab to carriage return also covers line feed, vertical tab and form feed.
	return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trimBlanks(std::string_view text) {
	while (!text.empty() && isBlank(text.front())) {
		text.remove_prefix(1);
	}
	while (!text.empty() && isBlank(text.back())) {
		text.remove_suffix(1);
	}
	return text;
}

// from_chars takes no leading '+'; the invariant format does.
std::string_view dropPlus(std::string_view text) {
	// "+5" becomes "5", but "+-5" keeps its plus so that from_chars refuses it instead of reading
	// -5. A lone "+" stays and fails too.
	if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
		text.remove_prefix(1);
	}
	return text;
}

template <class T> bool parseWhole(std::string_view text, T& value) {
	text = dropPlus(trimBlanks(text));
	T parsed{};
	const char* end = text.data() + text.size();
	const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
	// The whole text must be consumed: "12a" stops at the 'a' and fails, as does "1.5" read as an
	// integer. A number out of range sets ec, and the caller gets 0 rather than a clamped value.
	if (text.empty() || ec != std::errc() || ptr != end) {
		value = T{};
		return false;
	}
	if constexpr (std::is_floating_point_v<T>) {
		// from_chars also reads "inf" and "nan"; no table means them.
		if (!std::isfinite(parsed)) {
			value = T{};
			return false;
		}
	}
	value = parsed;
	return true;
}

} // namespace

std::vector<std::string_view> CsvLoader::SplitLines(std::string_view text) {
	std::vector<std::string_view> lines;
	std::size_t start = 0;
	while (true) {
		const std::size_t end = text.find('\n', start);
		if (end == std::string_view::npos) {
			// After a final line feed `start` equals the text size; substr accepts that and gives
			// the empty last line.
			lines.push_back(text.substr(start));
			return lines;
		}
		lines.push_back(text.substr(start, end - start));
		start = end + 1;
	}
}

std::vector<std::string_view> CsvLoader::SplitCells(std::string_view line, char separator) {
	std::vector<std::string_view> cells;
	std::size_t start = 0;
	while (true) {
		const std::size_t end = line.find(separator, start);
		if (end == std::string_view::npos) {
			cells.push_back(line.substr(start));
			return cells;
		}
		cells.push_back(line.substr(start, end - start));
		start = end + 1;
	}
}

bool CsvLoader::CustomTryParse(std::string_view text, std::int32_t& value) {
	return parseWhole(text, value);
}

bool CsvLoader::CustomTryParse(std::string_view text, float& value) {
	return parseWhole(text, value);
}

bool CsvLoader::CustomTryParse(std::string_view text, double& value) {
	return parseWhole(text, value);
}

TableResult<CsvLoader::Lines> CsvLoader::SplitTable(std::string_view table, std::string_view text, char separator) {
	if (text.empty()) {
		return TableError{std::string(table), 0, 0, "the table is empty"};
	}
	const auto lines = SplitLines(text);
	if (text.back() == '\n') {
		return TableError{std::string(table), static_cast<int>(lines.size()), 0,
						  "the table ends with a line feed (its last line is empty)"};
	}
	Lines split;
	split.reserve(lines.size());
	for (const auto line : lines) {
		split.push_back(SplitCells(line, separator));
	}
	return split;
}

TableError CsvLoader::CellCountError(std::string_view table, int lineIndex, std::size_t found, std::size_t expected) {
	// Name the first cell past the shape, or the first missing one.
	const int cell = static_cast<int>(std::min(found, expected)) + 1;
	return TableError{std::string(table), lineIndex + 1, cell,
					  "expected " + std::to_string(expected) + " cells, found " + std::to_string(found)};
}
