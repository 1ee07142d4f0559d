// The hub's start: defaults, fetch, activation, the record, logging, the update offer and the ad layer.
#include "services/sdk_fixture.h"

#include "platform/scenefile/scene_file.h"
#include "platform/services/packages.h"
#include "services/ads_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

using namespace testing_support;
using platform::DependencyStatus;
using platform::FetchFailureReason;
using platform::FetchTaskStatus;
using platform::LastFetchStatus;

namespace {

class SdkStartTest : public SdkTest {
protected:
	// The server's record goes under this key. It must equal the key the hub asks for, or the hub
	// would read the build's default record instead.
	static constexpr const char* kKey = "test_apiInfor_android";
};

// Follows one successful start through the list of calls kept by the fake remote configuration.
// The interval tells the two records apart: 33 comes from the server, while the build's record is
// only the default.
TEST_F(SdkStartTest, StartRegistersDefaultsFetchesFreshActivatesAndReadsTheRecordAfterTheFetchEvent) {
	ApiInfor remoteRecord = adRecord();
	remoteRecord.InterstitialInterval = 33;
	remote.serverValues = std::map<std::string, std::string>{{kKey, remoteRecord.ToJson()}};
	// A copy of the calls made so far, taken inside the event. Comparing it with the full list
	// shows on which side of the event each call falls.
	std::vector<std::string> callsAtFetchEvent;
	// The listener gets the map by reference and adds to it before the hub hands it over, so its
	// entry must turn up in the defaults the fake received.
	SDK::OnSetDefault.addListener(
		[](std::map<std::string, std::string>& defaults) { defaults["moregameInfor_android"] = "{\"Moregames\":[]}"; });
	SDK::OnFetchCompleted.addListener([&] { callsAtFetchEvent = remote.calls; });

	SDK& hub = placeHub(adRecord());
	EXPECT_TRUE(remote.calls.empty()) << "the hub starts on its first frame, not when it wakes";
	step(4);

	// "fetch 0" is a fetch with a cache lifetime of zero seconds, so values fetched earlier are
	// not accepted as fresh. The order matters too: fetched values are served only once activated,
	// and the record must be read after that.
	const std::vector<std::string> expected = {"checkAndFixDependencies", "setDefaults", "fetch 0", "activateFetched",
											   std::string("getString ") + kKey};
	EXPECT_EQ(remote.calls, expected);
	EXPECT_EQ(callsAtFetchEvent, std::vector<std::string>(expected.begin(), expected.end() - 1))
		<< "the fetch event comes after the activation and before the record is read";
	EXPECT_EQ(remote.defaults.at(kKey), adRecord().ToJson());
	EXPECT_EQ(remote.defaults.count("moregameInfor_android"), 1u) << "listeners add their defaults first";
	ASSERT_TRUE(hub.ApiInfor.has_value());
	EXPECT_EQ(hub.ApiInfor->InterstitialInterval, 33);
	EXPECT_NE(hub.AdNetwork, nullptr);
	EXPECT_TRUE(SDK::IsServicesInitCompleted && SDK::IsServicesInitSuccess && SDK::IsServicesFetchCompleted);
	EXPECT_TRUE(log().contains("Tag Calverin log Fetching data..."));
	EXPECT_TRUE(log().contains("Tag Calverin log Fetch completed successfully!"));
	EXPECT_TRUE(log().contains("Remote data loaded and ready (last fetch time "));
}

// One outcome of the start. The member defaults describe a fetch that succeeds, so a row names
// only what differs from that.
struct FetchCase {
	const char* name;
	DependencyStatus dependency = DependencyStatus::Available;
	FetchTaskStatus task = FetchTaskStatus::RanToCompletion;
	LastFetchStatus last = LastFetchStatus::Success;
	FetchFailureReason reason = FetchFailureReason::Invalid;
	/// The server's value of the key; none: the server has none.
	std::optional<std::string> value{};
	/// Expected: the interval of the record read (0: no record), the lines logged, the fetch event.
	int interval = 0;
	// Each entry is looked for as a part of the log, so a row can leave out changing text such as
	// the time after "throttled until".
	std::vector<std::string> lines{};
	bool fetchEvent = true;
};

void PrintTo(const FetchCase& row, std::ostream* out) {
	*out << row.name;
}

// The remote record's interval is 33, the build's default 60. `lineBreak` goes after every comma, and a
// carriage return also into the one text, where JSON allows none.
std::string remoteText(const std::string& lineBreak = "") {
	// These fields are set by hand because the tests look at them later: the interval shows which
	// record was read, and the text shows whether it came through unharmed.
	ApiInfor record;
	record.IsEnableDebug = true;
	record.IsUseReward = true;
	record.InterstitialInterval = 33;
	record.whatNewVersion = "Fixes";
	std::string text = record.ToJson();
	// Puts a raw carriage return inside the string, giving "Fi\rxes". The test still expects
	// "Fixes", so the hub has to drop carriage returns before it parses.
	if (!lineBreak.empty()) {
		text.replace(text.find("Fixes"), 5, "Fi\rxes");
	}
	// Each search resumes behind the inserted break. With "\r\n" and a comma at 10, the break
	// fills 11 and 12 and the search goes on at 13. An empty break ends the loop at once, leaving
	// the text as it was.
	for (std::size_t at = text.find(','); at != std::string::npos && !lineBreak.empty();
		 at = text.find(',', at + lineBreak.size() + 1)) {
		text.insert(at + 1, lineBreak);
	}
	return text;
}

// Three results are possible: 33 when the server's record is used, 60 when the hub falls back on
// the build's record, and 0 when it has none. The throttled and pending rows keep a task that ran
// to completion, so the task's status alone does not tell whether the fetch succeeded.
const FetchCase kFetchCases[] = {
	{.name = "success", .value = remoteText(), .interval = 33},
	{.name = "server has no value", .interval = 60},
	{.name = "value edited with carriage returns", .value = remoteText("\r\n"), .interval = 33},
	{.name = "value that is not JSON",
	 .value = "{\"IsTest\": tru",
	 .interval = 60,
	 .lines = {"is unusable (not valid JSON)"}},
	{.name = "value with a field of the wrong type",
	 .value = "{\"InterstitialInterval\":\"soon\"}",
	 .interval = 60,
	 .lines = {"is unusable (InterstitialInterval must be a whole number)"}},
	{.name = "empty value", .value = "", .interval = 60, .lines = {"is unusable"}},
	{.name = "failed with an error",
	 .task = FetchTaskStatus::Faulted,
	 .last = LastFetchStatus::Failure,
	 .reason = FetchFailureReason::Error,
	 .interval = 60,
	 .lines = {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
	{.name = "throttled",
	 .last = LastFetchStatus::Failure,
	 .reason = FetchFailureReason::Throttled,
	 .interval = 60,
	 .lines = {"Fetch throttled until "}},
	{.name = "pending",
	 .last = LastFetchStatus::Pending,
	 .interval = 60,
	 .lines = {"Latest Fetch call still pending."}},
	{.name = "cancelled",
	 .task = FetchTaskStatus::Canceled,
	 .last = LastFetchStatus::Failure,
	 .interval = 60,
	 .lines = {"Fetch canceled."}},
	{.name = "client unavailable",
	 .dependency = DependencyStatus::UnavailableMissing,
	 .interval = 0,
	 .lines = {"Could not resolve all remote configuration dependencies: UnavailableMissing"},
	 .fetchEvent = false},
};

class SdkFetchOutcomeTest : public SdkStartTest, public ::testing::WithParamInterface<FetchCase> {};

// Sets the fake up from the row, runs the start, then checks the event, the log, the activation
// and the record. Adverts must start whenever there is a record, even if it is only the build's
// default.
TEST_P(SdkFetchOutcomeTest, LeavesTheRightRecordAndStartsAdvertsOnlyWithOne) {
	const FetchCase& row = GetParam();
	remote.dependency = row.dependency;
	remote.fetchTask = row.task;
	remote.fetchInfo.lastFetchStatus = row.last;
	remote.fetchInfo.lastFetchFailureReason = row.reason;
	// An unset map means the fetch brought nothing, while an empty map means the server answered
	// without this key. The fake stores fetched values only in the second case, so the two must be
	// kept apart.
	remote.serverValues.reset();
	if (row.last == LastFetchStatus::Success) {
		remote.serverValues.emplace();
		if (row.value) {
			(*remote.serverValues)[kKey] = *row.value;
		}
	}
	int fetchEvents = 0;
	SDK::OnFetchCompleted.addListener([&] { ++fetchEvents; });

	SDK& hub = placeHub(adRecord());
	step(6);

	EXPECT_EQ(fetchEvents, row.fetchEvent ? 1 : 0);
	for (const std::string& line : row.lines) {
		EXPECT_TRUE(log().contains(line)) << "missing line: " << line;
	}
	// Activation is read from the calls, since a fallback to the defaults would look the same in
	// the record whether or not it had happened.
	const bool activated = std::ranges::find(remote.calls, "activateFetched") != remote.calls.end();
	const bool fetched = row.dependency == DependencyStatus::Available;
	EXPECT_EQ(activated, fetched && row.last == LastFetchStatus::Success) << "only a successful fetch is activated";
	// Only the row with an unavailable client comes here. The hub counts as completed but not as
	// successful, and the return keeps the checks below from reading a record that is absent.
	if (row.interval == 0) {
		EXPECT_FALSE(hub.ApiInfor.has_value());
		EXPECT_EQ(hub.AdNetwork, nullptr);
		EXPECT_TRUE(SDK::IsServicesInitCompleted);
		EXPECT_FALSE(SDK::IsServicesInitSuccess);
		EXPECT_FALSE(SDK::IsServicesFetchCompleted);
		return;
	}
	ASSERT_TRUE(hub.ApiInfor.has_value());
	EXPECT_EQ(hub.ApiInfor->InterstitialInterval, row.interval);
	// Covers the plain success and the row with carriage returns; for the latter it proves that
	// the text lost the character put into its middle.
	if (row.interval == 33) {
		EXPECT_EQ(hub.ApiInfor->whatNewVersion, "Fixes");
	}
	EXPECT_NE(hub.AdNetwork, nullptr);
}

// A parameter name may not contain spaces, so "server has no value" becomes "serverhasnovalue".
// Names must still differ after that. The cast is needed because isalnum is undefined for negative
// char values.
INSTANTIATE_TEST_SUITE_P(Outcomes, SdkFetchOutcomeTest, ::testing::ValuesIn(kFetchCases), [](const auto& test) {
	std::string name = test.param.name;
	std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
	return name;
});

// Builds the hub from scene text instead of placeHub, so the settings file stays in use and
// supplies the key's prefix. It also checks that the object named in the text is linked to the
// hub's loadingObj field.
TEST_F(SdkStartTest, TheSceneFilePlacesTheHubWithItsCoverHiddenAndTheBuildsSettings) {
	auto read = platform::readSceneText(R"({"objects": [
		{"name": "LoadingCover"},
		{"name": "SDK", "components": [{"component": "SDK", "loadingObj": {"object": "LoadingCover"}}]},
		{"name": "AdsManager", "components": [{"component": "AdsManager"}]}]})",
										"scenes/MainScene.json");
	ASSERT_TRUE(read.ok()) << read.error().text();
	// The builder refers to the parsed text, which must therefore outlive the building of the
	// scene.
	world().scenes().registerScene(
		"MainScene", 1, [&](platform::World& w, platform::Scene&) { platform::buildScene(w, read.value()); });
	world().scenes().loadScene("MainScene");
	step(6);
	SDK* hub = SDK::instance.get();
	ASSERT_NE(hub, nullptr);
	ASSERT_NE(hub->loadingObj.get(), nullptr);
	EXPECT_EQ(hub->loadingObj->name(), "LoadingCover");
	EXPECT_FALSE(hub->loadingObj->activeSelf()) << "hidden when the hub starts";
	EXPECT_EQ(hub->GetKey(), "zg_apiInfor_android") << "the build's settings file";
	ASSERT_NE(hub->AdNetwork, nullptr);
	EXPECT_NE(AdsManager::instance(), nullptr);

