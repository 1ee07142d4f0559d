/*
 * Plays the built game through its command line and reads back what it left on disk. Each start
 * writes its script into the session's folder and points the game at the same data folder, which
 * is how progress carries from one start to the next. Analytics and the log are read straight from
 * that folder, while the save file is printed by another run of the game. Checks are gtest
 * expectations, so a failed one marks the current test.
 */
#include "support/game_session.h"

#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

std::string quoted(const std::filesystem::path& path) {
	return "'" + path.string() + "'";
}

// A file that cannot be opened gives an empty string, so a log or analytics file that does not
// exist yet reads as having no lines.
std::string readText(const std::filesystem::path& path) {
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

} // namespace

GameProcess GameSession::play(const std::string& script, const PlayOptions& options) {
	// The counter goes up first: the starts write script1.txt, script2.txt and so on, and earlier
	// scripts stay in the folder.
	const std::filesystem::path file = m_dir.path() / ("script" + std::to_string(++m_runs) + ".txt");
	EXPECT_TRUE(platform::writeFileAtomic(file, script));
	std::string arguments = "--headless --seconds " + std::to_string(options.seconds) + " --seed " +
							std::to_string(m_seed) + " --data-dir " + quoted(data()) + " --input-script " +
							quoted(file);
	if (!options.screenshot.empty()) {
		arguments += " --screenshot " + quoted(this->file(options.screenshot));
	}
	if (!options.extra.empty()) {
		arguments += " " + options.extra;
	}
	GameProcess run = runGameProcess(arguments, {.wallSeconds = options.wallSeconds, .stopAt = options.stopAt});
	EXPECT_FALSE(run.timedOut) << "the game ran past " << options.wallSeconds << " s of wall-clock time";
	keepScreenshot(options.screenshot);
	return run;
}

void GameSession::keepScreenshot(const std::string& name) const {
	// ZG_KEEP_SCREENSHOTS=<folder> keeps every picture of a run for a look after the test (they go
	// with the session's folder otherwise).
	const char* folder = std::getenv("ZG_KEEP_SCREENSHOTS");
	if (name.empty() || folder == nullptr || *folder == '\0') {
		return;
	}
	const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
	// The picture end.png of a test named Shop is kept as Shop-end.png, so tests with different
	// names do not overwrite each other's pictures.
	const std::string prefix = test != nullptr ? std::string(test->name()) + "-" : "";
	// The error code is not looked at: a picture that cannot be kept does not fail the test.
	std::error_code ec;
	std::filesystem::create_directories(folder, ec);
	std::filesystem::copy_file(file(name), std::filesystem::path(folder) / (prefix + name),
							   std::filesystem::copy_options::overwrite_existing, ec);
}

void GameSession::continueFrom(const GameSession& other) {
	std::error_code ec;
	// The old folder has to go first, since the copy below has no overwrite option and reports an
	// error for a file that already exists.
	std::filesystem::remove_all(data(), ec);
	std::filesystem::copy(other.data(), data(), std::filesystem::copy_options::recursive, ec);
	ASSERT_FALSE(ec) << ec.message();
}

void GameSession::skipTutorials() {
	// The game has exited by the time play returns, so it cannot write over the preferences edited
	// below.
	const auto first = play("", {.seconds = 3});
	ASSERT_EQ(first.code, 0) << first.output;
	platform::Prefs prefs(data() / "prefs.json");
	for (const char* key : {"GameplayTutorialComplete", "AbilityTutorialComplete", "UpgradeTutorialComplete"}) {
		prefs.setInt(key, 1);
	}
	ASSERT_TRUE(prefs.save());
}

nlohmann::json GameSession::save() const {
	const GameProcess shown = runGameProcess("save show " + quoted(data() / "PlayerData.dat"));
	EXPECT_EQ(shown.code, 0) << shown.output;
	// The last argument turns exceptions off: bad text comes back as a discarded value, which is
	// reported and then replaced by null.
	nlohmann::json record = nlohmann::json::parse(shown.output, nullptr, false);
	EXPECT_FALSE(record.is_discarded()) << shown.output;
	return record.is_discarded() ? nlohmann::json() : record;
}

std::vector<nlohmann::json> GameSession::analytics() const {
	std::vector<nlohmann::json> events;
	std::istringstream lines(readText(data() / "analytics.jsonl"));
	for (std::string line; std::getline(lines, line);) {
		nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
		EXPECT_FALSE(event.is_discarded()) << line;
		// A line that does not parse is still added, as a discarded value, so an event's index
		// stays its line's index.
		events.push_back(std::move(event));
	}
	return events;
}

std::string GameSession::log() const {
	return readText(data() / "zombie-grumblers.log");
}

} // namespace testing_support
