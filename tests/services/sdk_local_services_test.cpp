// The hub on the game's own stand-ins: the remote record from remote_config.json in the data folder and
// the local test network's advert, closed by the player through the interface.
#include "platform/services/local_ads.h"
#include "platform/storage/files.h"
#include "platform/ui/ui_fixture.h"
#include "services/sdk_fixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The tests share a real hub, the local advert network and the recorders. The services go in
// before any hub exists, so a hub made by startHub finds them from its first frame.
class SdkLocalServicesTest : public UiTest {
protected:
	// An advert loads in 0.3 s and a video earns its reward after 3.0 s of watching. The waits in
	// the tests are chosen around these two numbers.
	SdkLocalServicesTest() : menu(world().createObject("Menu").addComponent<MenuRecorder>()) {
		platform::LocalAdSettings settings;
		settings.loadSeconds = 0.3f;
		settings.rewardSeconds = 3.0f;
		platform::installService<platform::AdNetwork>(
			world(), std::make_unique<platform::LocalAdNetwork>(world(), std::move(settings)));
		platform::installService<platform::UrlOpener>(world(), std::make_unique<RecordingUrlOpener>());
	}
	// The record a hub reads can switch logging for the whole process, so it is put back on for
	// the tests that follow.
	~SdkLocalServicesTest() override { platform::setLoggingEnabled(true); }

	// Writes the remote record under the key formed from the prefix, "local_" +
	// "apiInfor_android", then starts a hub and lets half a second pass. That covers the start,
	// the fetch and a first advert load of 0.3 s.
	SDK& startHub(const std::string& remoteRecord) {
		EXPECT_TRUE(platform::writeFileAtomic(dataDir() / "remote_config.json",
											  "{\"local_apiInfor_android\": " + remoteRecord + "}"));
		platform::GameObject& object = world().createObject("SDK");
		// The object stays inactive while the fields are set, so the hub does not wake with its
		// own defaults.
		object.setActive(false);
		SDK& hub = object.addComponent<SDK>();
		hub.settingsFile.clear();
		hub.Prefix = "local_";
		hub.AndroidApiInfor = SdkTest::adRecord();
		object.setActive(true);
		advance(0.5);
		return hub;
	}

	platform::HeadlessAudioDevice audio;
	AnalyticsRecorder analytics;
	MenuRecorder& menu;
};

TEST_F(SdkLocalServicesTest, ThePlayerEarnsAVideoByWatchingItToTheEndAndClosingIt) {
	SDK& hub = startHub(R"({"IsEnableDebug": true, "IsUseReward": true, "AppId": "local", "RewardId": "r"})");
	ASSERT_NE(hub.AdNetwork, nullptr);
	ASSERT_TRUE(hub.ApiInfor.has_value());
	EXPECT_FALSE(hub.ApiInfor->IsUseBanner) << "the remote record, not the default, is in charge";
	std::vector<bool> answers;
	hub.ShowReward([&](bool earned) { answers.push_back(earned); });
	step(2);
	ASSERT_TRUE(driver.isVisible("TestAdvert/CloseButton"));
	EXPECT_TRUE(audio.listenerPaused());
	// 3.2 s is just past the 3.0 s a reward needs. The answer then takes another second: none at
	// 0.5 s after the close, one at 1.1 s.
	advance(3.2);
	ASSERT_TRUE(driver.click("TestAdvert/CloseButton"));
	advance(0.5);
	EXPECT_TRUE(answers.empty()) << "the reward comes a second after the close";
	advance(0.6);
	EXPECT_EQ(answers, std::vector<bool>{true});
	EXPECT_FALSE(audio.listenerPaused());
	EXPECT_FALSE(menu.coverShown);
	EXPECT_TRUE(menu.toasts.empty());
}

TEST_F(SdkLocalServicesTest, ClosingTheVideoEarlyEarnsNothing) {
	SDK& hub = startHub(R"({"IsEnableDebug": true, "IsUseReward": true, "AppId": "local"})");
	std::vector<bool> answers;
	hub.ShowReward([&](bool earned) { answers.push_back(earned); });
	// Only 1.0 of the 3.0 s are watched. The later wait of 1.5 s outlasts the delay of the answer,
	// which is sent as false rather than left out.
	advance(1.0);
	ASSERT_TRUE(driver.click("TestAdvert/CloseButton"));
	advance(1.5);
	EXPECT_EQ(answers, std::vector<bool>{false});
	EXPECT_EQ(menu.toasts, std::vector<std::string>{"Video Reward Not Completed"});
}

TEST_F(SdkLocalServicesTest, TheFirstExitToTheMenuShowsTheInterstitialAfterTheCover) {
	// TimeLoading is 1, so the cover stands alone for one second and the advert takes its place by
	// 1.1 s.
	SDK& hub = startHub(R"({"IsEnableDebug": true, "IsUseInterstitial": true, "AppId": "local", "TimeLoading": 1})");
	std::vector<bool> answers;
	hub.ShowInter([&](bool shown) { answers.push_back(shown); });
	EXPECT_TRUE(menu.coverShown);
	EXPECT_EQ(driver.find("TestAdvert"), nullptr);
	advance(1.1);
	ASSERT_TRUE(driver.isVisible("TestAdvert/CloseButton"));
	EXPECT_FALSE(menu.coverShown);
	ASSERT_TRUE(driver.click("TestAdvert/CloseButton"));
	step(3);
	EXPECT_EQ(answers, std::vector<bool>{true});
	// Closing the interstitial starts the next load. Half a second is enough for its 0.3 s, which
	// adds the last two of the six events.
	advance(0.5);
	EXPECT_EQ(analytics.count(AnalyticsRecorder::Channel::Service, "Ads"), 6u)
		<< "request, loaded, opening, closed, request, loaded";
}

} // namespace
