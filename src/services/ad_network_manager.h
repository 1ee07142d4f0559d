#pragma once

#include "platform/scene/object.h"
#include "platform/services/ads.h"
#include "services/api_infor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class SDK;

/// The advertising layer: owns the network's banner, interstitial and rewarded-video objects, loads them
/// with one request in flight per kind, retries failed loads up to NumTryLoad times, keeps the interstitial
/// interval in game time and reports every step as the analytics event "Ads". Made and owned by the hub
/// (SDK.InitAds); everything it times runs on the hub's object. Main thread only.
class AdNetworkManager final : public platform::Object {
public:
	/// `hub` owns this layer and outlives it.
	explicit AdNetworkManager(SDK& hub);
	~AdNetworkManager() override;
	AdNetworkManager(const AdNetworkManager&) = delete;

	/// Keeps the record (sample units in test mode), starts the network and requests the kinds in use.
	void Init(const ApiInfor& apiInfor);

	// Requests: each returns at once while its kind is requesting.
	void RequestBanner();
	void RequestInterstitial();
	/// `waiting`: a caller waits to be shown the video as soon as it loads. Stored even when a load is in
	/// flight, so that the running load serves the caller.
	void RequestReward(bool waiting);

	void ShowBanner();
	void HideBanner();
	/// `onClosed` (may be empty) gets true one frame after the interstitial closed, false at once when none
	/// can be shown.
	void ShowInterstitial(std::function<void(bool)> onClosed);
	/// Whether InterstitialInterval seconds of game time have passed since the last full-screen advert.
	bool CanShowFull() const;
	/// Shows a rewarded video, loading one first when none is loaded; `onClosed` gets whether it was earned.
	void ShowReward(std::function<void(bool)> onClosed);
	/// Whether a rewarded video is loaded; starts a load (not waiting) when none is.
	bool IsRewardLoaded();
	/// The request options of every load.
	platform::AdRequest GetAdRequest() const;

	// Steps of each kind, sent as "Ads" {kind: step}.
	void LogBanner(std::string_view step) const;
	void LogInterstitial(std::string_view step) const;
	void LogReward(std::string_view step) const;
	static void LogApi(std::string_view kind, std::string_view step);

	/// A caller waits for a rewarded video to load and be shown.
	static inline bool WaitingReward = false;

	// State, for the service test scene and tests.
	bool isBannerLoaded() const { return _isBannerLoaded; }
	bool isRewardShowing() const { return _isRewardShowing; }
	double lastTimeShowInterstitial() const { return _lastTimeShowInterstitial; }

private:
	void onBannerEvent(const platform::AdEvent& event);
	void onInterstitialEvent(const platform::AdEvent& event);
	void onRewardEvent(const platform::AdEvent& event);
	void onRewardLoaded();
	void onRewardClosed();
	void completeReward();
	void onRewardShowFailed(const std::string& message);
	/// A failed load, the same for every kind: the in-flight flag cleared, the step and the message sent, and
	/// the kind requested again while retries are left. Returns true when a retry was started.
	bool loadFailed(std::string_view kind, std::string_view label, const std::string& message, bool& requesting,
					int& counter, const std::function<void()>& request);
	void showLoadedReward();
	void pauseAudio();
	void resumeAudio();
	/// Calls the stored rewarded callback once.
	void finishReward(bool earned);
	double now() const;
	platform::AdNetwork& network() const;
	std::function<void(const platform::AdEvent&)> listener(void (AdNetworkManager::*handler)(const platform::AdEvent&));

	platform::Ref<SDK> m_hub;

	ApiInfor _apiInfor;
	std::unique_ptr<platform::Advert> _bannerView;
	bool _isBannerRequesting = false;
	bool _isBannerLoaded = false;
	int _countTryLoadBanner = 0;
	std::unique_ptr<platform::Advert> _interstitialAd;
	bool _isInterstitialAdRequesting = false;
	std::function<void(bool)> _onInterstitialClosed;
	int _countTryLoadInterstitial = 0;
	/// Game time (scaled) of the last full-screen advert.
	double _lastTimeShowInterstitial = 0.0;
	std::unique_ptr<platform::Advert> rewardedAd;
	bool _isRewardRequesting = false;
	bool _isRewardShowing = false;
	static inline std::function<void(bool)> _onRewardClosed;
	int _countTryLoadReward = 0;
	bool _isRewarded = false;

	/// The listener's pause state before a full-screen advert paused it; none while no advert holds it.
	std::optional<bool> m_audioPausedBefore;
};
