// The table reader and every game table on arbitrary text: a whole table or one error, never a
// crash. The input goes to every reader; the hero level tables take its first four NUL-separated
// parts (cost, power, damage, health).

#include "battle/waves/wave_tables.h"
#include "core/data/csv_loader.h"
#include "core/data/game_kinds.h"
#include "core/data/game_tables.h"
#include "core/save/save_data.h"
#include "fuzz_support.h"

namespace {

// The shapes the shipped content has: nine heroes, the record's level count, the achievement list.
constexpr int kHeroes = kHeroKindCount;
constexpr std::size_t kAchievements = 45;
constexpr std::size_t kZombieTemplates = 7;
constexpr std::size_t kWorlds = 4;

template <class T> void checkResult(const TableResult<T>& result) {
	if (!result) {
		fuzz::check(!result.error().table.empty(), "an error names its table");
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::quietLogs();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string_view text = fuzz::text(data, size);
	for (const char separator : {',', ';'}) {
		for (const std::string_view line : CsvLoader::SplitLines(text)) {
			for (const std::string_view cell : CsvLoader::SplitCells(line, separator)) {
				std::int32_t i = 0;
				float f = 0;
				double d = 0;
				CsvLoader::CustomTryParse(cell, i);
				CsvLoader::CustomTryParse(cell, f);
				CsvLoader::CustomTryParse(cell, d);
			}
		}
		checkResult(CsvLoader::SplitText<float>("grid", text, separator, 3, 4));
		checkResult(CsvLoader::SplitText<double>("column", text, separator));
	}

	const auto hero = fuzz::parts(text, 4);
	const HeroLevelTexts levels{hero[0], hero[1], hero[2], hero[3]};
	for (const int maxLevel : {1, 3, SaveData::kSurvivorMaxLevel}) {
		const auto read = readSurvivorLevels(levels, kHeroes, maxLevel);
		checkResult(read);
		if (read) {
			fuzz::check(read.value().size() == static_cast<std::size_t>(kHeroes), "one level list per hero");
		}
	}
	checkResult(readBotsData(text, kHeroes));
	checkResult(readAchievementData(text, kAchievements));
	checkResult(readExperienceData(text));
	const auto boxes = readMoneyBoxData(text);
	checkResult(boxes);
	if (boxes) {
		for (const std::int32_t picked : {0, 5, 1 << 30}) {
			fuzz::check(lowerMoneyBoxPicked(picked, boxes.value().size()) >= 0, "a money-box count stays >= 0");
		}
	}
	checkResult(readZombiesInfo(text, kZombieTemplates));
	checkResult(readBossInfo(text));
	const auto startPoints = readStartPointsToGo(text, kWorlds);
	checkResult(startPoints);
	if (startPoints) {
		fuzz::check(startPoints.value().size() == kWorlds, "one start list per world");
	}
	return 0;
}
