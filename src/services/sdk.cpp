/*
 * Brings up the remote settings and then the adverts, in a chain of callbacks and one waiting
 * routine. Waking resets the shared flags and loads the build's settings; starting checks the
 * client's dependencies, registers the default record and requests a fetch. The end of that fetch
 * sets IsServicesFetchCompleted, which waitForFetch polls before it lets InitAPI read the record,
 * switch logging, offer an update and create the ad layer. The default is registered and the
 * record read under the same key, from GetKey. Callbacks that may come late hold a Ref to the hub
 * and do nothing once it is gone.
 */
#include "services/sdk.h"

#include "core/common/link_ref.h"
#include "core/data/date_time.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_slot.h"
#include "services/ad_network_manager.h"
#include "services/sdk_settings.h"
#include "services/service_links.h"

#include <chrono>

namespace {

platform::RemoteConfig& remoteConfig(platform::World& world) {
	return platform::service<platform::RemoteConfig>(world);
}

// A service time as the device's local date and time.
std::string localTimeText(std::chrono::system_clock::time_point time) {
	const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
	// The sum counts in ticks of 100 ns, ten to a microsecond: one second is 1000000 microseconds,
	// or 10000000 ticks after the epoch.
	return DateTime::LocalFromUtc(DateTime::FromTicks(DateTime::UnixEpochTicks + micros * 10)).ToString();
}

// The scene places the hub and points it at the menus' cover; the build's settings come from its file.
const platform::RegisterKind<SDK> kSdkKind("SDK", {
													  platform::field("loadingObj", &SDK::loadingObj),
													  platform::field("IsUseRemoteData", &SDK::IsUseRemoteData),
													  platform::field("settingsFile", &SDK::settingsFile),
												  });

} // namespace

// Defined here and not in the header, where AdNetworkManager is only declared: the unique_ptr
// member needs the full type to destroy it.
SDK::SDK() = default;
SDK::~SDK() = default;

std::unique_ptr<platform::Component> SDK::clone() const {
	// Settings only: a copy starts without a record or an ad layer.
	auto copy = std::make_unique<SDK>();
	// The unique_ptr member rules out a plain copy, so the settings are copied one by one; a new
	// setting has to be added to this list as well.
	copy->loadingObj = loadingObj;
	copy->Prefix = Prefix;
	copy->androidVersionCode = androidVersionCode;
	copy->iosVersionCode = iosVersionCode;
	copy->IsUseRemoteData = IsUseRemoteData;
	copy->AndroidApiInfor = AndroidApiInfor;
	copy->IosApiInfor = IosApiInfor;
	copy->storeLinks = storeLinks;
	copy->settingsFile = settingsFile;
	copy->setEnabled(enabled());
	return copy;
}

void SDK::awake() {
	SingletonComponent<SDK>::awake();
	// The base class settles which hub is the instance. A surplus one stops here, before it resets
	// the static flags the live hub depends on.
	if (instance.get() != this) {
		return;
	}
	// A new hub starts from nothing; the events keep their listeners, hooked before it started.
	IsServicesInitCompleted = false;
	IsServicesInitSuccess = false;
	IsServicesFetchCompleted = false;
	IsBannerShowing = true;
	applySettingsFile();
}

void SDK::applySettingsFile() {
	if (settingsFile.empty()) {
		return;
	}
	// The values are matched by position, so their order must follow the members of SdkSettings.
	const SdkSettings current{Prefix, androidVersionCode, iosVersionCode, AndroidApiInfor, IosApiInfor, storeLinks};
	auto read = loadSdkSettings(settingsFile, current);
	if (!read) {
		platform::logError(settingsFile + ": the hub keeps the settings it had");
		return;
	}
	// Reached only after a successful read, so a failed one cannot leave a mix of old and new
	// settings.
	Prefix = std::move(read->Prefix);
	androidVersionCode = read->androidVersionCode;
	iosVersionCode = read->iosVersionCode;
	AndroidApiInfor = std::move(read->AndroidApiInfor);
	IosApiInfor = std::move(read->IosApiInfor);
	storeLinks = std::move(read->storeLinks);
}

std::string SDK::GetKey() const {
	// With the prefix "demo_" the key is "demo_apiInfor_android".
	return Prefix + "apiInfor" + "_android";
}

void SDK::ApiDebug(std::string_view text) {
	platform::logInfo("Tag Calverin log " + std::string(text));
}

void SDK::start() {
	ApiDebug("---------------------");
	SetLoadingShown(false);
	InitServices();
	// The routine polls a flag and does not wait for a signal, so a fetch that ended before this
	// line is still noticed.
	startRoutine(waitForFetch());
}

void SDK::InitServices() {
	remoteConfig(world()).checkAndFixDependencies([hub = platform::Ref<SDK>(this)](platform::DependencyStatus status) {
		if (SDK* live = hub.get()) {
			live->onDependencies(status);
		}
	});
}

void SDK::onDependencies(platform::DependencyStatus status) {
	if (status != platform::DependencyStatus::Available) {
		// Without the client nothing follows: no record, no adverts, no fetch-completed event.
		platform::logError("Could not resolve all remote configuration dependencies: " +
						   std::string(platform::dependencyStatusName(status)));
		IsServicesInitCompleted = true;
		IsServicesInitSuccess = false;
		return;
	}
	// Runs before the flags are set, so whoever sees IsServicesInitSuccess as true can count on
	// the defaults having been registered.
	OnServicesInitCompleted();
	IsServicesInitCompleted = true;
	IsServicesInitSuccess = true;
}

