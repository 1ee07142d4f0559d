/*
 * Checks that typed preferences written to a JSON file come back unchanged, and that bad content
 * is dropped and logged instead of being misread. Tests that touch the disk work in a temporary
 * directory of their own. Opening a Prefs on a path is enough to read it, and save() writes the
 * values back, so a second Prefs opened on the same path shows what reached the file.
 */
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
	// Each text replaces what the previous round saved to the same path. The last one is
	// well-formed JSON, yet a bare 5 is not a valid entry, so the key stays absent.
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
	// Checked once after all rounds, so it proves at least one such line, not one per text.
	EXPECT_TRUE(log.contains("unreadable"));
}

TEST(PrefsTest, ValuesTheirTypeCannotHoldAreReadAsAbsentAndWhatIsWrittenBackIsWhatWasRead) {
	testing_support::TempDir dir;
	testing_support::LogRecorder log;
	const auto file = dir.path() / "prefs.json";
	ASSERT_TRUE(writeFileAtomic(file, std::string_view(R"({
		"CurrentWorld": {"t": "i", "v": 3},
		"Wrapped": {"t": "i", "v": 4294967299},
		"Negative": {"t": "i", "v": -2147483649},
		"Huge": {"t": "i", "v": 18446744073709551615},
		"Fraction": {"t": "i", "v": 2.5},
		"MusicVolume": {"t": "f", "v": 0.1},
		"Infinite": {"t": "f", "v": 1e300},
		"Whole": {"t": "f", "v": 2},
		"Name": {"t": "s", "v": "Zoe"},
		"Mistyped": {"t": "s", "v": 5}
	})")));
	Prefs p(file);
	EXPECT_EQ(p.getInt("CurrentWorld"), 3);
	EXPECT_FLOAT_EQ(p.getFloat("MusicVolume"), 0.1f);
	EXPECT_EQ(p.getFloat("Whole"), 2.0f);
	EXPECT_EQ(p.getString("Name"), "Zoe");
	// 4294967299 is 2^32 + 3, so cutting it to 32 bits would give a believable 3. -2147483649 is
	// one below the 32-bit minimum, and 1e300 is far above the largest float, about 3.4e38.
	for (const char* key : {"Wrapped", "Negative", "Huge", "Fraction", "Infinite", "Mistyped"}) {
		SCOPED_TRACE(key);
		EXPECT_FALSE(p.hasKey(key));
		EXPECT_TRUE(log.contains(std::string("\"") + key + "\" is not a value its type can hold"));
	}

	// Written and read again, every value is the one read.
	p.setInt("Tutorial", 1);
	ASSERT_TRUE(p.save());
	Prefs again(file);
	EXPECT_TRUE(again == p);
	EXPECT_EQ(again.toText(), p.toText());
}

} // namespace
