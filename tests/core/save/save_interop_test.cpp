// The save file against an independent implementation of the format: the peer in tools/save-peer,
// built here with Mono's compiler and run on Mono's BinaryFormatter.
#include "core/save/save_data_codec.h"
#include "core/save/save_manager.h"
#include "core/save/save_stream.h"
#include "platform/storage/files.h"

#include "support/log_recorder.h"
#include "support/save_records.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;
using testing_support::describeSaveRecord;
using testing_support::fullSaveRecord;

namespace {

// The code is the exit status of the command, or -1 if it could not be started or did not exit
// normally.
struct Output {
	int code;
	std::string out;
	std::string err;
};

// The quotes stop the shell from splitting a path at a space.
std::string quoted(const fs::path& p) {
	return "'" + p.string() + "'";
}

// popen hands back only the standard output, so the error output goes through errFile, which is
// read once the command has ended. Each run that reuses the file replaces what was in it.
Output shell(const std::string& command, const fs::path& errFile) {
	Output result{-1, {}, {}};
	FILE* pipe = popen((command + " 2>" + quoted(errFile)).c_str(), "r");
	if (pipe == nullptr) {
		return result;
	}
	char buffer[4096];
	// fread gives 0 at the end of the output, which ends the loop; a short last block is appended
	// with its real length.
	while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe)) {
		result.out.append(buffer, n);
	}
	// pclose waits for the command to finish, so the error file is complete when it is opened
	// below.
	const int status = pclose(pipe);
	result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	std::ifstream err(errFile);
	std::ostringstream text;
	text << err.rdbuf();
	result.err = text.str();
	return result;
}

SaveData fresh() {
	SaveData d;
	d.Init();
	return d;
}

class SaveInterop : public testing::Test {
protected:
	// Both builds of the peer are compiled once for the whole suite.
	static void SetUpTestSuite() {
		s_dir = std::make_unique<testing_support::TempDir>();
		const auto err = s_dir->path() / "build.err";
		// A failure here is only noted in s_buildError. SetUp then fails every test with that
		// text, so a missing tool shows up as a reason and not as a series of odd errors.
		if (shell("command -v mcs && command -v mono", err).code != 0) {
			s_buildError = "mcs or mono not found: tools/install-deps installs mono-mcs and mono-runtime";
			return;
		}
		const fs::path source = fs::path(ZG_SOURCE_DIR) / "tools" / "save-peer" / "SavePeer.cs";
		// The assembly is named after the game library so that each side resolves the other's classes.
		for (const auto& [folder, define] : {std::pair{"current", ""}, std::pair{"old", " -define:OLD_BUILD"}}) {
			// Both builds produce a file of the same name, so each gets its own folder. The second
			// is compiled with OLD_BUILD defined and plays the older game.
			fs::create_directories(s_dir->path() / folder);
			const auto built = shell("mcs -nologo -out:" + quoted(s_dir->path() / folder / "GameLib.exe") + define +
										 " " + quoted(source),
									 err);
			if (built.code != 0) {
				s_buildError = "the save peer does not compile:\n" + built.out + built.err;
				return;
			}
		}
	}

	static void TearDownTestSuite() { s_dir.reset(); }

	void SetUp() override { ASSERT_TRUE(s_buildError.empty()) << s_buildError; }

	fs::path path(const std::string& name) const { return s_dir->path() / name; }

	// The peer's text form of a save file it reads.
	std::string peerDump(const fs::path& file) const {
		// A failed run marks the test as failed but still returns the output, so the comparison
		// that follows shows what the peer did print.
		const auto run =
			shell("mono " + quoted(path("current/GameLib.exe")) + " dump " + quoted(file), path("peer.err"));
		EXPECT_EQ(run.code, 0) << run.err;
		return run.out;
	}

	// A save file the peer (current or old build) writes for the record.
	fs::path peerMake(const SaveData& record, const std::string& build, const std::string& name) const {
		// The stream is a temporary and closes at the end of this statement, so the text file is
		// complete before the peer opens it.
		std::ofstream(path(name + ".txt")) << describeSaveRecord(record);
		const auto run = shell("mono " + quoted(path(build + "/GameLib.exe")) + " make " + quoted(path(name + ".txt")) +
								   " " + quoted(path(name + ".dat")),
							   path("peer.err"));
		EXPECT_EQ(run.code, 0) << run.err;
		return path(name + ".dat");
	}

	// Static because the test framework makes a new fixture object for each test, while the folder
	// and the build result serve the whole suite. The log is an ordinary member and starts anew
	// each time.
	static inline std::unique_ptr<testing_support::TempDir> s_dir;
	static inline std::string s_buildError;
	testing_support::LogRecorder log;
};

} // namespace

TEST_F(SaveInterop, EachSideReadsWhatTheOtherWrites) {
	const std::pair<const char*, SaveData> cases[] = {{"fresh", fresh()}, {"full", fullSaveRecord()}};
	for (const auto& [name, record] : cases) {
		SCOPED_TRACE(name);
		// The case name is part of each file name, so the two rounds do not overwrite each other's
		// files.
		const auto ours = path(std::string(name) + "-ours.dat");
		ASSERT_TRUE(SaveManager::Save(record, ours));
		EXPECT_EQ(peerDump(ours), describeSaveRecord(record)) << "the peer reading our file";

		const auto theirs = peerMake(record, "current", std::string(name) + "-peer");
		SaveData loaded;
		ASSERT_TRUE(SaveManager::Load(theirs, loaded)) << "we read the peer's file";
		EXPECT_EQ(describeSaveRecord(loaded), describeSaveRecord(record));
		const auto bytes = platform::readBinaryFile(theirs);
		ASSERT_TRUE(bytes);
		// The same bytes go through a second reader as well, which has to agree with
		// SaveManager::Load on a file our own encoder did not write.
		const auto onePass = save_stream::readRecord(*bytes, SaveDataCodec::limits());
		ASSERT_TRUE(onePass) << "the one-pass reader follows the peer's layout too";
		EXPECT_EQ(describeSaveRecord(*onePass), describeSaveRecord(record));
	}
}

TEST_F(SaveInterop, OlderBuildsFileLoadsAndIsMigrated) {
	const auto record = fullSaveRecord();
	const auto older = peerMake(record, "old", "older");
	SaveData loaded;
	ASSERT_TRUE(SaveManager::Load(older, loaded));
	auto expected = record;
	// The old build does not write these two lists. They must load as missing, so they are taken
	// out of the expected record before the comparison.
	expected.killedBosses.reset();
	expected.passiveAbilities.reset();
	EXPECT_EQ(describeSaveRecord(loaded), describeSaveRecord(expected));

	EXPECT_TRUE(loaded.CheckNewData());
	ASSERT_EQ(loaded.passiveAbilities->size(), 4u);
	for (const auto& p : *loaded.passiveAbilities) {
		// The levels of the original record are not in the old file, so the migration can only
		// start the abilities at 0.
		EXPECT_EQ(p.abilityLevel, 0);
	}
	EXPECT_TRUE(loaded.killedBosses->empty());
}
