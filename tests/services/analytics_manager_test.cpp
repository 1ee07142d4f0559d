/*
 * Checks the two separate routes an analytics event can take. Events given to
 * AnalyticsManager::LogEvent stay out of the local file, while those given to sendAnalyticsEvent
 * are written to it. Each facade test starts with the sink cleared and one facade in a headless
 * world, so the file route applies until a test creates an AnalyticsRecorder, which then captures
 * both routes in separate channels. The sink and the user identifier are shared by the whole
 * process, so the fixture sets both before each test.
 */
#include "platform/services/analytics.h"
#include "platform/storage/files.h"
#include "services/analytics_events.h"
#include "services/analytics_manager.h"
#include "support/analytics_recorder.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::AnalyticsRecorder;

namespace {

class AnalyticsManagerTest : public testing_support::HeadlessWorldTest {
protected:
	AnalyticsManagerTest() {
		setAnalyticsSink(nullptr);
		// A marker set before the component exists. It lets a test tell an identifier that came
		// back empty from one that hasn't come back yet.
		AnalyticsManager::uniqueUserId = "unanswered";
		facade = &world().createObject("AnalyticsManager").addComponent<AnalyticsManager>();
	}
	// Clears the sink again so that it doesn't carry over into tests of other fixtures.
	~AnalyticsManagerTest() override { setAnalyticsSink(nullptr); }
	std::filesystem::path analyticsFile() const { return dataDir() / kAnalyticsFileName; }
	AnalyticsManager* facade = nullptr;
};

// Every event the facade is handed, with the parameters its senders give it.
const std::vector<std::pair<std::string, AnalyticsParameters>> kFacadeEvents = {
	{"GameStarted", {}},
	{"ArenaStarted", {{"ArenaNumber", "2"}}},
	{"KilledBoss", {{"Name", "Dead Beast"}, {"TimeFromStart", "95"}}},
	{"Used_Ability", {{"Type", "KillAll"}, {"Count_Remaining", "2"}}},
	{"OfflileX3", {{"Money", "1500"}}},
	{"TutorialComleted", {{"TimeInSeconds", "60"}}},
	{"UpgradeAbility", {{"Ability", "Gold"}, {"level", "3"}}},
	{"CardPresentOpenned", {{"RewardType", "Gems"}, {"ForVideoAd", "True"}}},
	{"Unlock_SNIPER", {}},
};

TEST_F(AnalyticsManagerTest, FacadeEventsAreDroppedWhileAdvertAndMoreGamesEventsReachTheFile) {
	for (const auto& [name, parameters] : kFacadeEvents) {
		AnalyticsManager::instance()->LogEvent(name, parameters);
	}
	AnalyticsManager::instance()->LogEvent(AnalyticsManager::START);
	// Goes around the facade, so this event and the next must reach the file. They also prove that
	// the file gets written, without which the absence checks below would mean nothing.
	sendAnalyticsEvent(std::string(AnalyticsEvents::Ads), {{"interstitial", "opening"}});
	sendAnalyticsEvent(std::string(AnalyticsEvents::MorgameAPI), {{"Click", "Some Game"}});

	const auto text = readTextFile(analyticsFile());
	ASSERT_TRUE(text.has_value());
	EXPECT_NE(text->find("\"name\":\"Ads\""), std::string::npos);
	EXPECT_NE(text->find("\"name\":\"MorgameAPI\""), std::string::npos);
	for (const auto& event : kFacadeEvents) {
		// The quotes are part of the search, so a name can't match as a piece of a longer one.
		EXPECT_EQ(text->find("\"" + event.first + "\""), std::string::npos) << event.first << " reached the file";
	}
	EXPECT_EQ(text->find("SessionStart"), std::string::npos);
}

TEST_F(AnalyticsManagerTest, TheRecorderSeesFacadeEventsWithTheirParametersApartFromSentOnes) {
	AnalyticsRecorder recorder;
	facade->LogEvent(AnalyticsEvents::HeroUpgrade, {{"HeroType", "SNIPER"}, {"Level", "5"}});
	facade->LogEvent(AnalyticsEvents::NotEnoughMoneyShop);
	sendAnalyticsEvent(std::string(AnalyticsEvents::Ads), {{"reward", "rewarded"}});

	EXPECT_TRUE(recorder.loggedOnce("HeroUpgrade", {{"HeroType", "SNIPER"}, {"Level", "5"}}));
	EXPECT_TRUE(recorder.loggedOnce("NotEnoughMoneyShop", {}));
	EXPECT_TRUE(recorder.loggedOnce("Ads", {{"reward", "rewarded"}}, AnalyticsRecorder::Channel::Service));
	// Looks in the facade's channel, where the event sent directly must not appear.
	EXPECT_TRUE(recorder.notLogged("Ads"));
	// Parameters count as well as the name: level 5 was logged, so asking for level 6 finds
	// nothing.
	EXPECT_FALSE(recorder.loggedOnce("HeroUpgrade", {{"HeroType", "SNIPER"}, {"Level", "6"}}));
	EXPECT_FALSE(std::filesystem::exists(analyticsFile())) << "the recorder stands in for the file";
}

TEST_F(AnalyticsManagerTest, TheFacadeIsKeptAcrossSceneLoadsAndALaterCopyDestroysItsObject) {
	world().scenes().registerScene(
		"MainScene", 1, [](World& w, Scene&) { w.createObject("AnalyticsManager").addComponent<AnalyticsManager>(); });
	world().scenes().loadScene("MainScene");
	step(2);
	EXPECT_EQ(AnalyticsManager::instance(), facade);
	EXPECT_EQ(world().findObjectsOfType<AnalyticsManager>().size(), 1u);
	// Loads the scene again, so the kept facade has to outlast a further copy as well.
	world().scenes().loadScene("MainScene");
	step(2);
	EXPECT_EQ(AnalyticsManager::instance(), facade);
}

TEST_F(AnalyticsManagerTest, TheAdvertisingIdentifierArrivesOnALaterFrame) {
	EXPECT_EQ(AnalyticsManager::uniqueUserId, "unanswered");
	step(1);
	// The headless answer is an empty text, and it has replaced the marker after one frame.
	EXPECT_EQ(AnalyticsManager::uniqueUserId, "");
}

TEST(AnalyticsValues, NumbersArePlainDecimalsAndBooleansAreCapitalised) {
	EXPECT_EQ(AnalyticsValues::text(true), "True");
	EXPECT_EQ(AnalyticsValues::text(false), "False");
	// A large whole double must show neither an exponent nor a decimal point.
	EXPECT_EQ(AnalyticsValues::text(1500000.0), "1500000");
	EXPECT_EQ(AnalyticsValues::text(0.1), "0.1");
	EXPECT_EQ(AnalyticsValues::text(std::int64_t{-12}), "-12");
	EXPECT_EQ(AnalyticsEvents::Unlock("SNIPER"), "Unlock_SNIPER");
}

} // namespace