void SDK::OnServicesInitCompleted() {
	std::map<std::string, std::string> defaults{{GetKey(), AndroidApiInfor.ToJson()}};
	// Listeners get the map by reference and may add to it, so this has to come before the map is
	// moved into the client.
	OnSetDefault.invoke(defaults);
	platform::RemoteConfig& client = remoteConfig(world());
	client.setDefaults(std::move(defaults));
	if (!IsUseRemoteData) {
		return;
	}
	ApiDebug("Fetching data...");
	// A cache age of zero asks for fresh values.
	client.fetch(std::chrono::seconds(0), [hub = platform::Ref<SDK>(this)](platform::FetchTaskStatus status) {
		if (SDK* live = hub.get()) {
			live->onFetchEnded(status);
		}
	});
}

void SDK::onFetchEnded(platform::FetchTaskStatus status) {
	using platform::FetchFailureReason;
	using platform::LastFetchStatus;
	// The task status is only logged; what happens next depends on the client's own fetch info,
	// read below.
	switch (status) {
		case platform::FetchTaskStatus::Canceled:
			ApiDebug("Fetch canceled.");
			break;
		case platform::FetchTaskStatus::Faulted:
			ApiDebug("Fetch encountered an error.");
			break;
		case platform::FetchTaskStatus::RanToCompletion:
			ApiDebug("Fetch completed successfully!");
			break;
	}
	platform::RemoteConfig& client = remoteConfig(world());
	const platform::FetchInfo info = client.info();
	switch (info.lastFetchStatus) {
		case LastFetchStatus::Pending:
			ApiDebug("Latest Fetch call still pending.");
			break;
		case LastFetchStatus::Failure:
			// Throttling is the one failure with a known end, so the log line gives the time from
			// which fetching is possible again.
			if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
				ApiDebug("Fetch throttled until " + localTimeText(info.throttledEndTime));
			} else if (info.lastFetchFailureReason == FetchFailureReason::Error) {
				ApiDebug("Fetch failed for unknown reason");
			}
			break;
		case LastFetchStatus::Success:
			// Must come before the completed flag is set: fetched values take effect only when
			// activated, and InitAPI reads them once the flag is up.
			client.activateFetched();
			ApiDebug("Remote data loaded and ready (last fetch time " + localTimeText(info.fetchTime) + ").");
			break;
	}
	// Set after a canceled or failed fetch too, so the start goes on with the values the client
	// already has.
	IsServicesFetchCompleted = true;
}

platform::Routine SDK::waitForFetch() {
	co_await platform::WaitUntil{[] { return IsServicesFetchCompleted; }};
	OnFetchCompleted.invoke();
	InitAPI();
}

void SDK::InitAPI() {
	const std::string key = GetKey();
	const std::string value = APIExtention::CorrectString(remoteConfig(world()).getString(key));
	ApiDebug("key: " + key + " value: " + value);
	auto parsed = ::ApiInfor::FromJson(value);
	if (!parsed.record) {
		// Remote text is outside input: a broken value leaves the build's own record in charge.
		platform::logError("SDK: the remote value of " + key + " is unusable (" + parsed.error +
						   "); the default settings stand");
		parsed.record = AndroidApiInfor;
	}
	// From here on ApiInfor holds a record, remote or default, which the lines below and
	// OfferUpdate rely on when they dereference it.
	ApiInfor = std::move(parsed.record);
	// The messages above were still subject to the previous logging setting.
	platform::setLoggingEnabled(ApiInfor->IsEnableDebug);
	OfferUpdate();
	InitAds();
}

void SDK::OfferUpdate() {
	// Only a higher remote code leads to an offer: with build 12, a remote 12 returns here and a
	// remote 13 opens the dialog.
	if (androidVersionCode >= ApiInfor->versionCode) {
		return;
	}
	// The adverts start without waiting for the answer.
	OpenServiceDialog(
		"UPDATE", ApiInfor->whatNewVersion, "NO", "YES",
		[hub = platform::Ref<SDK>(this)] {
			if (SDK* live = hub.get()) {
				live->GotoGame();
			}
		},
		nullptr);
}

void SDK::InitAds() {
	// The layer receives a reference to this hub, which owns it. The advert methods test this
	// pointer, so requests made earlier find no layer. A second call replaces the layer.
	AdNetwork = std::make_unique<AdNetworkManager>(*this);
	// InitAds is public and may run before a record was read; the build's default then takes its
	// place.
	AdNetwork->Init(ApiInfor ? *ApiInfor : AndroidApiInfor);
}

void SDK::SetLoadingShown(bool shown) {
	// The hub's own cover comes first, then the first link found in the scene; with neither, the
	// request is just logged.
	if (platform::GameObject* cover = loadingObj.get()) {
		cover->setActive(shown);
		return;
	}
	if (const auto links = findLinks<LoadingCoverLink>(true); !links.empty()) {
		links.front()->SetLoadingCoverShown(shown);
		return;
	}
	platform::logInfo(std::string("loading cover (none): ") + (shown ? "shown" : "hidden"));
}

void SDK::RunAfterRealSeconds(float seconds, std::function<void()> action) {
	startRoutine(afterRealSeconds(seconds, std::move(action)));
}

void SDK::RunNextFrame(std::function<void()> action) {
	startRoutine(afterFrame(std::move(action)));
}

// The parameters are taken by value because the routine outlives the call that started it, and
// references would dangle after the first wait. `action` must not be empty: calling an empty
// std::function throws.
platform::Routine SDK::afterRealSeconds(float seconds, std::function<void()> action) {
	co_await platform::WaitRealSeconds{seconds};
	action();
}

platform::Routine SDK::afterFrame(std::function<void()> action) {
	// Lets the current frame finish first, so the action does not run inside the caller's own
	// call.
	co_await platform::NextFrame{};
	action();
}
