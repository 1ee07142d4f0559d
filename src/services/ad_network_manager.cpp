/*
 * Runs the banner, interstitial and rewarded adverts from request to close on top of the
 * platform's ad network. Init stores the settings and starts the first loads; from then on the
 * network's events drive the work through one handler per kind, which retries failed loads, pauses
 * and restores the sound, answers the stored callbacks and requests the next full-screen advert.
 * Each kind has its own requesting flag, which must be cleared before that kind can be requested
 * again. Interstitials and rewarded videos share the time stamp behind the interstitial interval
 * and the saved audio state.
 */
#include "services/ad_network_manager.h"

#include "platform/audio/audio.h"
#include "platform/scene/world.h"
#include "platform/services/analytics.h"
#include "platform/services/service_slot.h"
#include "services/analytics_events.h"
#include "services/sdk.h"
#include "services/service_links.h"

#include <utility>

namespace {

// These names are also the parameter keys of the analytics event, so changing one changes what is
// reported.
constexpr std::string_view kBanner = "banner";
constexpr std::string_view kInterstitial = "interstitial";
constexpr std::string_view kReward = "reward";

constexpr std::string_view kVideoUnavailable = "Video Ads are unavailable at the moment";
constexpr std::string_view kVideoNotCompleted = "Video Reward Not Completed";

// The rewarded completion waits this long in real time after the video closed.
constexpr float kRewardCallbackDelaySeconds = 1.0f;

void answer(const std::function<void(bool)>& callback, bool value) {
	if (callback) {
		callback(value);
	}
}

} // namespace

// The waiting flag and the rewarded callback are static and outlive a layer, so they are cleared
// here; a leftover callback is dropped without being called.
AdNetworkManager::AdNetworkManager(SDK& hub) : m_hub(&hub) {
	// A new layer starts with nobody waiting for a video.
	WaitingReward = false;
	_onRewardClosed = nullptr;
}

// If the layer goes away while an advert holds the sound, the listener gets its earlier pause
// state back; otherwise this does nothing.
AdNetworkManager::~AdNetworkManager() {
	resumeAudio();
}

platform::AdNetwork& AdNetworkManager::network() const {
	return platform::service<platform::AdNetwork>(m_hub->world());
}

double AdNetworkManager::now() const {
	return m_hub->world().time().time();
}

// Binds a member handler to an advert's events. The closure goes through a Ref and does nothing
// when that yields null, so an event that arrives after the layer is gone is ignored.
std::function<void(const platform::AdEvent&)>
AdNetworkManager::listener(void (AdNetworkManager::*handler)(const platform::AdEvent&)) {
	return [self = platform::Ref<AdNetworkManager>(this), handler](const platform::AdEvent& event) {
		if (AdNetworkManager* live = self.get()) {
			(live->*handler)(event);
		}
	};
}

void AdNetworkManager::Init(const ApiInfor& apiInfor) {
	_apiInfor = apiInfor;
	// The sample ids replace the stored ones before any request below reads them. AppId is left as
	// given.
	if (_apiInfor.IsTest) {
		const platform::AdSampleUnits samples = network().sampleUnits();
		_apiInfor.BannerId = samples.banner;
		_apiInfor.InterstitialId = samples.interstitial;
		_apiInfor.RewardId = samples.rewarded;
	}
	if (!_apiInfor.AppId.empty()) {
		network().initialize(_apiInfor.AppId);
	}
	if (_apiInfor.IsUseBanner) {
		RequestBanner();
	}
	// With an interval of 30 and a game time of 5, the stamp becomes -25, and CanShowFull finds 5
	// - (-25) = 30, which is enough.
	if (_apiInfor.IsUseInterstitial) {
		RequestInterstitial();
		// The first full-screen advert may show at once.
		_lastTimeShowInterstitial = now() - _apiInfor.InterstitialInterval;
	}
	if (_apiInfor.IsUseReward) {
		RequestReward(false);
	}
}

// Blank devices and keywords are left out, and the rating is added only when it has a name.
platform::AdRequest AdNetworkManager::GetAdRequest() const {
	platform::AdRequest request;
	for (const std::string& device : _apiInfor.TestDevices) {
		if (!device.empty()) {
			request.testDevices.push_back(device);
		}
	}
	for (const std::string& word : _apiInfor.KeyWords) {
		if (!word.empty()) {
			request.keywords.push_back(word);
		}
	}
	if (const std::string_view rating = maxAdContentRatingName(_apiInfor.MaxAdContentRating); !rating.empty()) {
		request.extras["max_ad_content_rating"] = std::string(rating);
	}
	return request;
}

