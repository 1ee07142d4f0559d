// A new player's first starts of the built game: the tutorial played to its reward, then the menu.
#include "play_fixture.h"

#include "platform/storage/prefs.h"

#include <regex>
#include <string>

namespace play_test {
namespace {

using testing_support::StopAtLine;

class FirstStart : public PlayTest {
protected:
	GameSession session{kSeed};
};

TEST_F(FirstStart, TheTutorialIsPlayedToItsRewardAndTheNextStartShowsTheMenu) {
	// Stopped while the reward screen shows, 3 s of game time after its figures are filled in (the rescue ends
	// the run and logs "PlayTime"), whatever the machine's speed: a first start of the same run finds how far
	// into the game that line comes.
	GameSession probe{kSeed};
	const auto found = probe.play(script("tutorial"), {.seconds = 60, .stopAt = StopAtLine{"PlayTime", 0.0}});
	ASSERT_TRUE(found.stoppedAtLine) << "the tutorial never reached its reward screen\n" << found.output;
	std::smatch stopped;
	const std::regex stopLine("stopped after ([0-9.]+) s of game time");
	ASSERT_TRUE(std::regex_search(found.output, stopped, stopLine)) << found.output;
	const auto first =
		session.play(script("tutorial"), {.seconds = std::stod(stopped[1]) + 3.0, .screenshot = "reward.png"});
	ASSERT_EQ(first.code, 0) << first.output;
	EXPECT_NE(session.log().find("Tutorial: true"), std::string::npos);
	if (const auto reward = shot(session, "reward.png")) {
		EXPECT_TRUE(notBlank(*reward));
		EXPECT_TRUE(shows(*reward, kEndOfRunCard));
	}
	const nlohmann::json afterTutorial = session.save();
	EXPECT_EQ(afterTutorial["gamesPlayed"], 1);
	EXPECT_GT(afterTutorial["money"].get<double>(), 0.0) << "the reward's gold";
	EXPECT_GT(afterTutorial["experience"].get<double>(), 0.0);
	EXPECT_EQ(afterTutorial["heroData"][0]["currentLevel"], 1);
	EXPECT_TRUE(platform::Prefs(session.data() / "prefs.json").hasKey("GameplayTutorialComplete"));

	// The next start: no tutorial, the greeting of the hero the tutorial's level opened, the menu.
	openMenu(session, "menu.png", true);
	const std::string log = session.log();
	EXPECT_NE(log.find("Tutorial: false", log.find("Tutorial: true")), std::string::npos);
	if (const auto menu = shot(session, "menu.png")) {
		EXPECT_TRUE(notBlank(*menu));
		EXPECT_TRUE(shows(*menu, kPlayButton));
		EXPECT_FALSE(shows(*menu, kPauseButton)) << "no run's HUD over the menu";
	}
	EXPECT_EQ(session.save()["gamesPlayed"], 1) << "a start is no game";
	// The test banner of the local advert service showed in both starts.
	int bannersLoaded = 0;
	for (const nlohmann::json& event : session.analytics()) {
		bannersLoaded += event["name"] == "Ads" && event["parameters"].value("banner", "") == "loaded";
	}
	EXPECT_EQ(bannersLoaded, 2);
}

} // namespace
} // namespace play_test