	// Null stands for a caller that wants no answer. The cover comes up within the call, before
	// another frame runs.
	hub->ShowInter(nullptr);
	EXPECT_TRUE(hub->loadingObj->activeSelf()) << "the cover is the scene's object";
}

// The build's record and the server's differ only in IsEnableDebug, so logging that goes off
// proves the server's record was applied. Before the first frame it must still be on, or the lines
// of the start would be lost.
TEST_F(SdkStartTest, TheRecordSwitchesAllLoggingOnOrOff) {
	ApiInfor quiet = adRecord();
	quiet.IsEnableDebug = false;
	remote.serverValues = std::map<std::string, std::string>{{kKey, quiet.ToJson()}};
	placeHub(adRecord());
	EXPECT_TRUE(platform::loggingEnabled()) << "logging stays on until the record is read";
	step(4);
	EXPECT_FALSE(platform::loggingEnabled());
	// The start has already logged lines. Clearing them makes the empty list below speak for the
	// error alone.
	log().clear();
	platform::logError("not shown");
	EXPECT_TRUE(log().lines().empty());
}

// The hub is put together by hand because the flag has to be off before it wakes. The build's
// record is filled in, yet it must not become the active record without the remote configuration.
TEST_F(SdkStartTest, WithoutRemoteDataNothingIsFetchedAndNoAdvertRuns) {
	platform::GameObject& object = world().createObject("SDK");
	object.setActive(false);
	SDK& hub = object.addComponent<SDK>();
	hub.settingsFile.clear();
	hub.IsUseRemoteData = false;
	hub.AndroidApiInfor = adRecord();
	object.setActive(true);
	step(6);
	EXPECT_EQ(std::ranges::count(remote.calls, "fetch 0"), 0);
	EXPECT_FALSE(hub.ApiInfor.has_value());
	EXPECT_EQ(hub.AdNetwork, nullptr);
}