// Retries at once, without a delay. With NumTryLoad at 2, the first two failures raise the counter
// to 1 and 2 and request again; the third finds 2 >= 2, resets the counter and returns false, so
// three loads are made in all. With 0 there is no retry.
bool AdNetworkManager::loadFailed(std::string_view kind, std::string_view label, const std::string& message,
								  bool& requesting, int& counter, const std::function<void()>& request) {
	// Must be cleared before request() runs, because the Request methods return at once while the
	// flag is set.
	requesting = false;
	LogApi(kind, "failed");
	SDK::ApiDebug(std::string(kind) + " failed: " + message);
	if (counter >= _apiInfor.NumTryLoad) {
		counter = 0;
		return false;
	}
	++counter;
	LogApi(kind, "try_load" + std::to_string(counter));
	SDK::ApiDebug(std::string(label) + " try load " + std::to_string(counter) + "/" +
				  std::to_string(_apiInfor.NumTryLoad));
	request();
	return true;
}

void AdNetworkManager::pauseAudio() {
	// A state that is already saved is kept: saving again while the advert holds the sound would
	// record "paused" as the player's own setting.
	if (m_audioPausedBefore || !platform::AudioDevice::hasCurrent()) {
		return;
	}
	platform::AudioDevice& device = platform::AudioDevice::current();
	m_audioPausedBefore = device.listenerPaused();
	device.setListenerPaused(true);
}

void AdNetworkManager::resumeAudio() {
	// Back to what it was: a player who had paused all sound keeps it paused after the advert.
	if (m_audioPausedBefore && platform::AudioDevice::hasCurrent()) {
		platform::AudioDevice::current().setListenerPaused(*m_audioPausedBefore);
	}
	// Emptying the saved state makes a second resume harmless and lets the next advert save
	// afresh.
	m_audioPausedBefore.reset();
}

// Banner.

void AdNetworkManager::RequestBanner() {
	if (_isBannerRequesting) {
		return;
	}
	_isBannerRequesting = true;
	_isBannerLoaded = false;
	// The old view is released before its replacement is created.
	_bannerView.reset();
	SDK::ApiDebug("BannerId:" + _apiInfor.BannerId);
	_bannerView = network().createBanner(_apiInfor.BannerId, platform::AdPosition::TopRight);
	// Attached before load(), so that no event of this load is missed.
	_bannerView->setListener(listener(&AdNetworkManager::onBannerEvent));
	LogBanner("request");
	_bannerView->load(GetAdRequest());
}

void AdNetworkManager::onBannerEvent(const platform::AdEvent& event) {
	using Kind = platform::AdEventKind;
	switch (event.kind) {
		case Kind::Loaded:
			_isBannerLoaded = true;
			_isBannerRequesting = false;
			_countTryLoadBanner = 0;
			LogBanner("loaded");
			// A load can finish while banners are switched off, so the new view is hidden unless
			// the hub's flag says they show.
			if (!SDK::IsBannerShowing) {
				_bannerView->hide();
			}
			break;
		case Kind::FailedToLoad:
			_isBannerLoaded = false;
			loadFailed(kBanner, "Banner", event.message, _isBannerRequesting, _countTryLoadBanner,
					   [this] { RequestBanner(); });
			break;
		case Kind::Opening:
			LogBanner("opening");
			break;
		case Kind::Closed:
			LogBanner("closed");
			break;
		case Kind::LeftApplication:
			LogBanner("leaving");
			break;
		case Kind::FailedToShow:
		case Kind::EarnedReward:
			break;
	}
}

// Does nothing before the first banner request. With a view that is not loaded it asks for a load,
// which is ignored if one is already running; the Loaded event then decides by
// SDK::IsBannerShowing whether the banner stays visible.
void AdNetworkManager::ShowBanner() {
	if (!_bannerView) {
		return;
	}
	if (_isBannerLoaded) {
		_bannerView->show();
	} else {
		RequestBanner();
	}
}

void AdNetworkManager::HideBanner() {
	if (_bannerView) {
		_bannerView->hide();
	}
}

// Interstitial.

