#pragma once

#include "platform/base/log.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/services/browser.h"
#include "platform/services/service_slot.h"
#include "services/ad_network_manager.h"
#include "services/sdk.h"
#include "services/service_links.h"
#include "support/analytics_recorder.h"
#include "support/fake_ad_network.h"
#include "support/fake_remote_config.h"
#include "support/headless_world.h"

#include <string>
#include <vector>

namespace testing_support {

/// The toast panel, the loading cover and the dialog as the menus will offer them, recording what they are asked.
class MenuRecorder final : public platform::Component, public ToastLink, public LoadingCoverLink, public DialogLink {
public:
	void Show(const std::string& message) override { toasts.push_back(message); }
	void SetLoadingCoverShown(bool shown) override {
		coverShown = shown;
		coverChanges.push_back(shown);
	}
	void OpenDialog(const std::string& title, const std::string& message, const std::string& noLabel,
					const std::string& yesLabel, std::function<void()> okAction,
					std::function<void()> cancelAction) override {
		dialogs.push_back({title, message, noLabel, yesLabel});
		yes = std::move(okAction);
		no = std::move(cancelAction);
	}

	std::vector<std::string> toasts;
	bool coverShown = false;
	std::vector<bool> coverChanges;
	struct Dialog {
		std::string title, message, noLabel, yesLabel;
	};
	std::vector<Dialog> dialogs;
	std::function<void()> yes;
	std::function<void()> no;
};

/// Records the addresses handed to the browser (nothing is launched).
class RecordingUrlOpener final : public platform::UrlOpener {
public:
	bool open(std::string_view url) override {
		opened.emplace_back(url);
		return platform::isOpenableUrl(url);
	}
	std::vector<std::string> opened;
};

/// The hub in a headless world on scripted services: a fake remote configuration, a fake ad network, a
/// recording browser, the recording audio device, the menus' recorder and an analytics recorder.
class SdkTest : public HeadlessWorldTest {
protected:
	using Kind = FakeAdNetwork::Kind;

	SdkTest()
		: remote(FakeRemoteConfig::installIn(world())), ads(FakeAdNetwork::installIn(world())),
		  menu(world().createObject("Menu").addComponent<MenuRecorder>()) {
		auto opener = std::make_unique<RecordingUrlOpener>();
		urls = opener.get();
		platform::installService<platform::UrlOpener>(world(), std::move(opener));
		SDK::OnSetDefault.removeAllListeners();
		SDK::OnFetchCompleted.removeAllListeners();
	}
	~SdkTest() override {
		SDK::OnSetDefault.removeAllListeners();
		SDK::OnFetchCompleted.removeAllListeners();
		platform::setLoggingEnabled(true);
	}

public:
	/// Every advert kind on, logging on, the interval and retries as given.
	static ApiInfor adRecord(int numTryLoad = 0, int interval = 60) {
		ApiInfor record;
		record.IsEnableDebug = true;
		record.IsUseBanner = true;
		record.IsUseInterstitial = true;
		record.IsUseReward = true;
		record.AppId = "app";
		record.BannerId = "banner-unit";
		record.InterstitialId = "interstitial-unit";
		record.RewardId = "reward-unit";
		record.InterstitialInterval = interval;
		record.TimeLoading = 2;
		record.NumTryLoad = numTryLoad;
		record.BundleId = "com.example.game";
		record.StoreLink = "12345";
		return record;
	}

	static StoreLinks testLinks() {
		return {"https://store.test/details?id=", "https://store.test/dev?id=", "https://store.test/developer?id="};
	}

protected:
	/// A hub with `record` as its default record, placed and woken; it starts on the next frame.
	SDK& placeHub(const ApiInfor& record) {
		platform::GameObject& object = world().createObject("SDK");
		object.setActive(false);
		SDK& hub = object.addComponent<SDK>();
		hub.settingsFile.clear();
		hub.Prefix = "test_";
		hub.androidVersionCode = 5;
		hub.AndroidApiInfor = record;
		hub.storeLinks = testLinks();
		object.setActive(true);
		return hub;
	}

	/// A hub whose start has run to the ad layer (the server has no values, so `record` serves).
	SDK& startedHub(const ApiInfor& record) {
		SDK& hub = placeHub(record);
		step(4);
		EXPECT_NE(hub.AdNetwork, nullptr) << "the ad layer did not start";
		return hub;
	}

	/// The "Ads" steps of one kind sent so far, in order.
	std::vector<std::string> steps(std::string_view kind) const {
		std::vector<std::string> out;
		for (const auto& event : analytics.events(AnalyticsRecorder::Channel::Service, "Ads")) {
			if (const auto it = event.parameters.find(std::string(kind)); it != event.parameters.end()) {
				out.push_back(it->second);
			}
		}
		return out;
	}

	platform::HeadlessAudioDevice audio;
	AnalyticsRecorder analytics;
	FakeRemoteConfig& remote;
	FakeAdNetwork& ads;
	MenuRecorder& menu;
	RecordingUrlOpener* urls = nullptr;
};

} // namespace testing_support
