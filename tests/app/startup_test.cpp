/*
 * Starts the built game as a separate process and judges it by its exit code, its output and the
 * save file it writes. One test uses the shipped content; the others copy the content to a
 * temporary folder, damage one table there and pass that folder on the command line. Each run gets
 * an empty data folder, so no earlier save can influence it.
 */
#include "core/save/save_data_codec.h"
#include "platform/storage/files.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using GameRun = testing_support::GameProcess;

// Runs the game headless for three seconds of game time with these folders.
GameRun runGame(const fs::path& dataDir, const std::string& extra = {}) {
	// The folder is quoted so that a path with spaces stays one argument; `extra` is appended as
	// it is and must bring its own quotes.
	return testing_support::runGameProcess("--headless --seconds 3 --data-dir '" + dataDir.string() + "' " + extra);
}

} // namespace

TEST(Startup, ShippedContentStartsAndWritesAFreshSaveFile) {
	testing_support::TempDir data;
	const GameRun run = runGame(data.path());
	EXPECT_EQ(run.code, 0) << run.output;
	const auto bytes = platform::readBinaryFile(data.path() / "PlayerData.dat");
	ASSERT_TRUE(bytes) << run.output;
	const auto decoded = SaveDataCodec::decode(*bytes);
	ASSERT_TRUE(decoded.data) << decoded.error;
	EXPECT_EQ(decoded.data->survivorMaxLevel, 150);
	EXPECT_TRUE(decoded.data->IsHeroOpened(SaveData::HeroData::HeroType::AUTOMATIC));
}

TEST(Startup, AShortEnglishTableStopsTheGameWithAnErrorNamingIt) {
	testing_support::TempDir data;
	testing_support::TempDir content;
	// The tables are damaged in a copy because the source tree is shared with the other tests.
	fs::copy(fs::path(ZG_SOURCE_DIR) / "content", content.path(), fs::copy_options::recursive);
	const fs::path english = content.path() / "text" / "Languages" / "English.txt";
	const auto text = platform::readTextFile(english);
	ASSERT_TRUE(text);
	// Cuts the text at its last line break, dropping the break and whatever follows it.
	ASSERT_TRUE(platform::writeFileAtomic(english, text->substr(0, text->rfind('\n'))));

	const GameRun run = runGame(data.path(), "--content-dir '" + content.path().string() + "'");
	EXPECT_EQ(run.code, 1) << run.output;
	EXPECT_NE(run.output.find("table 'Languages/English'"), std::string::npos) << run.output;
}

TEST(Startup, ABrokenTableStopsTheGameWithAnErrorNamingIt) {
	testing_support::TempDir data;
	testing_support::TempDir content;
	fs::copy(fs::path(ZG_SOURCE_DIR) / "content", content.path(), fs::copy_options::recursive);
	const fs::path table = content.path() / "text" / "survivorDamage.txt";
	const auto text = platform::readTextFile(table);
	ASSERT_TRUE(text);
	// The third line loses its last cell.
	std::string broken = *text;
	std::size_t lineStart = 0;
	// Two steps past a line break lead to the third line: in "a\nbb\ncc,d\n" the start moves from
	// 0 to 2 to 5.
	for (int line = 0; line < 2; ++line) {
		lineStart = broken.find('\n', lineStart) + 1;
	}
	const std::size_t lineEnd = broken.find('\n', lineStart);
	// Removes the last comma of the line and the cell after it but keeps the line break, so "cc,d"
	// becomes "cc" and later lines keep their numbers. The line needs a comma of its own, or the
	// backward search would find one in an earlier line.
	broken.erase(broken.rfind(',', lineEnd), lineEnd - broken.rfind(',', lineEnd));
	ASSERT_TRUE(platform::writeFileAtomic(table, broken));

	const GameRun run = runGame(data.path(), "--content-dir '" + content.path().string() + "'");
	EXPECT_NE(run.code, 0) << run.output;
	EXPECT_NE(run.output.find("table 'survivorDamage' line 3"), std::string::npos) << run.output;
}