void AdNetworkManager::RequestInterstitial() {
	if (_isInterstitialAdRequesting) {
		return;
	}
	_isInterstitialAdRequesting = true;
	_interstitialAd.reset();
	SDK::ApiDebug("FullId:" + _apiInfor.InterstitialId);
	_interstitialAd = network().createInterstitial(_apiInfor.InterstitialId);
	_interstitialAd->setListener(listener(&AdNetworkManager::onInterstitialEvent));
	LogInterstitial("request");
	_interstitialAd->load(GetAdRequest());
}

// Interstitials and rewarded videos both restart this interval. With 30 seconds and a stamp of
// 100, the answer is false at 129 and true at 130.
bool AdNetworkManager::CanShowFull() const {
	return now() - _lastTimeShowInterstitial >= _apiInfor.InterstitialInterval;
}

// The interval is checked last, so a refusal for being too early keeps the loaded advert for a
// later call, while a missing load starts a new one.
void AdNetworkManager::ShowInterstitial(std::function<void(bool)> onClosed) {
	if (!_interstitialAd) {
		answer(onClosed, false);
		return;
	}
	if (!_interstitialAd->isLoaded()) {
		answer(onClosed, false);
		RequestInterstitial();
		return;
	}
	if (!CanShowFull()) {
		answer(onClosed, false);
		return;
	}
	_onInterstitialClosed = std::move(onClosed);
	// Stamped before the advert appears, so the interval already counts while the loading screen
	// is up.
	_lastTimeShowInterstitial = now();
	// The show happens in a callback, by which time the layer or the advert may be gone; both are
	// checked.
	m_hub->ShowLoading([self = platform::Ref<AdNetworkManager>(this)] {
		if (AdNetworkManager* live = self.get(); live != nullptr && live->_interstitialAd) {
			live->_interstitialAd->show();
		}
	});
}

void AdNetworkManager::onInterstitialEvent(const platform::AdEvent& event) {
	using Kind = platform::AdEventKind;
	switch (event.kind) {
		case Kind::Loaded:
			_isInterstitialAdRequesting = false;
			_countTryLoadInterstitial = 0;
			LogInterstitial("loaded");
			break;
		case Kind::FailedToLoad:
			loadFailed(kInterstitial, "Interstitial", event.message, _isInterstitialAdRequesting,
					   _countTryLoadInterstitial, [this] { RequestInterstitial(); });
			break;
		case Kind::Opening:
			pauseAudio();
			LogInterstitial("opening");
			break;
		case Kind::Closed:
			LogInterstitial("closed");
			RequestInterstitial();
			resumeAudio();
			m_hub->RunNextFrame([self = platform::Ref<AdNetworkManager>(this)] {
				if (AdNetworkManager* live = self.get()) {
					// The member is emptied before the call, so the callback runs once and may
					// itself store a new one through ShowInterstitial.
					answer(std::exchange(live->_onInterstitialClosed, nullptr), true);
				}
			});
			break;
		case Kind::FailedToShow:
			// Nothing came on screen: the exit that asked for it goes on as if none was due.
			LogInterstitial("failed");
			SDK::ApiDebug("interstitial failed to show: " + event.message);
			resumeAudio();
			RequestInterstitial();
			answer(std::exchange(_onInterstitialClosed, nullptr), false);
			break;
		case Kind::LeftApplication:
			LogInterstitial("leaving");
			break;
		case Kind::EarnedReward:
			break;
	}
}

// Rewarded video.

void AdNetworkManager::RequestReward(bool waiting) {
	WaitingReward = waiting;
	// A video on screen also blocks the request, since assigning rewardedAd below would destroy
	// the advert being shown.
	if (_isRewardRequesting || _isRewardShowing) {
		return;
	}
	_isRewardRequesting = true;
	SDK::ApiDebug("Request RewardID:" + _apiInfor.RewardId);
	rewardedAd = network().createRewarded(_apiInfor.RewardId);
	rewardedAd->setListener(listener(&AdNetworkManager::onRewardEvent));
	// The earned mark belongs to one video, so completeReward has to read it before it requests
	// the next.
	_isRewarded = false;
	LogReward("request");
	rewardedAd->load(GetAdRequest());
}

bool AdNetworkManager::IsRewardLoaded() {
	if (rewardedAd && rewardedAd->isLoaded()) {
		return true;
	}
	RequestReward(false);
	return false;
}

