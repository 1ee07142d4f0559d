#include "support/game_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

/// The built game, headless, with an input script, a data folder of its own and a screenshot at the end.
class MenuRun : public ::testing::Test {
protected:
	testing_support::GameProcess run(const std::string& script, double seconds, const std::string& options = "") {
		return session.play(script, {.seconds = seconds, .screenshot = "shot.png", .extra = options});
	}
	fs::path shot() const { return session.file("shot.png"); }

	/// A player who has played before: a save file, and every tutorial behind them.
	void returningPlayer() { session.skipTutorials(); }

	testing_support::GameSession session;
};

TEST_F(MenuRun, TappingPlayStartsAStoryRunAndTheScreenshotShowsIt) {
	returningPlayer();
	// The pause button is on the run's HUD only: its tap fails unless Play started the run.
	const auto played = run("4 tap Canvas/MainMenu/Panels/PvP/PlayButton\n"
							"5 tap Canvas/Hud/Top/PauseButton\n"
							"6 tap Canvas/Pause/Card/Resume\n",
							8);
	EXPECT_EQ(played.code, 0) << played.output;
	EXPECT_TRUE(fs::exists(shot()));
}

TEST_F(MenuRun, GivingUpARunShowsItsEndOfRunScreenAndOkReturnsToTheMenu) {
	returningPlayer();
	// Each tap fails unless the screen before it led there: the end-of-run OK only shows after the
	// give-up, and Play only again once OK (and the interstitial, closed at once) brought the menu back.
	const auto played = run("4 tap Canvas/MainMenu/Panels/PvP/PlayButton\n"
							"7 tap Canvas/Hud/Top/PauseButton\n"
							"8 tap Canvas/Pause/Card/MainMenu\n"
							"11 tap Canvas/GameOver/Card/Story/Buttons/Ok\n"
							"14 tap Canvas/MainMenu/Panels/PvP/PlayButton\n",
							12, "--ad-outcome skipped");
	EXPECT_EQ(played.code, 0) << played.output;
}

TEST_F(MenuRun, ATapOnWhatAPlayerCannotTapStopsTheRunNamingTheLine) {
	const struct {
		const char* script;
		const char* message;
	} cases[] = {
		{"# start\n4 tap Canvas/MainMenu/NoSuchButton\n", "line 2: tap Canvas/MainMenu/NoSuchButton: names no object"},
		{"4 key down Escape\n4.1 key up Escape\n5 tap Canvas/MainMenu/Panels/PvP/PlayButton\n",
		 "line 3: tap Canvas/MainMenu/Panels/PvP/PlayButton: is covered by Background"},
		{"4 tap Canvas/Pause/Card/Resume\n", "line 1: tap Canvas/Pause/Card/Resume: is hidden"},
	};
	returningPlayer();
	for (const auto& c : cases) {
		SCOPED_TRACE(c.script);
		const auto result = run(c.script, 8);
		EXPECT_EQ(result.code, 2) << result.output;
		EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
	}
}

} // namespace
