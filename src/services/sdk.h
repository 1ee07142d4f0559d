#pragma once

#include "core/common/singleton_component.h"
#include "platform/scene/routine.h"
#include "platform/ui/ui_event_list.h"
#include "services/api_infor.h"
#include "services/store_links.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class AdNetworkManager;

namespace platform {
enum class DependencyStatus;
enum class FetchTaskStatus;
} // namespace platform

/// The service hub of the main scene: the remote settings, the adverts and the store. When it starts it
/// registers the default settings, fetches the remote ones (never from a cache), activates them and reads
/// the ApiInfor record, which switches logging, may offer an update and starts the adverts. Adverts exist
/// only once that record is read. Found in the scene or created on first use.
class SDK : public SingletonComponent<SDK> {
public:
	static constexpr std::string_view kTypeName = "SDK";

	// Settings of the scene.
	/// The loading cover shown (activated) while an advert is prepared; hidden at start. Without one the
	/// menus' LoadingCoverLink is asked.
	platform::Ref<platform::GameObject> loadingObj;
	/// Fetch remote values at all.
	bool IsUseRemoteData = true;
	/// The content file (under content/) the build's settings below are read from when the hub wakes;
	/// empty keeps them as they were set.
	std::string settingsFile = "services/sdk.json";

	// Settings of the build.
	/// Build-specific prefix of the remote key.
	std::string Prefix;
	/// Version code of this build, compared with the remote versionCode.
	std::int32_t androidVersionCode = 0;
	/// Not used on this platform.
	std::int32_t iosVersionCode = 0;
	/// The default record, registered as the default value of the remote key.
	::ApiInfor AndroidApiInfor;
	/// Not used on this platform.
	::ApiInfor IosApiInfor;
	/// The store's link prefixes.
	StoreLinks storeLinks;

	// Shared state.
	/// Whether the banner is wanted.
	static inline bool IsBannerShowing = true;
	/// Raised with the defaults map before it is registered, so that others can add their defaults.
	static inline platform::UiEvent<std::map<std::string, std::string>&> OnSetDefault;
	/// Raised once the fetch has ended, before the record is read.
	static inline platform::UiEvent<> OnFetchCompleted;
	static inline bool IsServicesInitCompleted = false;
	static inline bool IsServicesInitSuccess = false;
	static inline bool IsServicesFetchCompleted = false;

	/// The advertising layer, made by InitAds.
	std::unique_ptr<AdNetworkManager> AdNetwork;
	/// The record read from the remote value; none until read.
	std::optional<::ApiInfor> ApiInfor;
	/// The callback of the current ShowReward.
	std::function<void(bool)> _onRewardSuccess;

	SDK();
	~SDK() override;

	// Start.
	/// The remote key of the record: Prefix + "apiInfor" + "_android".
	std::string GetKey() const;
	/// One service debug line, "Tag Calverin log {0}".
	static void ApiDebug(std::string_view text);
	void InitServices();
	void OnServicesInitCompleted();
	void InitAPI();
	void InitAds();

	// Store.
	/// Opens the store page of ApiInfor.BundleId.
	void GotoGame();
	/// The same as GotoGame.
	void ShowRate();
	/// Opens the publisher's page of ApiInfor.StoreLink.
	void GotoStore();
	/// Whether another application is installed (the package manager has a launch intent for it).
	bool IsAppInstalled(std::string_view packageId);

	// Platform.
	/// There is no development editor here, so its shortcuts never apply.
	static constexpr bool IsEditor() { return false; }
	/// This build takes the Android branch of every platform choice.
	static constexpr bool IsAndroid() { return true; }
	static constexpr bool IsIOS() { return false; }

	// Adverts: the only way the game shows them.
	/// Runs one rewarded video; `callBack` gets true only when the reward was earned, 1 s of real time after
	/// the video closed, false when none could be shown or it closed unearned. Without the ad layer the
	/// request is dropped (no cover, no callback).
	void ShowReward(std::function<void(bool)> callBack);
	/// Shows an interstitial when one is loaded and the interval has passed; `onClosed` (may be empty) gets
	/// true one frame after it closed, false at once when nothing is shown.
	void ShowInter(std::function<void(bool)> onClosed);
	void ShowBanner();
	void HideBanner();
	/// Shows the cover, waits ApiInfor.TimeLoading real seconds, hides it and runs `onClosed`.
	void ShowLoading(std::function<void()> onClosed);
	/// Hides the cover and hands the outcome to the ShowReward caller.
	void CallbackRewardVideo(bool success);
	bool IsRewardLoaded();

	// Timing for the ad layer, on this object so that it runs as long as the hub does.
	/// Runs `action` after `seconds` of real time (any time scale).
	void RunAfterRealSeconds(float seconds, std::function<void()> action);
	void RunNextFrame(std::function<void()> action);
	void SetLoadingShown(bool shown);

	void awake() override;
	void start() override;
	std::unique_ptr<platform::Component> clone() const override;

private:
	void onDependencies(platform::DependencyStatus status);
	void onFetchEnded(platform::FetchTaskStatus status);
	void OfferUpdate();
	void applySettingsFile();
	platform::Routine waitForFetch();
	platform::Routine afterRealSeconds(float seconds, std::function<void()> action);
	platform::Routine afterFrame(std::function<void()> action);
};
