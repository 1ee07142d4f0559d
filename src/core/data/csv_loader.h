#pragma once

#include "core/data/table_result.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A table read into a fixed number of rows and columns, row-major.
template <class T> struct Grid {
	int rows = 0;
	int columns = 0;
	std::vector<T> cells;

	const T& at(int row, int column) const { return cells[static_cast<std::size_t>(row * columns + column)]; }
	T& at(int row, int column) { return cells[static_cast<std::size_t>(row * columns + column)]; }
};

/// The reader of the game's text tables: one record per line, split on line feed only; cells split
/// on one separator character; no header, no quoting, no escaping; numbers in the invariant format
/// (a point as decimal separator, whatever the process locale says).
class CsvLoader {
public:
	using Lines = std::vector<std::vector<std::string_view>>;

	/// The text split on '\n' alone. Nothing is trimmed: a carriage return stays at the end of its
	/// line, and a final line feed gives an empty last line. The views point into `text`.
	static std::vector<std::string_view> SplitLines(std::string_view text);

	/// One line split on `separator`; an empty line is one empty cell.
	static std::vector<std::string_view> SplitCells(std::string_view line, char separator);

	/// The tolerant reader: white space around the number (a trailing carriage return included)
	/// is ignored; true with the number, or false with 0 when the text is not a number of that kind.
	static bool CustomTryParse(std::string_view text, std::int32_t& value);
	static bool CustomTryParse(std::string_view text, float& value);
	static bool CustomTryParse(std::string_view text, double& value);

	/// The strict reader: the same conversion, but a cell that is not a number is nullopt, for the
	/// caller to report as a content error.
	template <class T> static std::optional<T> StrictParse(std::string_view text);

	/// Every line of a table split into cells. Refuses an empty table and one that ends with a line
	/// feed (the empty last line would be read as a record).
	static TableResult<Lines> SplitTable(std::string_view table, std::string_view text, char separator);

	/// Grid form: line i, cell j into element [i, j] with the tolerant reader. The table must have
	/// exactly `rows` lines of exactly `columns` cells; otherwise the error names the first line
	/// (and cell) that breaks the shape.
	template <class T>
	static TableResult<Grid<T>> SplitText(std::string_view table, std::string_view text, char separator, int rows,
										  int columns);

	/// Column form: one element per line, the tolerant conversion of that line's second cell (the
	/// first cell is ignored). Every line must have exactly two cells.
	template <class T>
	static TableResult<std::vector<T>> SplitText(std::string_view table, std::string_view text, char separator);

	/// The error for a line whose cell count is not `expected`.
	static TableError CellCountError(std::string_view table, int lineIndex, std::size_t found, std::size_t expected);
};

template <class T> std::optional<T> CsvLoader::StrictParse(std::string_view text) {
	T value{};
	if (!CustomTryParse(text, value)) {
		return std::nullopt;
	}
	return value;
}

template <class T>
TableResult<Grid<T>> CsvLoader::SplitText(std::string_view table, std::string_view text, char separator, int rows,
										  int columns) {
	auto split = SplitTable(table, text, separator);
	if (!split) {
		return split.error();
	}
	const Lines& lines = split.value();
	if (lines.size() != static_cast<std::size_t>(rows)) {
		const int line = static_cast<int>(std::min(lines.size(), static_cast<std::size_t>(rows))) + 1;
		return TableError{std::string(table), line, 0,
						  "expected " + std::to_string(rows) + " lines, found " + std::to_string(lines.size())};
	}
	Grid<T> grid{rows, columns, std::vector<T>(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns))};
	for (int row = 0; row < rows; ++row) {
		const auto& cells = lines[static_cast<std::size_t>(row)];
		if (cells.size() != static_cast<std::size_t>(columns)) {
			return CellCountError(table, row, cells.size(), static_cast<std::size_t>(columns));
		}
		for (int column = 0; column < columns; ++column) {
			CustomTryParse(cells[static_cast<std::size_t>(column)], grid.at(row, column));
		}
	}
	return grid;
}

template <class T>
TableResult<std::vector<T>> CsvLoader::SplitText(std::string_view table, std::string_view text, char separator) {
	auto split = SplitTable(table, text, separator);
	if (!split) {
		return split.error();
	}
	std::vector<T> column;
	column.reserve(split.value().size());
	int index = 0;
	for (const auto& cells : split.value()) {
		if (cells.size() != 2) {
			return CellCountError(table, index, cells.size(), 2);
		}
		T value{};
		CustomTryParse(cells[1], value);
		column.push_back(value);
		++index;
	}
	return column;
}
