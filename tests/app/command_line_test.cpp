/*
 * Tests the option parser in process, then the built game executable through the shell. The parser
 * tests compare parsed values and check that a refusal names the option at fault. The process
 * tests discard the game's output and judge a run by its exit code and by the files it leaves in a
 * temporary data folder.
 */
#include "app/command_line.h"
#include "platform/storage/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(CommandLineTest, ReadsEveryOption) {
	const auto r = app::parseCommandLine({"--headless", "--seconds", "2.5", "--realtime", "--data-dir", "/tmp/d",
										  "--content-dir", "c", "--seed", "42", "--ad-outcome", "no-fill"});
	ASSERT_TRUE(r.options);
	EXPECT_TRUE(r.options->headless);
	EXPECT_TRUE(r.options->realtime);
	EXPECT_DOUBLE_EQ(*r.options->seconds, 2.5);
	EXPECT_EQ(r.options->dataDir, "/tmp/d");
	EXPECT_EQ(r.options->contentDir, "c");
	EXPECT_EQ(*r.options->seed, 42u);
	EXPECT_EQ(r.options->adOutcome, platform::LocalAdOutcome::NoFill);
}

// One command line that must be refused, and the text its error must contain.
struct BadCase {
	std::vector<std::string> args;
	const char* mentions;
};

class CommandLineErrors : public testing::TestWithParam<BadCase> {};

TEST_P(CommandLineErrors, NameWhatIsWrong) {
	const auto r = app::parseCommandLine(GetParam().args);
	EXPECT_FALSE(r.options);
	EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
}

// The cases cover an unknown option, missing and empty values, and values of the wrong form; "5x"
// begins with a valid number, so the parser has to check the whole text.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineErrors,
						 testing::Values(BadCase{{"--bogus"}, "--bogus"}, BadCase{{"--seconds"}, "--seconds"},
										 BadCase{{"--seconds", "abc"}, "--seconds"},
										 BadCase{{"--seconds", "-3"}, "--seconds"},
										 BadCase{{"--seconds", "5x"}, "--seconds"}, BadCase{{"--seed", "-1"}, "--seed"},
										 BadCase{{"--seed", "1.5"}, "--seed"}, BadCase{{"--data-dir"}, "--data-dir"},
										 BadCase{{"--content-dir", ""}, "--content-dir"},
										 BadCase{{"--ad-outcome", "maybe"}, "--ad-outcome"}));

// std::system returns a wait status, from which the exit code has to be unpacked; -1 marks a shell
// that did not exit normally and equals no code expected here.
int runGame(const std::string& args) {
	const std::string command = std::string(ZG_GAME_EXE) + " " + args + " >/dev/null 2>&1";
	const int status = std::system(command.c_str());
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameExecutableTest, ExitsTwoOnABadCommandLineAndZeroAfterAHeadlessRun) {
	EXPECT_EQ(runGame("--no-such-flag"), 2);
	EXPECT_EQ(runGame("--seconds nope"), 2);
	// A folder of its own: test runs of two checkouts may overlap.
	const testing_support::TempDir temp;
	// The data folder does not exist yet, so the log file found below also shows that the game
	// created it.
	const std::string dir = (temp.path() / "data").string();
	EXPECT_EQ(runGame("--headless --seconds 1 --data-dir " + dir), 0);
	EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "zombie-grumblers.log"));
}

} // namespace

namespace {

TEST(GameExecutableTest, TheSaveCommandReportsBadInputWithExitOne) {
	EXPECT_EQ(runGame("save show /no/such/PlayerData.dat"), 1);
	EXPECT_EQ(runGame("save make"), 1);
}

} // namespace

namespace {

TEST(GameExecutableTest, SigtermQuitsCleanlyThroughTheQuitHooks) {
	const testing_support::TempDir temp;
	const std::string dir = (temp.path() / "data").string();
	// Without --seconds the run only ends on the signal. It is sent once the start-up has written the
	// preferences (at most a minute on a loaded machine), so the test never races the boot.
	const std::string prefs = (std::filesystem::path(dir) / "prefs.json").string();
	// The game runs in the background so that the shell can keep its pid, poll for the preferences
	// up to 600 times at 0.1 s, and send the signal. The final wait makes the game's exit code the
	// shell's own. The script sits in single quotes with bare paths inside, so the folder name
	// must hold no quotes or spaces.
	const std::string command = "sh -c '" + std::string(ZG_GAME_EXE) + " --headless --realtime --data-dir " + dir +
								" >/dev/null 2>&1 & pid=$!; i=0; while [ ! -f " + prefs +
								" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done; sleep 0.5; kill -TERM $pid; "
								"wait $pid'";
	const int status = std::system(command.c_str());
	ASSERT_TRUE(WIFEXITED(status));
	// A game killed outright by SIGTERM would show up as 128 + 15 = 143, so 0 means that it ended
	// through its own exit.
	EXPECT_EQ(WEXITSTATUS(status), 0);
	const auto log = platform::readTextFile(std::filesystem::path(dir) / "zombie-grumblers.log");
	ASSERT_TRUE(log.has_value());
	EXPECT_NE(log->find("stopped after"), std::string::npos);
	EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "prefs.json"));
}

} // namespace
