/*
 * Runs the game executable headless as a child process and checks its exit code, its error text
 * and the files it writes; one test calls the option parser directly. Each process test has its
 * own temporary folder, which holds the data folder or script it needs and the captured stderr.
 * The --seconds limit is what ends a successful run. Exit code 2 is expected for a bad input
 * script, 1 for a folder or frame that cannot be written.
 */
#include "app/command_line.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The result of one run; an exit code is never negative, so -1 marks a run that did not exit
// normally.
struct GameRun {
	int exitCode = -1;
	std::string stderrText;
};

// Takes stderr through a file in `folder`, since std::system gives back a status and no text. The
// folder must exist, and its path must hold no spaces because it enters the command unquoted. A
// second run in the same folder overwrites the file, so the text is read before returning.
GameRun runGame(const std::string& args, const fs::path& folder) {
	const fs::path err = folder / "stderr.txt";
	const std::string command = std::string(ZG_GAME_EXE) + " " + args + " >/dev/null 2>" + err.string();
	const int status = std::system(command.c_str());
	GameRun run;
	run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	std::ifstream in(err);
	run.stderrText.assign(std::istreambuf_iterator<char>(in), {});
	return run;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// game process opens it.
void write(const fs::path& path, const std::string& text) {
	std::ofstream(path) << text;
}

TEST(GameRunOptionsTest, ReadScreenshotAndInputScriptAndRefuseThemEmpty) {
	const auto r = app::parseCommandLine({"--screenshot", "out.png", "--input-script", "moves.txt"});
	ASSERT_TRUE(r.options);
	EXPECT_EQ(r.options->screenshot, "out.png");
	EXPECT_EQ(r.options->inputScript, "moves.txt");
	// Each option is tried first with no value following it, then with an empty one.
	for (const char* option : {"--screenshot", "--input-script"}) {
		SCOPED_TRACE(option);
		EXPECT_FALSE(app::parseCommandLine({option}).options);
		const auto empty = app::parseCommandLine({option, ""});
		EXPECT_FALSE(empty.options);
		EXPECT_NE(empty.error.find(option), std::string::npos);
	}
}

TEST(GameRunTest, AHeadlessRunWithAnInputScriptWritesItsLastFrameAsAPng) {
	testing_support::TempDir dir;
	const fs::path shot = dir.path() / "last.png";
	const fs::path script = dir.path() / "moves.txt";
	// The event times rise and stay below the one second of the run, so the last frame comes after
	// the final event.
	write(script, "# walk right for a moment\n0.2 key down D\n0.6 key up D\n0.7 pointer down 270 480\n"
				  "0.8 pointer up 270 480\n");
	const GameRun run = runGame("--headless --seconds 1 --data-dir " + (dir.path() / "data").string() +
									" --input-script " + script.string() + " --screenshot " + shot.string(),
								dir.path());
	ASSERT_EQ(run.exitCode, 0) << run.stderrText;
	std::ifstream png(shot, std::ios::binary);
	std::array<char, 8> header{};
	png.read(header.data(), header.size());
	// If the file is missing the header stays all zeros and this comparison fails.
	EXPECT_EQ(std::string(header.data(), 8), std::string("\x89PNG\r\n\x1a\n", 8));
	EXPECT_GT(fs::file_size(shot), 1000u) << "a 540 x 960 frame";
}

TEST(GameRunTest, ABadInputScriptOrScreenshotPathFailsWithAClearMessage) {
	testing_support::TempDir dir;
	const fs::path script = dir.path() / "moves.txt";
	write(script, "0.5 key down W\n0.7 key sideways W\n");
	const std::string data = " --data-dir " + (dir.path() / "data").string();
	const GameRun bad = runGame("--headless --seconds 1 --input-script " + script.string() + data, dir.path());
	EXPECT_EQ(bad.exitCode, 2);
	EXPECT_NE(bad.stderrText.find("moves.txt line 2"), std::string::npos) << bad.stderrText;
	EXPECT_NE(bad.stderrText.find("\"sideways\""), std::string::npos) << bad.stderrText;

	const GameRun missing =
		runGame("--headless --seconds 1 --input-script " + (dir.path() / "none.txt").string() + data, dir.path());
	EXPECT_EQ(missing.exitCode, 2);
	EXPECT_NE(missing.stderrText.find("none.txt"), std::string::npos) << missing.stderrText;

	// The script path names the temporary folder itself: it exists, so it must get a message other
	// than that of a missing file.
	const GameRun folder = runGame("--headless --seconds 1 --input-script " + dir.path().string() + data, dir.path());
	EXPECT_EQ(folder.exitCode, 2);
	EXPECT_NE(folder.stderrText.find("is a folder"), std::string::npos) << folder.stderrText;

	// A frame that cannot be written (its folder would sit inside a file) is not reported as success.
	const GameRun unwritable =
		runGame("--headless --seconds 0.5 --screenshot " + (script / "x.png").string() + data, dir.path());
	// The command line is well formed here, so the code is 1 and not the 2 of the bad scripts
	// above.
	EXPECT_EQ(unwritable.exitCode, 1);
	EXPECT_NE(unwritable.stderrText.find("screenshot"), std::string::npos) << unwritable.stderrText;
}

TEST(GameRunTest, TheGameStandsStillWhileTheWindowIsUnfocused) {
	testing_support::TempDir dir;
	const fs::path script = dir.path() / "away.txt";
	// The focus returns at 3.2 s although the run is limited to 1 s of game time, so the script's
	// clock has to go on while the game stands still.
	write(script, "0.2 focus lost\n3.2 focus gained\n");
	const fs::path data = dir.path() / "data";
	const GameRun run = runGame(
		"--headless --seconds 1 --data-dir " + data.string() + " --input-script " + script.string(), dir.path());
	ASSERT_EQ(run.exitCode, 0) << run.stderrText;
	std::ifstream logFile(data / "zombie-grumblers.log");
	const std::string log((std::istreambuf_iterator<char>(logFile)), {});
	// The frame count is parsed as the number after the first comma that follows this phrase, so
	// the test depends on the wording of the log line.
	const auto at = log.find("stopped after ");
	ASSERT_NE(at, std::string::npos) << log;
	// One second of game time took the 60 frames it needs plus the three seconds away.
	const auto frames = std::stoi(log.substr(log.find(", ", at) + 2));
	// At 60 frames a second the three seconds away add about 180 frames; asking for 170 leaves
	// some slack. A game that ran on while unfocused would stop near 60, well below the 230
	// required.
	EXPECT_GE(frames, 60 + 170) << log.substr(at, 80);
}

TEST(GameRunTest, ADataFolderThatCannotBeCreatedOrWrittenStopsTheStart) {
	testing_support::TempDir dir;
	write(dir.path() / "file", "x");
	// The first folder would lie beneath a regular file, so it cannot be made. On Linux /proc
	// already exists but takes no new files even from root, for whom a read-only folder would be
	// no obstacle.
	const std::pair<fs::path, const char*> cases[] = {{dir.path() / "file" / "data", "cannot be created"},
													  {"/proc", "cannot be written"}};
	for (const auto& [folder, error] : cases) {
		SCOPED_TRACE(folder.string());
		const GameRun run = runGame("--headless --seconds 1 --data-dir " + folder.string(), dir.path());
		EXPECT_EQ(run.exitCode, 1);
		EXPECT_NE(run.stderrText.find("data folder"), std::string::npos) << run.stderrText;
		EXPECT_NE(run.stderrText.find(error), std::string::npos) << run.stderrText;
	}
}

TEST(GameRunTest, TemporaryFilesOfAKilledSaveAreRemovedAtTheNextStart) {
	testing_support::TempDir dir;
	const fs::path data = dir.path() / "data";
	fs::create_directories(data);
	// Both leftovers carry the final file name followed by .tmp- and a number, and are put in
	// place before the game starts.
	write(data / "PlayerData.dat.tmp-4242", "half a save");
	write(data / "prefs.json.tmp-17", "{");
	const GameRun run = runGame("--headless --seconds 3 --data-dir " + data.string(), dir.path());
	ASSERT_EQ(run.exitCode, 0) << run.stderrText;
	EXPECT_FALSE(fs::exists(data / "PlayerData.dat.tmp-4242"));
	EXPECT_FALSE(fs::exists(data / "prefs.json.tmp-17"));
	// The finished save has to be there too, so a clean-up that also removed real files would not
	// pass.
	EXPECT_TRUE(fs::exists(data / "PlayerData.dat"));
}

} // namespace
