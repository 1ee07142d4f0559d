/*
 * Keeps a single advert component alive across scenes and turns advert callbacks into log lines,
 * muting the game while a rewarded video plays. awake settles which copy is the instance, start
 * schedules one delayed log line, and onDestroy gives the instance up. The rewarded handlers work
 * as a set: show start mutes, and either finish or show error unmutes.
 */
#include "services/ads_manager.h"

#include "core/sound/sound_manager.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <string>

namespace {

// Seconds of game time from the start to the rewarded-ads log line.
constexpr float kLoadRewardedDelay = 2.0f;

const platform::RegisterKind<AdsManager> kAdsManagerKind("AdsManager", {});

void adsLine(std::string_view text, std::string_view slotId) {
	platform::logInfo("ADS: " + std::string(text) + " " + std::string(slotId));
}

// Does nothing when there is no SoundManager.
void muteAll(bool mute) {
	if (SoundManager* sounds = SoundManager::Instance()) {
		mute ? sounds->MuteAll() : sounds->UnMuteAll();
	}
}

} // namespace

void AdsManager::awake() {
	// A second copy returns before it can replace the instance or be kept across scenes.
	if (AdsManager* first = s_instance.get(); first != nullptr && first != this) {
		platform::destroy(gameObject());
		return;
	}
	s_instance = this;
	world().keepAcrossScenes(gameObject());
	platform::logInfo("Call ads initialize");
}

void AdsManager::start() {
	invoke("LoadRewaredAds", kLoadRewardedDelay, [this] { LoadRewaredAds(); });
}

void AdsManager::onDestroy() {
	// A rejected copy also passes through here, and must not clear the instance that belongs to
	// the first.
	if (s_instance.get() == this) {
		s_instance = nullptr;
	}
}

void AdsManager::LoadRewaredAds() {
	platform::logInfo("Loading rewarded ads");
}

void AdsManager::DecreaseInterstitialCounter() {
	// Only 0 changes, so repeated calls leave the counter at -1.
	if (m_interstitialCounter == 0) {
		m_interstitialCounter = -1;
	}
}

void AdsManager::ShowRewarded(std::function<void()>, AdName) {}

void AdsManager::rewardAdOnLoadSuccess(std::string_view slotId) {
	adsLine("rewarded ad loaded", slotId);
}

void AdsManager::rewardAdOnLoadError(std::string_view slotId, std::string_view message) {
	adsLine("rewarded ad failed to load: " + std::string(message), slotId);
}

void AdsManager::rewardAdOnShowStart(std::string_view slotId) {
	adsLine("rewarded ad show start", slotId);
	muteAll(true);
}

void AdsManager::rewardAdOnShowFinish(std::string_view slotId, bool rewarded) {
	adsLine(rewarded ? "rewarded ad finished, rewarded" : "rewarded ad finished", slotId);
	// Sound is back before the reward callback runs, whether or not the reward was earned.
	muteAll(false);
	if (rewarded && m_onRewarded) {
		m_onRewarded();
	}
}

void AdsManager::rewardAdOnShowError(std::string_view slotId, std::string_view message) {
	adsLine("rewarded ad show error: " + std::string(message), slotId);
	// A failed show brings no finish call to rely on, so the mute is lifted here as well.
	muteAll(false);
}

void AdsManager::interAdOnLoadSuccess(std::string_view slotId) {
	adsLine("interstitial loaded", slotId);
}

void AdsManager::interAdOnLoadError(std::string_view slotId, std::string_view message) {
	adsLine("interstitial failed to load: " + std::string(message), slotId);
}

void AdsManager::interAdOnClose(std::string_view slotId) {
	adsLine("interstitial closed", slotId);
}

void AdsManager::interAdOnClicked(std::string_view slotId) {
	adsLine("interstitial clicked", slotId);
}
