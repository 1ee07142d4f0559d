#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "support/log_recorder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(PrefsTest, ValuesSurviveARestartWithTheirTypes) {
	testing_support::TempDir dir;
	const auto file = dir.path() / "prefs.json";
	{
		Prefs p(file);
		p.setInt("CurrentWorld", 3);
		p.setFloat("MusicVolume", 0.25f);
		p.setString("LastOnlineTime", "638400000000000000");
		p.setString("PlayerName", "Zoë \"the\" <grumbler>");
		ASSERT_TRUE(p.save());
	}
	Prefs p(file);
	EXPECT_EQ(p.getInt("CurrentWorld"), 3);
	EXPECT_FLOAT_EQ(p.getFloat("MusicVolume"), 0.25f);
	EXPECT_EQ(p.getString("LastOnlineTime"), "638400000000000000");
	EXPECT_EQ(p.getString("PlayerName"), "Zoë \"the\" <grumbler>");
	// A key read as another type gives the default, as it never held that type.
	EXPECT_EQ(p.getInt("MusicVolume", -1), -1);
	EXPECT_EQ(p.getFloat("CurrentWorld", -1.0f), -1.0f);
}

TEST(PrefsTest, DeleteAndHasKey) {
	Prefs p;
	p.setInt("a", 1);
	p.setInt("b", 2);
	EXPECT_TRUE(p.hasKey("a"));
	p.deleteKey("a");
	EXPECT_FALSE(p.hasKey("a"));
	p.deleteAll();
	EXPECT_FALSE(p.hasKey("b"));
	EXPECT_EQ(p.getInt("b", 7), 7);
}

TEST(PrefsTest, ACorruptFileGivesEmptyPreferencesAndALogLine) {
	testing_support::TempDir dir;
	testing_support::LogRecorder log;
	for (const char* text : {"{not json", "[1,2,3]", "", "{\"a\": 5}"}) {
		SCOPED_TRACE(text);
		const auto file = dir.path() / "prefs.json";
		ASSERT_TRUE(writeFileAtomic(file, std::string_view(text)));
		Prefs p(file);
		EXPECT_FALSE(p.hasKey("a"));
		p.setInt("x", 1);
		EXPECT_TRUE(p.save());
		EXPECT_EQ(Prefs(file).getInt("x"), 1);
	}
	EXPECT_TRUE(log.contains("unreadable"));
}

TEST(FilesTest, AtomicReplaceLeavesNoTailOfTheOldFile) {
	testing_support::TempDir dir;
	const auto file = dir.path() / "PlayerData.dat";
	ASSERT_TRUE(writeFileAtomic(file, std::string_view("a much longer first version")));
	ASSERT_TRUE(writeFileAtomic(file, std::string_view("short")));
	EXPECT_EQ(readTextFile(file).value_or(""), "short");
	std::size_t entries = 0;
	for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) {
		++entries;
	}
	EXPECT_EQ(entries, 1u);
}

TEST(FilesTest, TextAssetNamesThatClimbOutOfTheContentFolderAreRefused) {
	testing_support::LogRecorder log;
	for (const char* name : {"../secret", "/etc/passwd", "a/../../b", ""}) {
		SCOPED_TRACE(name);
		EXPECT_FALSE(loadTextAsset(name).has_value());
	}
	EXPECT_FALSE(contentPath("sounds/../../x").has_value());
	EXPECT_TRUE(contentPath("sounds/shot.wav").has_value());
}

} // namespace