void AdNetworkManager::ShowReward(std::function<void(bool)> onClosed) {
	if (!rewardedAd) {
		answer(onClosed, false);
		SDK::ApiDebug("rewardBasedVideo null");
		return;
	}
	_onRewardClosed = std::move(onClosed);
	// Without a loaded video the callback stays stored: onRewardLoaded shows the video once it
	// arrives, or the caller hears false when the retries run out.
	if (rewardedAd->isLoaded()) {
		showLoadedReward();
	} else {
		RequestReward(true);
	}
}

void AdNetworkManager::showLoadedReward() {
	// Holds off new requests until completeReward or onRewardShowFailed clears it.
	_isRewardShowing = true;
	// A rewarded video restarts the interstitial interval.
	_lastTimeShowInterstitial = now();
	rewardedAd->show();
}

void AdNetworkManager::finishReward(bool earned) {
	answer(std::exchange(_onRewardClosed, nullptr), earned);
}

void AdNetworkManager::onRewardEvent(const platform::AdEvent& event) {
	using Kind = platform::AdEventKind;
	switch (event.kind) {
		case Kind::Loaded:
			onRewardLoaded();
			break;
		case Kind::FailedToLoad:
			// loadFailed runs first in every case. A retry passes the waiting flag on, so the
			// caller hears false only after the last attempt has failed.
			if (!loadFailed(kReward, "reward", event.message, _isRewardRequesting, _countTryLoadReward,
							[this] { RequestReward(WaitingReward); }) &&
				WaitingReward) {
				WaitingReward = false;
				ShowServiceToast(kVideoUnavailable);
				finishReward(false);
			}
			break;
		case Kind::Opening:
			pauseAudio();
			LogReward("opening");
			break;
		case Kind::EarnedReward:
			SDK::ApiDebug("reward finish");
			LogReward("finish");
			// Only recorded here; the callback gets it from completeReward after the video has
			// closed.
			_isRewarded = true;
			break;
		case Kind::Closed:
			onRewardClosed();
			break;
		case Kind::FailedToShow:
			onRewardShowFailed(event.message);
			break;
		case Kind::LeftApplication:
			break;
	}
}

void AdNetworkManager::onRewardLoaded() {
	SDK::ApiDebug("Loaded Reward:");
	_isRewardRequesting = false;
	LogReward("loaded");
	_countTryLoadReward = 0;
	if (!SDK::IsBannerShowing && _bannerView) {
		_bannerView->hide();
	}
	if (WaitingReward) {
		showLoadedReward();
	}
}

void AdNetworkManager::onRewardClosed() {
	SDK::ApiDebug("reward closed");
	resumeAudio();
	// The earned mark is read when the timer fires, so a reward event that arrives within this
	// second after the close still counts.
	m_hub->RunAfterRealSeconds(kRewardCallbackDelaySeconds, [self = platform::Ref<AdNetworkManager>(this)] {
		if (AdNetworkManager* live = self.get()) {
			live->completeReward();
		}
	});
}

// The showing flag stays set during the callback, so a request made from it cannot reset
// _isRewarded before the check below. It must be cleared before the final RequestReward, which
// would otherwise return without loading.
void AdNetworkManager::completeReward() {
	finishReward(_isRewarded);
	if (!_isRewarded) {
		ShowServiceToast(kVideoNotCompleted);
	}
	LogReward("rewarded");
	SDK::ApiDebug("reward callback");
	_isRewardShowing = false;
	LogReward("closed");
	RequestReward(false);
}

void AdNetworkManager::onRewardShowFailed(const std::string& message) {
	// Nothing came on screen: the caller hears false now instead of waiting for a close that never comes.
	SDK::ApiDebug("reward failed to show: " + message);
	LogReward("failed");
	// A failed show may come after Opening paused the sound, so the saved state is restored here
	// too.
	resumeAudio();
	_isRewardShowing = false;
	ShowServiceToast(kVideoUnavailable);
	finishReward(false);
	RequestReward(false);
}

// Steps.

void AdNetworkManager::LogBanner(std::string_view step) const {
	LogApi(kBanner, step);
}

void AdNetworkManager::LogInterstitial(std::string_view step) const {
	LogApi(kInterstitial, step);
}

void AdNetworkManager::LogReward(std::string_view step) const {
	LogApi(kReward, step);
}

// LogReward("loaded"), for example, sends the Ads event with the pair "reward": "loaded".
void AdNetworkManager::LogApi(std::string_view kind, std::string_view step) {
	platform::sendAnalyticsEvent(std::string(AnalyticsEvents::Ads), {{std::string(kind), std::string(step)}});
}