// Version 5 brings no dialog and 6 brings one, so the two rows stand on either side of the point
// where the offer begins.
TEST_F(SdkStartTest, ANewerVersionOffersTheUpdateWithoutHoldingBackTheAdverts) {
	struct Row {
		int remoteVersion;
		bool prompt;
	};
	for (const Row row : {Row{5, false}, Row{6, true}}) {
		SCOPED_TRACE(row.remoteVersion);
		ApiInfor record = adRecord();
		record.versionCode = row.remoteVersion;
		record.whatNewVersion = "New zombies";
		remote.serverValues = std::map<std::string, std::string>{{kKey, record.ToJson()}};
		// The menu serves both rows, so a dialog left from an earlier one would spoil the count.
		menu.dialogs.clear();
		SDK& hub = placeHub(adRecord());
		step(4);
		ASSERT_NE(hub.AdNetwork, nullptr) << "adverts start whether or not the prompt is answered";
		// This must stop the test on a wrong count, since the lines below read the first dialog.
		ASSERT_EQ(menu.dialogs.size(), row.prompt ? 1u : 0u);
		if (row.prompt) {
			EXPECT_EQ(menu.dialogs[0].title, "UPDATE");
			EXPECT_EQ(menu.dialogs[0].message, "New zombies");
			EXPECT_EQ(menu.dialogs[0].noLabel, "NO");
			EXPECT_EQ(menu.dialogs[0].yesLabel, "YES");
			// An empty callback means there is nothing to run on NO. The one for YES is called
			// here by hand, as the recorder presses no button.
			EXPECT_FALSE(menu.no) << "NO only closes the dialog";
			ASSERT_TRUE(menu.yes);
			menu.yes();
			EXPECT_EQ(urls->opened, std::vector<std::string>{"https://store.test/details?id=com.example.game"});
		}
		// The old hub must be gone before the next row places its own; the extra step gives the
		// destruction a frame to take effect.
		platform::destroy(hub.gameObject());
		step();
		urls->opened.clear();
	}
}

