// A story run of the built game played as a player plays it: from the menu until the squad falls, the
// end-of-run screen, the menu again, and the gold of the run spent on a hero. Each start is seeded, so
// replays of the same script are the same run; the moments a screenshot is wanted are found in the log.
#include "play_fixture.h"

#include <regex>

namespace play_test {
namespace {

using testing_support::StopAtLine;

/// A player after the tutorial, at the menu (its gold in a picture) with the new hero greeted.
class StoryRun : public PlayTest {
protected:
	void SetUp() override {
		playTutorial(session);
		openMenu(session, "menu_before.png");
		before = session.save();
	}

	/// The story script replayed to `gameSeconds` of game time after the first line holding `fragment`:
	/// a first replay stops at the line (the game logs how far it got), a second one that much later.
	/// Both are the same run, so the picture is taken at that moment of it whatever the machine's speed.
	std::optional<Picture> replayAfter(const std::string& fragment, double gameSeconds, const std::string& screenshot) {
		GameSession probe{kSeed};
		probe.continueFrom(session);
		const auto first = probe.play(script("story"), {.seconds = 300, .stopAt = StopAtLine{fragment, 0.0}});
		EXPECT_TRUE(first.stoppedAtLine) << "no \"" << fragment << "\" line\n" << first.output;
		const std::smatch stopped = lastMatch(first.output, std::regex("stopped after ([0-9.]+) s of game time"));
		if (stopped.empty()) {
			ADD_FAILURE() << "the stop was not logged\n" << first.output;
			return std::nullopt;
		}
		GameSession replay{kSeed};
		replay.continueFrom(session);
		const auto run =
			replay.play(script("story"), {.seconds = std::stod(stopped[1]) + gameSeconds, .screenshot = screenshot});
		EXPECT_EQ(run.code, 0) << run.output;
		return shot(replay, screenshot);
	}

	static std::smatch lastMatch(const std::string& text, const std::regex& pattern) {
		std::smatch found;
		for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
			found = *it;
		}
		return found;
	}

	static double killed(const nlohmann::json& save) {
		double kills = 0.0;
		for (const nlohmann::json& kind : save["zombieData"]) {
			kills += kind["totalTimesKilled"].get<double>();
		}
		return kills;
	}

	GameSession session{kSeed};
	nlohmann::json before;
};

TEST_F(StoryRun, EndsWhenTheSquadFallsAndOkBringsBackTheMenuWithTheRunsGoldForAHero) {
	// Every tap fails the run unless its screen shows: OK only once the squad has fallen.
	const auto run = session.play(script("story"),
								  {.seconds = 156, .screenshot = "menu_after.png", .extra = "--ad-outcome skipped"});
	ASSERT_EQ(run.code, 0) << run.output;
	const std::string log = session.log();
	EXPECT_NE(log.find("Used booster KillAll"), std::string::npos);
	EXPECT_NE(log.find("Boss spawned"), std::string::npos) << "a boss came during the run";

	const nlohmann::json after = session.save();
	EXPECT_EQ(after["gamesPlayed"], before["gamesPlayed"].get<int>() + 1);
	EXPECT_GT(after["money"].get<double>(), before["money"].get<double>()) << "the run's gold was kept";
	EXPECT_GT(after["experience"].get<double>(), before["experience"].get<double>());
	EXPECT_GT(killed(after), killed(before));
	EXPECT_GT(after["bestScore"].get<double>(), before["bestScore"].get<double>());
	EXPECT_EQ(after["heroData"][0]["diedCount"], before["heroData"][0]["diedCount"].get<int>() + 1)
		<< "the first hero fell with the squad";

	// The end-of-run OK showed the interstitial (closed at once) on its way back to the menu.
	bool advertShown = false;
	for (const nlohmann::json& event : session.analytics()) {
		advertShown = advertShown || event["parameters"].value("interstitial", "") == "closed";
	}
	EXPECT_TRUE(advertShown);
	const auto menuBefore = shot(session, "menu_before.png");
	const auto menuAfter = shot(session, "menu_after.png");
	ASSERT_TRUE(menuBefore && menuAfter);
	EXPECT_TRUE(notBlank(*menuAfter));
	EXPECT_TRUE(shows(*menuAfter, kPlayButton));
	EXPECT_NE(menuAfter->distinctColours(kGoldFigure.region()), 0u);
	EXPECT_FALSE(menuAfter->samePixels(*menuBefore, kGoldFigure.region())) << "the top bar's gold figure changed";

	// The next start: the heroes tab, and the first hero's upgrade paid with that gold.
	const auto upgrade = session.play(script("upgrade"), {.seconds = 9, .screenshot = "heroes.png"});
	ASSERT_EQ(upgrade.code, 0) << upgrade.output;
	const nlohmann::json upgraded = session.save();
	EXPECT_EQ(upgraded["heroData"][0]["currentLevel"], 2);
	EXPECT_LT(upgraded["money"].get<double>(), after["money"].get<double>());
	if (const auto heroes = shot(session, "heroes.png")) {
		EXPECT_TRUE(notBlank(*heroes));
		EXPECT_FALSE(shows(*heroes, kPlayButton)) << "the heroes tab took the menu's place";
	}
}

TEST_F(StoryRun, TheEndOfRunScreenShowsTheRunsFigures) {
	// The figures are filled in (and "PlayTime" logged) when the squad falls; they count up from there.
	const auto screen = replayAfter("PlayTime", 3.0, "end_of_run.png");
	ASSERT_TRUE(screen);
	EXPECT_TRUE(notBlank(*screen));
	EXPECT_TRUE(shows(*screen, kEndOfRunCard));
	for (const ScreenPart& figure : {kRunCoins, kRunExperience}) {
		EXPECT_GT(screen->distinctColours(figure.region()), 10u) << figure.name << " holds a figure";
	}
}

TEST_F(StoryRun, TheHudCheersAKillStreakAndShowsTheBossBarWhenTheBossComes) {
	// The cheer stands at full size from 0.15 s to 1.4 s after its line; the bar from the boss's first
	// frame until it (or the squad) falls.
	const auto streak = replayAfter("Kill streak", 0.5, "streak.png");
	const auto boss = replayAfter("Boss spawned", 0.5, "boss.png");
	ASSERT_TRUE(streak && boss);
	for (const Picture* picture : {&*streak, &*boss}) {
		EXPECT_TRUE(notBlank(*picture));
		EXPECT_TRUE(shows(*picture, kScoreBox));
		EXPECT_TRUE(shows(*picture, kPauseButton));
	}
	EXPECT_TRUE(showsIn(*streak, kStreakText, kStreakColour));
	EXPECT_FALSE(shows(*streak, kBossHealth));
	EXPECT_TRUE(shows(*boss, kBossHealth));
	EXPECT_FALSE(boss->samePixels(*streak, kRunPoints.region())) << "the run's points went up";
}

} // namespace
} // namespace play_test
