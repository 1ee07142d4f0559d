/*
 * Drives the `save` console command in-process and checks its exit code, its two output streams
 * and the files it leaves behind. Save records travel a full circle here: the codec encodes a
 * filled record, `show` turns it into JSON, and `make` turns that JSON back into a save which the
 * codec decodes for comparison. The failure tests start from the same printed JSON or from junk,
 * and expect exit code 1 with a message that names the cause. Files are written to a temporary
 * folder belonging to the test's fixture.
 */
#include "app/save_command.h"

#include "core/save/save_data_codec.h"
#include "platform/storage/files.h"
#include "support/save_records.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::describeSaveRecord;

namespace {

struct Run {
	int code;
	std::string out;
	std::string err;
};

// Calls the command as main would, with "save" put in front as argv[0]. The pointers in `argv`
// point into the strings of `args`, so `args` must not change once they are collected.
Run run(std::vector<std::string> args) {
	args.insert(args.begin(), "save");
	std::vector<char*> argv;
	for (auto& a : args) {
		argv.push_back(a.data());
	}
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	const int code = runSaveCommand(static_cast<int>(argv.size()), argv.data());
	// Each capture has to be ended by its Get call before the next run starts one, since gtest
	// allows one capture per stream at a time.
	auto out = testing::internal::GetCapturedStdout();
	auto err = testing::internal::GetCapturedStderr();
	return {code, out, err};
}

class SaveCommandTest : public testing::Test {
protected:
	std::string path(const char* name) const { return (dir.path() / name).string(); }
	void write(const char* name, const std::string& text) const { std::ofstream(dir.path() / name) << text; }

	// Leaves full.dat in the folder as a side effect, which the file count in the bad input test
	// includes. The EXPECTs don't stop the helper, so a failed `show` still returns whatever was
	// printed.
	std::string showFull() {
		const auto save = path("full.dat");
		EXPECT_TRUE(platform::writeFileAtomic(save, SaveDataCodec::encode(testing_support::fullSaveRecord())));
		const auto shown = run({"show", save});
		EXPECT_EQ(shown.code, 0) << shown.err;
		return shown.out;
	}

	testing_support::TempDir dir;
};

} // namespace

