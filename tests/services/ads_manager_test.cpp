// The older advert component: its start-up lines, its single instance and the listeners nothing registers.
#include "core/sound/sound_manager.h"
#include "platform/headless/headless_audio_device.h"
#include "services/ads_manager.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class AdsManagerTest : public testing_support::HeadlessWorldTest {
protected:
	AdsManager& make() { return world().createObject("AdsManager").addComponent<AdsManager>(); }
	HeadlessAudioDevice audio;
};

TEST_F(AdsManagerTest, LogsItsStartAndLoadsRewardedAdsTwoSecondsLater) {
	make();
	EXPECT_TRUE(log().contains("Call ads initialize"));
	// 1.9 s and then 2.1 s bracket the two-second delay.
	advance(1.9);
	EXPECT_FALSE(log().contains("Loading rewarded ads"));
	advance(0.2);
	EXPECT_EQ(log().count("Loading rewarded ads"), 1u);
}

TEST_F(AdsManagerTest, OneInstanceIsKeptAcrossScenesAndALaterCopyDestroysItsObject) {
	AdsManager& first = make();
	// The scene builds its own AdsManager, so loading it makes a second copy while the first is
	// still alive.
	world().scenes().registerScene("MainScene", 1,
								   [](World& w, Scene&) { w.createObject("AdsManager").addComponent<AdsManager>(); });
	world().scenes().loadScene("MainScene");
	// Gives the scene load and the destruction of the extra object frames to take effect.
	step(2);
	EXPECT_EQ(AdsManager::instance(), &first);
	EXPECT_EQ(world().findObjectsOfType<AdsManager>().size(), 1u);
}

TEST_F(AdsManagerTest, HoldsNoAdvertOfItsOwn) {
	AdsManager& ads = make();
	// Reports a video as available although no advert has been loaded, so true is no proof that
	// one can be shown.
	EXPECT_TRUE(ads.IsRewardedVideoAvailable(AdsManager::AdName::RewardSpin));
	EXPECT_FALSE(ads.ShowBanner());
	ads.DecreaseInterstitialCounter();
	ads.DecreaseInterstitialCounter();
	// Two decreases end at -1, so the counter starts at 1 and isn't stopped at zero.
	EXPECT_EQ(ads.interstitialCounter(), -1);
	EXPECT_EQ(static_cast<int>(AdsManager::AdName::RewardX3Offline), 80012);
}

TEST_F(AdsManagerTest, TheShowListenersMuteAndUnmuteAllSounds) {
	AdsManager& ads = make();
	// Never handed to the advert component. The listeners find it themselves, so it must exist
	// before they are called.
	SoundManager& sounds = world().createObject("SoundManager").addComponent<SoundManager>();
	ads.rewardAdOnShowStart("slot");
	EXPECT_TRUE(sounds.soundIsMuted);
	EXPECT_TRUE(sounds.musicSource.mute());
	ads.rewardAdOnShowFinish("slot", true);
	EXPECT_FALSE(sounds.musicSource.mute());
	EXPECT_TRUE(log().contains("ADS: "));
}

} // namespace
