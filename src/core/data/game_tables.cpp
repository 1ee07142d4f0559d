/*
 * Turns the text tables into typed rows for the data hub and checks them against the hub content,
 * whose list sizes decide how many rows some tables need. loadGameTables fetches the texts by
 * name, hands them to the readers and moves the results into one GameTables. Strict tables go
 * through SplitTable, expectCells and strictCell, while the survivor, experience and money box
 * tables are converted by SplitText. The first error ends the load, except one with stopsStart
 * cleared, which is stored beside the other tables.
 */
#include "core/data/game_tables.h"

#include "core/data/csv_loader.h"
#include "core/data/static_constants.h"

#include "platform/storage/files.h"

#include <algorithm>

namespace {

// A cell as it can be shown in an error line: control characters spelled out, long cells cut.
std::string printable(std::string_view cell) {
	// The limit counts characters before escaping: 40 tabs come out as 80 characters without dots,
	// while a 41st character adds "...".
	constexpr std::size_t kMaxShown = 40;
	std::string out;
	for (const char c : cell.substr(0, kMaxShown)) {
		if (c == '\r') {
			out += "\\r";
		} else if (c == '\t') {
			out += "\\t";
		} else {
			out += c;
		}
	}
	return cell.size() > kMaxShown ? out + "..." : out;
}

template <class T> constexpr const char* numberWord() {
	return std::is_integral_v<T> ? "not a whole number" : "not a number";
}

// Converts one strict cell; the error names the table, line and cell (all counted from 1).
template <class T>
std::optional<TableError> strictCell(std::string_view table, std::size_t lineIndex, std::size_t cellIndex,
									 std::string_view cell, T& out) {
	const auto value = CsvLoader::StrictParse<T>(cell);
	if (!value) {
		return TableError{std::string(table), static_cast<int>(lineIndex) + 1, static_cast<int>(cellIndex) + 1,
						  std::string(numberWord<T>()) + ": \"" + printable(cell) + "\""};
	}
	out = *value;
	return std::nullopt;
}

// Has to run before a reader touches cells[n], since the fixed indexes would run past the end of a
// short line.
std::optional<TableError> expectCells(std::string_view table, std::size_t lineIndex,
									  const std::vector<std::string_view>& cells, std::size_t expected) {
	if (cells.size() != expected) {
		return CsvLoader::CellCountError(table, static_cast<int>(lineIndex), cells.size(), expected);
	}
	return std::nullopt;
}

TableResult<std::string> loadTable(std::string_view name) {
	auto text = platform::loadTextAsset(name);
	if (!text) {
		// Line and cell 0 mark an error of the whole table, as real positions count from 1.
		return TableError{std::string(name), 0, 0, "text asset missing or unreadable"};
	}
	return std::move(*text);
}

} // namespace

TableResult<HeroLevels> readSurvivorLevels(const HeroLevelTexts& texts, int heroCount, int maxLevel) {
	// The column map has kHeroKindCount entries that name positions below that count, so another
	// hero count could index past the map or the result.
	if (heroCount != kHeroKindCount || maxLevel <= 0) {
		return TableError{std::string(kSurvivorLevelsTable), 0, 0,
						  "the column map needs " + std::to_string(kHeroKindCount) + " hero definitions, there are " +
							  std::to_string(heroCount)};
	}
	// Cost is sized heroes by levels and the other three levels by heroes, so both the size
	// arguments here and the at() indices in the loop are swapped for cost.
	auto cost = CsvLoader::SplitText<std::int32_t>(kSurvivorLevelsTable, texts.cost, ',', heroCount, maxLevel);
	if (!cost) {
		return cost.error();
	}
	auto power = CsvLoader::SplitText<float>(kSurvivorPowersTable, texts.power, ',', maxLevel, heroCount);
	if (!power) {
		return power.error();
	}
	auto damage = CsvLoader::SplitText<float>(kSurvivorDamageTable, texts.damage, ',', maxLevel, heroCount);
	if (!damage) {
		return damage.error();
	}
	auto hp = CsvLoader::SplitText<float>(kSurvivorHPTable, texts.hp, ',', maxLevel, heroCount);
	if (!hp) {
		return hp.error();
	}

	HeroLevels levels(static_cast<std::size_t>(heroCount));
	for (int hero = 0; hero < heroCount; ++hero) {
		// Table heroes 0 to 4 keep their position, while 5 fills 6, 6 fills 8, 7 fills 5 and 8
		// fills 7. The map names each position from 0 to 8 once, so no list is filled twice.
		auto& target = levels[static_cast<std::size_t>(kHeroTableColumnMap[static_cast<std::size_t>(hero)])];
		target.reserve(static_cast<std::size_t>(maxLevel));
		for (int level = 0; level < maxLevel; ++level) {
			// The values are given by position as damage, cost, power and health, which is not the
			// field order of HeroLevelTexts.
			target.push_back({damage.value().at(level, hero), cost.value().at(hero, level),
							  power.value().at(level, hero), hp.value().at(level, hero)});
		}
	}
	return levels;
}

