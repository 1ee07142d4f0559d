/*
 * Turns the texts of the two wave tables into typed values. Both readers split the text, check
 * each line's cell count before indexing its cells, and parse numbers through one strict helper.
 * The first problem ends the read and drops the rows gathered so far, so a caller gets a whole
 * table or one error.
 */
#include "battle/waves/wave_tables.h"

#include "core/data/csv_loader.h"

#include <optional>

namespace {

constexpr std::size_t kBossInfoCells = 5;
constexpr std::size_t kStartPointsCells = 2;

template <class T>
std::optional<TableError> readCell(std::string_view table, std::size_t line, std::size_t cell,
								   const std::vector<std::string_view>& cells, T& out) {
	const auto value = CsvLoader::StrictParse<T>(cells[cell]);
	if (!value) {
		return TableError{std::string(table), static_cast<int>(line) + 1, static_cast<int>(cell) + 1,
						  std::string(std::is_integral_v<T> ? "not a whole number" : "not a number") + ": \"" +
							  std::string(cells[cell]) + "\""};
	}
	out = *value;
	return std::nullopt;
}

} // namespace

TableResult<std::vector<BossInfoRow>> readBossInfo(std::string_view text) {
	auto lines = CsvLoader::SplitTable(kBossInfoTable, text, ',');
	if (!lines) {
		return lines.error();
	}
	std::vector<BossInfoRow> rows;
	for (std::size_t line = 0; line < lines.value().size(); ++line) {
		const auto& cells = lines.value()[line];
		if (cells.size() != kBossInfoCells) {
			return CsvLoader::CellCountError(kBossInfoTable, static_cast<int>(line), cells.size(), kBossInfoCells);
		}
		BossInfoRow row;
		row.name = std::string(cells[0]);
		if (row.name.empty()) {
			return TableError{std::string(kBossInfoTable), static_cast<int>(line) + 1, 1, "the boss name is empty"};
		}
		// Each later cell is parsed only while no error is held, so the leftmost bad number is the
		// one reported.
		std::optional<TableError> error = readCell(kBossInfoTable, line, 1, cells, row.unused);
		if (!error) {
			error = readCell(kBossInfoTable, line, 2, cells, row.health);
		}
		if (!error) {
			error = readCell(kBossInfoTable, line, 3, cells, row.pointsToGo);
		}
		if (!error) {
			error = readCell(kBossInfoTable, line, 4, cells, row.gemsReward);
		}
		if (error) {
			return *error;
		}
		rows.push_back(std::move(row));
	}
	return rows;
}

TableResult<std::vector<std::vector<std::int32_t>>> readStartPointsToGo(std::string_view text, std::size_t worldCount) {
	auto lines = CsvLoader::SplitTable(kStartPointsToGoTable, text, ',');
	if (!lines) {
		return lines.error();
	}
	// Sized up front, so a world without lines keeps an empty list.
	std::vector<std::vector<std::int32_t>> byWorld(worldCount);
	for (std::size_t line = 0; line < lines.value().size(); ++line) {
		const auto& cells = lines.value()[line];
		if (cells.size() != kStartPointsCells) {
			return CsvLoader::CellCountError(kStartPointsToGoTable, static_cast<int>(line), cells.size(),
											 kStartPointsCells);
		}
		std::int32_t world = 0;
		std::int32_t points = 0;
		if (auto error = readCell(kStartPointsToGoTable, line, 0, cells, world)) {
			return *error;
		}
		if (auto error = readCell(kStartPointsToGoTable, line, 1, cells, points)) {
			return *error;
		}
		// Testing for less than 1 first keeps a negative number from turning huge in the unsigned
		// cast, and keeps world - 1 a valid index below.
		if (world < 1 || static_cast<std::size_t>(world) > worldCount) {
			return TableError{std::string(kStartPointsToGoTable), static_cast<int>(line) + 1, 1,
							  "world " + std::to_string(world) + " is not one of the worlds 1 to " +
								  std::to_string(worldCount)};
		}
		// Worlds may be interleaved; only the order within one counts. Lines "1,10", "2,50",
		// "1,20" give {10, 20} and {50}.
		byWorld[static_cast<std::size_t>(world - 1)].push_back(points);
	}
	return byWorld;
}