TEST_F(SdkStartTest, IsAppInstalledAsksThePackageManagerAndTreatsItsFailureAsNotInstalled) {
	// Stands for a platform whose package service is missing: every question ends in an exception,
	// which the hub must catch and log.
	struct Throwing final : platform::PackageManager {
		bool hasLaunchIntent(std::string_view) const override { throw std::runtime_error("no package service"); }
	};
	SDK& hub = startedHub(adRecord());
	platform::installService<platform::PackageManager>(
		world(), std::make_unique<platform::ListedPackages>(std::vector<std::string>{"com.other.game"}));
	EXPECT_TRUE(hub.IsAppInstalled("com.other.game"));
	EXPECT_TRUE(log().contains(" ********LaunchOtherApp com.other.game"));
	EXPECT_TRUE(log().contains("**** exist com.other.game"));
	EXPECT_FALSE(hub.IsAppInstalled("com.missing.game"));
	EXPECT_TRUE(log().contains("********* null com.missing.game"));

	// Replaces the list of packages. The package asked about was found a moment ago, so false can
	// now come only from the exception.
	platform::installService<platform::PackageManager>(world(), std::make_unique<Throwing>());
	EXPECT_FALSE(hub.IsAppInstalled("com.other.game"));
	EXPECT_TRUE(log().contains("exceptionno package service"));
}

} // namespace
