#pragma once

#include "platform/scene/object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

/// The older advert component, kept for the calls other code still makes on it. It holds no advert of its
/// own: every advert goes through SDK. One instance, kept across scene loads; a later copy destroys its object.
class AdsManager : public platform::Component {
public:
	/// Advert placements (the result popups name theirs); 80011 is not used.
	enum class AdName : std::int32_t {
		Interstitial = 80001,
		RewardMoreSurvival = 80002,
		RewardKillAll = 80003,
		RewardMulriplierTime = 80004,
		RewardUpgradeHero = 80005,
		RewardOpenCard = 80006,
		RewardPresentBox = 80007,
		RewardX2CoinsPresent = 80008,
		RewardSpin = 80009,
		RewardX2GameOver = 80010,
		RewardX3Offline = 80012,
		RewardIncRatingArena = 80013,
		RewardIncRatingPVP = 80014,
	};

	/// The instance, set when its object wakes; nullptr before.
	static AdsManager* instance() { return s_instance.get(); }

	/// Sets the interstitial counter to -1 when it is 0 (nothing reads the counter).
	void DecreaseInterstitialCounter();
	/// No effect: rewarded videos run through SDK.ShowReward.
	void ShowRewarded(std::function<void()> onRewarded, AdName placement);
	/// Always true.
	bool IsRewardedVideoAvailable(AdName placement) const { return true; }
	/// Whether this layer holds a loaded banner: it never loads one, so false.
	bool ShowBanner() const { return false; }
	void TestSuite() {}
	void HideBanner() {}
	void SetBannerListener() {}
	/// Logs "Loading rewarded ads".
	void LoadRewaredAds();
	int interstitialCounter() const { return m_interstitialCounter; }

	// Listeners for a publisher ad kit; nothing registers them. They log lines prefixed "ADS: ".
	void rewardAdOnLoadSuccess(std::string_view slotId);
	void rewardAdOnLoadError(std::string_view slotId, std::string_view message);
	/// Mutes all sounds.
	void rewardAdOnShowStart(std::string_view slotId);
	/// Unmutes all sounds; with the reward earned, runs the stored callback.
	void rewardAdOnShowFinish(std::string_view slotId, bool rewarded);
	/// Unmutes all sounds.
	void rewardAdOnShowError(std::string_view slotId, std::string_view message);
	void interAdOnLoadSuccess(std::string_view slotId);
	void interAdOnLoadError(std::string_view slotId, std::string_view message);
	void interAdOnClose(std::string_view slotId);
	void interAdOnClicked(std::string_view slotId);

	void awake() override;
	/// Schedules LoadRewaredAds 2 s later.
	void start() override;
	void onDestroy() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

private:
	static inline platform::Ref<AdsManager> s_instance;
	int m_interstitialCounter = 0;
	/// The rewarded callback of the publisher kit; nothing stores one.
	std::function<void()> m_onRewarded;
};