TableResult<BotsTable> readBotsData(std::string_view text, int heroCount) {
	if (heroCount != kHeroKindCount) {
		return TableError{std::string(kPvpBotsTable), 0, 0,
						  "the bot columns need " + std::to_string(kHeroKindCount) + " hero definitions, there are " +
							  std::to_string(heroCount)};
	}
	auto lines = CsvLoader::SplitTable(kPvpBotsTable, text, ',');
	if (!lines) {
		return lines.error();
	}
	BotsTable bots;
	// The records are created before any line is read, so that botData[n] takes its levels from
	// cell index n + 2 of each line.
	for (const HeroKind kind : kBotHeroOrder) {
		bots.botData.push_back({kind, {}});
	}
	const std::size_t cellCount = static_cast<std::size_t>(heroCount) + 2;
	for (std::size_t line = 0; line < lines.value().size(); ++line) {
		const auto& cells = lines.value()[line];
		if (auto error = expectCells(kPvpBotsTable, line, cells, cellCount)) {
			return *error;
		}
		std::int32_t rating = 0;
		float power = 0.0f;
		if (auto error = strictCell(kPvpBotsTable, line, 0, cells[0], rating)) {
			return *error;
		}
		if (auto error = strictCell(kPvpBotsTable, line, 1, cells[1], power)) {
			return *error;
		}
		// The rating, power and level lists each grow by one entry per line, so one index
		// addresses the same rating step in all of them.
		bots.arenaRating.push_back(rating);
		bots.displayedPower.push_back(power);
		for (std::size_t bot = 0; bot < bots.botData.size(); ++bot) {
			std::int32_t level = 0;
			if (auto error = strictCell(kPvpBotsTable, line, bot + 2, cells[bot + 2], level)) {
				return *error;
			}
			bots.botData[bot].levels.push_back(level);
		}
	}
	return bots;
}

TableResult<std::vector<AchievementTableRow>> readAchievementData(std::string_view text, std::size_t listSize) {
	auto lines = CsvLoader::SplitTable(kAchievementTable, text, ';');
	if (!lines) {
		return lines.error();
	}
	if (lines.value().size() < listSize) {
		return TableError{std::string(kAchievementTable), static_cast<int>(lines.value().size()) + 1, 0,
						  "expected at least " + std::to_string(listSize) + " lines (one per achievement), found " +
							  std::to_string(lines.value().size())};
	}
	std::vector<AchievementTableRow> rows;
	rows.reserve(listSize);
	for (std::size_t line = 0; line < listSize; ++line) {
		const auto& cells = lines.value()[line];
		if (auto error = expectCells(kAchievementTable, line, cells, 6)) {
			return *error;
		}
		AchievementTableRow row;
		row.name = std::string(cells[1]);
		row.description = std::string(cells[2]);
		// Pairs the numeric cells with their fields by cell index. The pointers refer to the local
		// row, so it may be moved only after this loop.
		for (const auto& [index, target] : std::array<std::pair<std::size_t, std::int32_t*>, 4>{
				 {{0, &row.ID}, {3, &row.type}, {4, &row.count}, {5, &row.reward}}}) {
			if (auto error = strictCell(kAchievementTable, line, index, cells[index], *target)) {
				return *error;
			}
		}
		rows.push_back(std::move(row));
	}
	return rows;
}

TableResult<std::vector<double>> readExperienceData(std::string_view text) {
	return CsvLoader::SplitText<double>(kExperienceTable, text, ',');
}

TableResult<std::vector<float>> readMoneyBoxData(std::string_view text) {
	return CsvLoader::SplitText<float>(kMoneyBoxTable, text, ',');
}

std::int32_t lowerMoneyBoxPicked(std::int32_t moneyBoxPicked, std::size_t tableLength) {
	// The signed 64-bit subtraction gives -1 for an empty table instead of wrapping to a huge
	// value. With 10 rows the limit is 9: a count of 8 stays, 9 becomes 4 and 12 becomes 7.
	const auto lastButOne = static_cast<std::int64_t>(tableLength) - 1;
	if (moneyBoxPicked < lastButOne) {
		return moneyBoxPicked;
	}
	// A table shorter than six rows would step back past its first row.
	return std::max(moneyBoxPicked - 5, 0);
}

