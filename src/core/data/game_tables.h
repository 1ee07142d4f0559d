#pragma once

#include "core/data/game_kinds.h"
#include "core/data/hub_content.h"
#include "core/data/survivors.h"
#include "core/data/table_result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The data hub's game tables: text assets content/text/<name>.txt, read once at start. Each reader
// returns the whole table as plain values or the one error that stops the start.

inline constexpr std::string_view kSurvivorLevelsTable = "survivorLevels";
inline constexpr std::string_view kSurvivorPowersTable = "survivorPowers";
inline constexpr std::string_view kSurvivorDamageTable = "survivorDamage";
inline constexpr std::string_view kSurvivorHPTable = "survivorHP";
inline constexpr std::string_view kPvpBotsTable = "pvpBotsData";
inline constexpr std::string_view kAchievementTable = "achievementData";
inline constexpr std::string_view kExperienceTable = "experienceData";
inline constexpr std::string_view kMoneyBoxTable = "moneyBoxData";
inline constexpr std::string_view kZombiesInfoTable = "ZombiesInfoCSV";

/// Table hero i (a column of the power, damage and health tables, a row of the cost table) fills
/// the hero definition at list position kHeroTableColumnMap[i].
inline constexpr std::array<int, kHeroKindCount> kHeroTableColumnMap = {0, 1, 2, 3, 4, 6, 8, 5, 7};

/// The hero kinds of the bot table's level columns, in column order.
inline constexpr std::array<HeroKind, kHeroKindCount> kBotHeroOrder = {
	HeroKind::AUTOMATIC, HeroKind::SHOTGUN, HeroKind::MEDIC,  HeroKind::SNIPER, HeroKind::COOK,
	HeroKind::SMG,		 HeroKind::MINER,	HeroKind::PISTOL, HeroKind::RPG};

/// The four hero level tables (tolerant cells, ","): cost as heroes x levels, the other three as
/// levels x heroes.
struct HeroLevelTexts {
	std::string_view cost;
	std::string_view power;
	std::string_view damage;
	std::string_view hp;
};

/// `levels` for each hero definition list position (0 to heroCount - 1), `maxLevel` entries each.
using HeroLevels = std::vector<std::vector<Survivors::SurvivorLevels>>;
TableResult<HeroLevels> readSurvivorLevels(const HeroLevelTexts& texts, int heroCount, int maxLevel);

/// The PvP bot table ("," strict): one line per rating step.
struct BotsTable {
	struct BotData {
		HeroKind heroType = HeroKind::AUTOMATIC;
		/// One level per rating step; 0 means the bot does not bring that hero.
		std::vector<std::int32_t> levels;
	};
	std::vector<std::int32_t> arenaRating;
	std::vector<float> displayedPower;
	/// One record per hero kind, in the order of kBotHeroOrder.
	std::vector<BotData> botData;
};
TableResult<BotsTable> readBotsData(std::string_view text, int heroCount);

/// One line of the achievement table (";" strict numbers), in the table's own cell order.
struct AchievementTableRow {
	std::int32_t ID = 0;
	std::string name;
	std::string description;
	std::int32_t type = 0;
	std::int32_t count = 0;
	std::int32_t reward = 0;
};
/// The first `listSize` lines, one per achievement of the list; further lines are not read.
TableResult<std::vector<AchievementTableRow>> readAchievementData(std::string_view text, std::size_t listSize);

/// Cumulative experience at which level n + 1 begins (column form, second cell, tolerant).
TableResult<std::vector<double>> readExperienceData(std::string_view text);

/// Gold of money box n + 1 (column form, second cell, tolerant).
TableResult<std::vector<float>> readMoneyBoxData(std::string_view text);

/// The saved money-box count after the start-up's step back: a count at or past the table's
/// second-to-last row is lowered by 5, so picks keep cycling through the last rows. Never below 0.
std::int32_t lowerMoneyBoxPicked(std::int32_t moneyBoxPicked, std::size_t tableLength);

/// One line of "ZombiesInfoCSV" ("," strict) for the zombie template at the same position.
struct ZombieInfoRow {
	float countHealth = 0.0f;
	std::int32_t damage = 0;
	ZombieKind zombieType = ZombieKind::NORMAL;
	/// countHealth / ZombiePowerConst.
	float power = 0.0f;
};
/// A line count other than `templateCount` is an error that does not stop the start
/// (`stopsStart` false): the templates then keep their own values.
TableResult<std::vector<ZombieInfoRow>> readZombiesInfo(std::string_view text, std::size_t templateCount);

/// Every table the data hub reads at start, read from content.
struct GameTables {
	HeroLevels heroLevels;
	BotsTable botsData;
	std::vector<AchievementTableRow> achievements;
	std::vector<double> levelExperience;
	std::vector<float> moneyBoxGold;
	/// Empty when the zombie table did not match its templates (see zombiesError).
	std::optional<std::vector<ZombieInfoRow>> zombies;
	std::optional<TableError> zombiesError;
};

/// Loads and reads every table from content/text/. Fails on the first error that stops the start.
TableResult<GameTables> loadGameTables(const HubContent& content, int survivorMaxLevel);
