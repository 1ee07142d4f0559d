/*
 * Starts the game on a private copy of the content in which one value is damaged, and expects it
 * to stop with a message that leads to that value. The fixture makes the copy, replace() edits a
 * file in it, and the test undoes each edit before the next, so a run meets one fault at a time.
 */
#include "platform/storage/files.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

testing_support::GameProcess runGame(const fs::path& dataDir, const fs::path& contentDir) {
	return testing_support::runGameProcess("--headless --seconds 2 --data-dir '" + dataDir.string() +
										   "' --content-dir '" + contentDir.string() + "'");
}

/// A copy of the shipped content with one file replaced.
class BrokenContent : public ::testing::Test {
protected:
	BrokenContent() { fs::copy(fs::path(ZG_SOURCE_DIR) / "content", content.path(), fs::copy_options::recursive); }
	// Swaps the first occurrence of `from`. If the text is no longer in the file the test fails,
	// so a case cannot run on undamaged content unnoticed. A failed ASSERT leaves this method but
	// not the test that called it.
	void replace(const std::string& relative, const std::string& from, const std::string& to) {
		const fs::path file = content.path() / relative;
		auto text = platform::readTextFile(file);
		ASSERT_TRUE(text);
		const auto at = text->find(from);
		ASSERT_NE(at, std::string::npos) << from;
		text->replace(at, from.size(), to);
		ASSERT_TRUE(platform::writeFileAtomic(file, *text));
	}
	testing_support::TempDir data;
	testing_support::TempDir content;
};

TEST_F(BrokenContent, ABrokenSceneOrTemplateFileStopsTheStartNamingTheFileAndThePathInside) {
	struct Case {
		const char* file;
		const char* from;
		const char* to;
		const char* message;
	};
	// The first case cuts a list of four entries to two, the second uses a name outside the
	// permitted set.
	const Case cases[] = {
		{"scenes/MainScene.json", "\"bossKillsForOpenWorld\": [0, 50, 150, 300]", "\"bossKillsForOpenWorld\": [0, 5]",
		 "scenes/MainScene.json: objects[0] GameManager/components[0] GameManager/bossKillsForOpenWorld: needs 4 "
		 "entries (one per world), has 2"},
		{"templates/heroes/SurvivorAutomatic.json", "\"heroType\": \"AUTOMATIC\"", "\"heroType\": \"ROBOT\"",
		 "templates/heroes/SurvivorAutomatic.json: template SurvivorAutomatic/components[2] SoldierSurvivor/heroType: "
		 "must be one of AUTOMATIC"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		replace(c.file, c.from, c.to);
		const testing_support::GameProcess run = runGame(data.path(), content.path());
		EXPECT_EQ(run.code, 1) << run.output;
		EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
		EXPECT_FALSE(fs::exists(data.path() / "PlayerData.dat")) << "nothing started";
		// Undoes the edit by swapping the arguments, which relies on `to` not occurring earlier in
		// the file.
		replace(c.file, c.to, c.from);
	}
}

} // namespace