TableResult<std::vector<ZombieInfoRow>> readZombiesInfo(std::string_view text, std::size_t templateCount) {
	// Counted before the cells are split, so that a wrong length gives the error that lets the
	// start go on, even when cells are malformed too. The loop below also indexes the split lines
	// by this count.
	const std::size_t lineCount = CsvLoader::SplitLines(text).size();
	if (lineCount != templateCount) {
		TableError error{std::string(kZombiesInfoTable), 0, 0,
						 "has " + std::to_string(lineCount) + " lines but there are " + std::to_string(templateCount) +
							 " zombie templates; the templates keep their own values"};
		error.stopsStart = false;
		return error;
	}
	auto lines = CsvLoader::SplitTable(kZombiesInfoTable, text, ',');
	if (!lines) {
		return lines.error();
	}
	std::vector<ZombieInfoRow> rows;
	rows.reserve(lineCount);
	for (std::size_t line = 0; line < lineCount; ++line) {
		const auto& cells = lines.value()[line];
		if (auto error = expectCells(kZombiesInfoTable, line, cells, 3)) {
			return *error;
		}
		ZombieInfoRow row;
		std::int32_t kind = 0;
		if (auto error = strictCell(kZombiesInfoTable, line, 0, cells[0], row.countHealth)) {
			return *error;
		}
		if (auto error = strictCell(kZombiesInfoTable, line, 1, cells[1], row.damage)) {
			return *error;
		}
		if (auto error = strictCell(kZombiesInfoTable, line, 2, cells[2], kind)) {
			return *error;
		}
		// The kind indexes the saved per-kind kill counts; an unknown one has no record.
		if (kind < 0 || kind >= kZombieKindCount) {
			return TableError{std::string(kZombiesInfoTable), static_cast<int>(line) + 1, 3,
							  "not a zombie kind (0 to " + std::to_string(kZombieKindCount - 1) +
								  "): " + std::to_string(kind)};
		}
		row.zombieType = static_cast<ZombieKind>(kind);
		row.power = row.countHealth / static_cast<float>(StaticConstants::ZombiePowerConst);
		rows.push_back(row);
	}
	return rows;
}

TableResult<GameTables> loadGameTables(const HubContent& content, int survivorMaxLevel) {
	// Read every text first so that a missing asset is reported before any parse.
	std::array<std::string, 9> texts;
	// The order here fixes the texts indexes used below: 0 to 3 survivors, 4 bots, 5 achievements,
	// 6 experience, 7 money boxes, 8 zombies. Inserting a name in the middle shifts them.
	constexpr std::array<std::string_view, 9> kNames = {
		kSurvivorLevelsTable, kSurvivorPowersTable, kSurvivorDamageTable, kSurvivorHPTable, kPvpBotsTable,
		kAchievementTable,	  kExperienceTable,		kMoneyBoxTable,		  kZombiesInfoTable};
	for (std::size_t i = 0; i < kNames.size(); ++i) {
		auto text = loadTable(kNames[i]);
		if (!text) {
			return text.error();
		}
		texts[i] = std::move(text).value();
	}

	GameTables tables;
	const int heroCount = static_cast<int>(content.survivors.size());
	auto heroLevels = readSurvivorLevels({texts[0], texts[1], texts[2], texts[3]}, heroCount, survivorMaxLevel);
	if (!heroLevels) {
		return heroLevels.error();
	}
	tables.heroLevels = std::move(heroLevels).value();
	auto bots = readBotsData(texts[4], heroCount);
	if (!bots) {
		return bots.error();
	}
	tables.botsData = std::move(bots).value();
	auto achievements = readAchievementData(texts[5], content.achievementIcons.size());
	if (!achievements) {
		return achievements.error();
	}
	tables.achievements = std::move(achievements).value();
	auto experience = readExperienceData(texts[6]);
	if (!experience) {
		return experience.error();
	}
	tables.levelExperience = std::move(experience).value();
	auto moneyBoxes = readMoneyBoxData(texts[7]);
	if (!moneyBoxes) {
		return moneyBoxes.error();
	}
	tables.moneyBoxGold = std::move(moneyBoxes).value();
	auto zombies = readZombiesInfo(texts[8], content.zombiesTemplates.size());
	if (zombies) {
		tables.zombies = std::move(zombies).value();
	} else if (zombies.error().stopsStart) {
		return zombies.error();
	} else {
		// The zombies member stays empty on this path, so a caller has to test it before use.
		tables.zombiesError = zombies.error();
	}
	return tables;
}