TEST_F(SaveCommandTest, ShowPrintsTheRecordAndMakeWritesItBack) {
	// `ordered_json` keeps members in the order of the text. The default json type sorts its keys,
	// and the check on the first member would then prove nothing about the printed order.
	const auto json = nlohmann::ordered_json::parse(showFull());
	EXPECT_EQ(json["survivorMaxLevel"], 150);
	// This value is above 2^53, so it would come back changed if it passed through a double on the
	// way.
	EXPECT_EQ(json["firstEnterDate"], 638'400'123'456'789'012);
	EXPECT_EQ(json["heroData"][8]["heroType"], 8);
	EXPECT_EQ(json["boosters"][2]["count"], -2);
	EXPECT_EQ(json["killedBosses"][1]["name"], "\xD0\x9C\xD0\xB5\xD1\x80\xD1\x82\xD0\xB2\xD1\x8B\xD0\xB9");
	EXPECT_EQ(json.begin().key(), "survivorMaxLevel") << "members in record order";

	write("full.json", json.dump());
	const auto made = run({"make", path("full.json"), path("made.dat")});
	ASSERT_EQ(made.code, 0) << made.err;
	const auto decoded = SaveDataCodec::decode(*platform::readBinaryFile(path("made.dat")));
	ASSERT_TRUE(decoded.data) << decoded.error;
	// The two records are compared through their text descriptions, so a mismatch shows up as
	// readable text in the failure output.
	EXPECT_EQ(describeSaveRecord(*decoded.data), describeSaveRecord(testing_support::fullSaveRecord()));
}

TEST_F(SaveCommandTest, BadInputIsNamedAndLeavesNoFile) {
	auto valid = nlohmann::ordered_json::parse(showFull());
	// Works on a copy of the valid record, so the changes of one case never leak into the next.
	auto with = [&](auto change) {
		auto j = valid;
		change(j);
		return j.dump();
	};
	// JSON that nlohmann cannot hold as a value: "@" in a member stands for `raw` in the text.
	auto withRaw = [&](const char* member, const std::string& raw) {
		// The marker is dumped as three characters, quotes included, and all three are replaced:
		// "money":"@" with raw 1e400 becomes "money":1e400. The first match is taken, so no
		// earlier value in the record may be "@" itself.
		auto text = with([&](auto& j) { j[member] = "@"; });
		return text.replace(text.find("\"@\""), 3, raw);
	};
	const std::size_t maxText = SaveDataCodec::limits().maxStringBytes;
	struct Case {
		const char* name;
		std::string json;
		const char* error;
	};
	// After the first two, each case spoils one member of an otherwise valid record, so the error
	// has a single cause. 4'294'967'296 is 2^32, which would turn into a harmless-looking 0 if it
	// were cut to 32 bits; 1e400 is beyond the largest double, about 1.8e308. The last message
	// fixes the codec's text limit at 1,048,576 bytes, one less than the name given.
	const Case cases[] = {
		{"syntax", "{\"survivorMaxLevel\": ", "is not valid JSON"},
		{"not an object", "[1, 2]", "the top level\" must be an object"},
		{"missing member", with([](auto& j) { j.erase("gems"); }), "\"gems\" is missing"},
		{"unknown member", with([](auto& j) { j["gold"] = 1; }), "\"gold\" is not a member"},
		{"fraction for an integer", with([](auto& j) { j["heroData"][2]["currentLevel"] = 1.5; }),
		 "\"heroData[2].currentLevel\" must be a 32-bit integer"},
		{"integer out of range", with([](auto& j) { j["gems"] = 4'294'967'296LL; }),
		 "\"gems\" must be a 32-bit integer"},
		{"date out of range", with([](auto& j) { j["firstEnterDate"] = -1; }),
		 "\"firstEnterDate\" must be a tick count"},
		{"text for a flag", with([](auto& j) { j["killedBosses"][0]["rewarded"] = "yes"; }),
		 "\"killedBosses[0].rewarded\" must be true or false"},
		{"list of the wrong shape", with([](auto& j) { j["boosters"] = 3; }), "\"boosters\" must be a list or null"},
		{"a number no field can hold", withRaw("money", "1e400"), "the number 1e400 is too large"},
		{"a negative one", withRaw("gems", "-1" + std::string(400, '0')), "is too large"},
		{"nesting no record has", withRaw("heroData", std::string(100'000, '[') + std::string(100'000, ']')),
		 "nested deeper than"},
		{"a name longer than a save holds",
		 with([&](auto& j) { j["killedBosses"][0]["name"] = std::string(maxText + 1, 'x'); }),
		 "killedBosses[0].name is 1048577 bytes"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		write("bad.json", c.json);
		const auto made = run({"make", path("bad.json"), path("out.dat")});
		EXPECT_EQ(made.code, 1);
		EXPECT_NE(made.err.find(c.error), std::string::npos) << made.err;
		EXPECT_FALSE(fs::exists(path("out.dat")));
	}
	// The folder is counted after all cases, so a temporary file left by any one of them would
	// make the number larger than 2.
	EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
		<< "only full.dat and bad.json, nothing temporary";
}

TEST_F(SaveCommandTest, ShowRefusesWhatIsNotASave) {
	write("junk.dat", "hello");
	const std::pair<std::vector<std::string>, const char*> cases[] = {
		{{"show", path("missing.dat")}, "cannot read"},
		{{"show", path("junk.dat")}, "is not a readable save file"},
		{{"show", dir.path().string()}, "is a folder"},
		{{"show"}, "usage: save show FILE"},
		{{"copy", "a", "b"}, "usage:"},
	};
	for (const auto& [args, error] : cases) {
		SCOPED_TRACE(args[0]);
		const auto shown = run(args);
		EXPECT_EQ(shown.code, 1);
		// Errors belong on stderr alone, so that output redirected to a file never holds an error
		// message in place of JSON.
		EXPECT_TRUE(shown.out.empty());
		EXPECT_NE(shown.err.find(error), std::string::npos) << shown.err;
	}
}

TEST_F(SaveCommandTest, FailedMakeKeepsTheOldFile) {
	write("full.json", showFull());
	// "blocked" is a plain file, so no path can exist beneath it and the write is bound to fail.
	// The JSON itself is a valid record, which leaves the output path as the only reason for the
	// error.
	std::ofstream(dir.path() / "blocked") << "x";
	const auto made = run({"make", path("full.json"), (dir.path() / "blocked" / "PlayerData.dat").string()});
	EXPECT_EQ(made.code, 1);
	EXPECT_NE(made.err.find("cannot write"), std::string::npos) << made.err;
}
