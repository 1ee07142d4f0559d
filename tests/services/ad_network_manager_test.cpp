// The advert layer on a scripted network: requests, retries, the interval, the cover, audio and callbacks.
#include "services/sdk_fixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace testing_support;

namespace {

using Steps = std::vector<std::string>;

// Scripts must be set before a hub starts, because the start-up itself already sends the first
// requests.
class AdvertTest : public SdkTest {
protected:
	/// A callback that records every answer.
	std::function<void(bool)> recordInto(std::vector<bool>& answers) {
		// Holds the vector by reference, so it has to outlive any answer still pending in the hub.
		return [&answers](bool value) { answers.push_back(value); };
	}
	FakeAdNetwork::Script& scriptOf(Kind kind) { return ads.script[static_cast<std::size_t>(kind)]; }
};

// Rewarded videos.

struct RewardCase {
	const char* name;
	ApiInfor record;
	FakeAdNetwork::Script script;
	/// What the test does after SDK.ShowReward, frame by frame.
	std::function<void(const std::function<void(int)>& frames, FakeAdNetwork&)> drive;
	std::vector<bool> answers;
	std::vector<std::string> toasts;
	// Expected "reward" values of the "Ads" service events, in sending order. A missing, extra or
	// swapped step fails the row.
	Steps steps;
};

void PrintTo(const RewardCase& row, std::ostream* out) {
	*out << row.name;
}

// Leaves only rewarded videos on. It can call adRecord from outside the fixture because that
// helper is public.
ApiInfor withRetries(int retries) {
	ApiInfor record = SdkTest::adRecord(retries);
	record.IsUseBanner = false;
	record.IsUseInterstitial = false;
	return record;
}

class RewardScenarioTest : public AdvertTest, public ::testing::WithParamInterface<RewardCase> {};

// Each row starts with the request made at hub start-up, before ShowReward is called. That is why
// failLoads = 2 is needed for the unavailable case: the first failure hits the start-up load and
// the second hits the load ShowReward asks for, giving request, failed, request, failed.
const RewardCase kRewardCases[] = {
	{"EarnedAndClosed",
	 withRetries(0),
	 {},
	 [](const auto& frames, FakeAdNetwork& ads) {
		 frames(1);
		 ads.earn();
		 ads.close(FakeAdNetwork::Kind::Rewarded);
		 // 70 frames outlast the one-second wait between the close and the answer, and also let
		 // the follow-up request finish loading.
		 frames(70);
	 },
	 {true},
	 {},
	 Steps{"request", "loaded", "opening", "finish", "rewarded", "closed", "request", "loaded"}},
	{"ClosedBeforeTheEnd",
	 withRetries(0),
	 {},
	 [](const auto& frames, FakeAdNetwork& ads) {
		 frames(1);
		 // Closing without earn() leaves out the "finish" step but still sends "rewarded", so that
		 // step alone doesn't mean a reward was won. The answer and the toast tell the outcomes
		 // apart.
		 ads.close(FakeAdNetwork::Kind::Rewarded);
		 frames(70);
	 },
	 {false},
	 {"Video Reward Not Completed"},
	 Steps{"request", "loaded", "opening", "rewarded", "closed", "request", "loaded"}},
	{"NotLoadedAndTheLoadFailsWithoutRetries",
	 withRetries(0),
	 {.failLoads = 2},
	 [](const auto& frames, FakeAdNetwork&) { frames(2); },
	 {false},
	 {"Video Ads are unavailable at the moment"},
	 Steps{"request", "failed", "request", "failed"}},
	{"AskedDuringItsLoadThenRetriedTwiceAndShown",
	 withRetries(2),
	 {.holdLoads = true},
	 [](const auto& frames, FakeAdNetwork& ads) {
		 // With loads held, each pass answers one request and gives a frame for the retry to go
		 // out. Two failures use up both retries (try_load1, try_load2) and the third load
		 // succeeds. The request made after the close is never answered, so the expected steps end
		 // in "request" without "loaded".
		 for (const bool loaded : {false, false, true}) {
			 ads.answerLoad(FakeAdNetwork::Kind::Rewarded, loaded);
			 frames(1);
		 }
		 frames(1);
		 ads.earn();
		 ads.close(FakeAdNetwork::Kind::Rewarded);
		 frames(70);
	 },
	 {true},
	 {},
	 Steps{"request", "failed", "try_load1", "request", "failed", "try_load2", "request", "loaded", "opening", "finish",
		   "rewarded", "closed", "request"}},
	{"LoadedButCannotBeShown",
	 withRetries(0),
	 {.failShow = true},
	 [](const auto& frames, FakeAdNetwork&) { frames(2); },
	 {false},
	 {"Video Ads are unavailable at the moment"},
	 Steps{"request", "loaded", "failed", "request", "loaded"}},
};

TEST_P(RewardScenarioTest, AnswersOnceWithTheOutcome) {
	const RewardCase& row = GetParam();
	// Must come before placeHub, or the start-up load would run with the default script.
	scriptOf(Kind::Rewarded) = row.script;
	SDK& hub = placeHub(row.record);
	step(4);
	ASSERT_NE(hub.AdNetwork, nullptr);
	std::vector<bool> answers;
	hub.ShowReward(recordInto(answers));
	// Checked before another frame runs. Even the rows that end in failure raise the cover first
	// and take it down later.
	EXPECT_TRUE(menu.coverShown) << "the cover is up while the video is prepared";
	row.drive([this](int frames) { step(frames); }, ads);

	// Comparing whole vectors also catches a second answer, which a check of the last value would
	// miss.
	EXPECT_EQ(answers, row.answers);
	EXPECT_EQ(menu.toasts, row.toasts);
	EXPECT_FALSE(menu.coverShown);
	EXPECT_FALSE(audio.listenerPaused());
	EXPECT_FALSE(hub.AdNetwork->isRewardShowing());
	EXPECT_EQ(steps("reward"), row.steps);
}

INSTANTIATE_TEST_SUITE_P(Rewarded, RewardScenarioTest, ::testing::ValuesIn(kRewardCases),
						 [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdvertTest, WithRewardedVideosOffEveryRequestEndsAtOnceWithFalse) {
	ApiInfor record = adRecord();
	record.IsUseReward = false;
	SDK& hub = startedHub(record);
	std::vector<bool> answers;
	// Drops cover changes recorded during start-up, so that the comparison below sees only those
	// of this request.
	menu.coverChanges.clear();
	hub.ShowReward(recordInto(answers));
	EXPECT_EQ(answers, std::vector<bool>{false});
	EXPECT_EQ(menu.coverChanges, (std::vector<bool>{true, false})) << "up and down in the same frame";
	EXPECT_TRUE(menu.toasts.empty());
	EXPECT_TRUE(log().contains("Tag Calverin log rewardBasedVideo null"));
	// No rewarded advert object is made at all, neither at start-up nor on request.
	EXPECT_EQ(ads.created(Kind::Rewarded), 0);
}

TEST_F(AdvertTest, TheRewardArrivesOneRealSecondAfterTheCloseEvenWhileTheGameIsFrozen) {
	SDK& hub = startedHub(adRecord());
	std::vector<bool> answers;
	hub.ShowReward(recordInto(answers));
	step();
	ads.earn();
	ads.close(Kind::Rewarded);
	// Frozen before the step that delivers the close, so the whole wait runs at scale 0. A wait on
	// scaled time would never end here.
	world().time().setTimeScale(0.0f);
	step();
	advance(0.9);
	EXPECT_TRUE(answers.empty()) << "the callback waits a second";
	EXPECT_TRUE(menu.coverShown);
	// 0.9 s plus 0.2 s passes the one-second mark.
	advance(0.2);
	EXPECT_EQ(answers, std::vector<bool>{true});
	EXPECT_FALSE(menu.coverShown);
	advance(2.0);
	EXPECT_EQ(answers.size(), 1u) << "exactly once";
}

TEST_F(AdvertTest, AudioPausesWhileAFullScreenAdvertIsOpenAndReturnsToWhatItWas) {
	// Both starting states are needed: code that simply unpaused on close would pass with false
	// and fail with true.
	for (const bool pausedBefore : {false, true}) {
		SCOPED_TRACE(pausedBefore);
		SDK& hub = startedHub(adRecord());
		audio.setListenerPaused(pausedBefore);
		hub.ShowReward([](bool) {});
		step();
		EXPECT_TRUE(audio.listenerPaused());
		ads.close(Kind::Rewarded);
		step();
		EXPECT_EQ(audio.listenerPaused(), pausedBefore) << "a sound switch the player set stays as it was";
		// Lets the delayed reward answer arrive before the hub is destroyed, so that nothing from
		// this round runs into the next.
		advance(1.5);
		platform::destroy(hub.gameObject());
		step();
	}
}

// A popup that asks for a video and credits its reward from the callback alone.
class VideoPopup final : public platform::Component {
public:
	void AskForVideo(int& gold) {
		// The gold belongs to the caller and is captured apart from the popup, while the popup is
		// held through a Ref. The credit therefore doesn't depend on the popup being alive.
		SDK::Instance()->ShowReward([&gold, self = platform::Ref<VideoPopup>(this)](bool success) {
			if (success) {
				gold += 100;
			}
			// get() gives null once the popup is destroyed, so only the popup's own flag is
			// skipped.
			if (VideoPopup* popup = self.get()) {
				popup->answered = true;
			}
		});
	}
	bool answered = false;
};

TEST_F(AdvertTest, ARewardIsCreditedInsideTheCallbackEvenWhenItsPopupClosedMeanwhile) {
	startedHub(adRecord());
	int gold = 0;
	platform::GameObject& popup = world().createObject("VideoPopup");
	popup.addComponent<VideoPopup>().AskForVideo(gold);
	step();
	ads.earn();
	ads.close(Kind::Rewarded);
	// Destroyed after the close is posted but before the answer, which comes a second later.
	platform::destroy(popup);
	advance(1.5);
	EXPECT_EQ(gold, 100);
	advance(1.0);
	EXPECT_EQ(gold, 100) << "credited once";
}

TEST_F(AdvertTest, WithoutTheAdLayerARewardRequestIsDroppedAndAnInterstitialReportsFalse) {
	// Has to be set before the hub starts, since this dependency status keeps the ad layer from
	// being created.
	remote.dependency = platform::DependencyStatus::UnavailableOther;
	SDK& hub = placeHub(adRecord());
	step(6);
	ASSERT_EQ(hub.AdNetwork, nullptr);
	menu.coverChanges.clear();
	int rewardAnswers = 0;
	hub.ShowReward([&](bool) { ++rewardAnswers; });
	std::vector<bool> interstitial;
	hub.ShowInter(recordInto(interstitial));
	// Long enough for a delayed answer to show up. The reward callback is never called here, so a
	// caller can't count on it to undo its own waiting state.
	step(90);
	EXPECT_EQ(rewardAnswers, 0);
	EXPECT_TRUE(menu.coverChanges.empty());
	EXPECT_EQ(interstitial, std::vector<bool>{false});
}

// Requests.

TEST_F(AdvertTest, EachKindKeepsOneRequestInFlight) {
	// Held loads keep each start-up request unanswered, so every call below meets a request
	// already in flight.
	for (const Kind kind : {Kind::Banner, Kind::Interstitial, Kind::Rewarded}) {
		scriptOf(kind).holdLoads = true;
	}
	SDK& hub = startedHub(adRecord());
	hub.ShowReward([](bool) {});
	hub.ShowReward([](bool) {});
	hub.ShowInter(nullptr);
	hub.ShowInter(nullptr);
	hub.ShowBanner();
	EXPECT_FALSE(hub.IsRewardLoaded());
	step(3);
	for (const Kind kind : {Kind::Banner, Kind::Interstitial, Kind::Rewarded}) {
		// The single advert and load are those from start-up. The repeated calls add none.
		EXPECT_EQ(ads.created(kind), 1);
		EXPECT_EQ(ads.loads(kind), 1);
	}
}

TEST_F(AdvertTest, AFailedLoadIsRetriedNumTryLoadTimesThenGivenUpUntilTheNextRequest) {
	// More failures than the six loads this test makes, so no load succeeds.
	scriptOf(Kind::Banner).failLoads = 100;
	ApiInfor record = adRecord(2);
	record.IsUseInterstitial = false;
	record.IsUseReward = false;
	SDK& hub = startedHub(record);
	step(5);
	// One first attempt plus NumTryLoad = 2 retries makes 3 loads. ShowBanner later starts another
	// round of 3, which gives the 6 checked below.
	EXPECT_EQ(ads.loads(Kind::Banner), 3);
	EXPECT_EQ(steps("banner"),
			  (Steps{"request", "failed", "try_load1", "request", "failed", "try_load2", "request", "failed"}));
	EXPECT_TRUE(log().contains("Tag Calverin log Banner try load 2/2"));
	hub.ShowBanner();
	step(5);
	EXPECT_EQ(ads.loads(Kind::Banner), 6) << "the count starts again with a new request";
}

TEST_F(AdvertTest, AReplacedAdvertsLateEventsAreIgnored) {
	scriptOf(Kind::Interstitial).holdLoads = true;
	SDK& hub = startedHub(adRecord());
	// Copied now because latest() returns the second advert once the first is replaced.
	std::function<void(platform::AdEvent)> stale = ads.latest(Kind::Interstitial)->post;
	ads.answerLoad(Kind::Interstitial, false);
	step();
	// No retries are set, so the failure leaves nothing in flight and the next ShowInter has to
	// create a new advert.
	ASSERT_EQ(ads.created(Kind::Interstitial), 1);
	hub.ShowInter(nullptr);
	ASSERT_EQ(ads.created(Kind::Interstitial), 2);
	stale({platform::AdEventKind::FailedToLoad, "late"});
	// If the stale failure had been taken for the second advert's, this call would find nothing in
	// flight and create a third.
	hub.ShowInter(nullptr);
	step();
	EXPECT_FALSE(log().contains("interstitial failed: late"));
	EXPECT_EQ(ads.created(Kind::Interstitial), 2) << "the new request is still the one in flight";
}

TEST_F(AdvertTest, TestModeServesTheSampleUnitsAndRequestsCarryOnlyTheSetOptions) {
	ApiInfor record = adRecord();
	record.IsTest = true;
	// The empty entries here and in KeyWords must be left out of the request, not sent as blank
	// values.
	record.TestDevices = {"device-1", ""};
	record.KeyWords = {"", "zombies"};
	record.MaxAdContentRating = MaxAdContentRating::PG;
	startedHub(record);
	EXPECT_EQ(ads.initialisedWith, "app");
	EXPECT_EQ(ads.latest(Kind::Banner)->unitId, "sample-banner");
	EXPECT_EQ(ads.latest(Kind::Interstitial)->unitId, "sample-interstitial");
	EXPECT_EQ(ads.latest(Kind::Rewarded)->unitId, "sample-rewarded");
	const platform::AdRequest& request = ads.latest(Kind::Rewarded)->lastRequest;
	EXPECT_EQ(request.testDevices, std::vector<std::string>{"device-1"});
	EXPECT_EQ(request.keywords, std::vector<std::string>{"zombies"});
	EXPECT_EQ(request.extras, (std::map<std::string, std::string>{{"max_ad_content_rating", "PG"}}));

	// A second Init with another record replaces the settings, so the earlier PG rating must not
	// linger in new requests.
	SDK::Instance()->AdNetwork->Init(adRecord());
	EXPECT_TRUE(SDK::Instance()->AdNetwork->GetAdRequest().extras.empty()) << "no rating extra for None";
}

TEST_F(AdvertTest, TheBannerStaysHiddenWhileNotWanted) {
	SDK& hub = placeHub(adRecord());
	// Static state, set before the hub's first frame so that the banner loads while unwanted.
	SDK::IsBannerShowing = false;
	step(4);
	EXPECT_TRUE(ads.latest(Kind::Banner)->hidden);
	hub.ShowBanner();
	EXPECT_FALSE(ads.latest(Kind::Banner)->hidden);
	hub.HideBanner();
	EXPECT_TRUE(ads.latest(Kind::Banner)->hidden);
}

// Interstitials.

TEST_F(AdvertTest, TheFirstInterstitialShowsAfterTheCoverAndAnswersOneFrameAfterItsClose) {
	SDK& hub = startedHub(adRecord());
	std::vector<bool> answers;
	hub.ShowInter(recordInto(answers));
	EXPECT_TRUE(menu.coverShown);
	// TimeLoading is 2 s: at 1.9 s nothing has been shown, at 2.1 s the cover is down and the
	// advert is up.
	advance(1.9);
	EXPECT_EQ(ads.latest(Kind::Interstitial)->shows, 0) << "the cover stays up for TimeLoading seconds";
	advance(0.2);
	EXPECT_FALSE(menu.coverShown);
	EXPECT_EQ(ads.latest(Kind::Interstitial)->shows, 1);
	// The opening event reaches the hub on the next frame, and only then is the audio paused.
	step();
	EXPECT_TRUE(audio.listenerPaused());
	ads.close(Kind::Interstitial);
	step();
	EXPECT_TRUE(answers.empty()) << "not in the frame the close arrives";
	EXPECT_FALSE(audio.listenerPaused());
	step();
	EXPECT_EQ(answers, std::vector<bool>{true});
	EXPECT_EQ(ads.created(Kind::Interstitial), 2) << "the next one is requested";
	EXPECT_EQ(steps("interstitial"), (Steps{"request", "loaded", "opening", "closed", "request", "loaded"}));
}

TEST_F(AdvertTest, TheIntervalCountsScaledGameTimeOnly) {
	SDK& hub = startedHub(adRecord());
	hub.ShowInter(nullptr);
	advance(2.5);
	ads.close(Kind::Interstitial);
	step(2);
	const auto tryShow = [&] {
		std::vector<bool> answers;
		hub.ShowInter(recordInto(answers));
		// A refusal answers inside the ShowInter call, while an accepted request has no answer
		// yet. An empty vector at this point therefore means accepted.
		const bool refused = answers == std::vector<bool>{false};
		if (!refused) {
			advance(2.5);
			ads.close(Kind::Interstitial);
			// The first frame delivers the close and the second the answer, while the local vector
			// it writes to still exists.
			step(2);
		}
		return !refused;
	};
	advance(30.0);
	EXPECT_FALSE(tryShow());
	world().time().setTimeScale(0.0f);
	advance(120.0);
	EXPECT_FALSE(tryShow()) << "time at scale 0 does not count";
	world().time().setTimeScale(2.0f);
	// Scale 2 turns 12.5 s into 25 s. With the 2.5 s and 30 s before, about 57.5 s have passed
	// since the first ShowInter, and 1.5 s more brings that to 60.5 s, past the interval of 60.
	// Refused attempts must not restart the count, or the last one would fail too.
	advance(12.5);
	EXPECT_FALSE(tryShow()) << "about 58 s of game time";
	advance(1.5);
	EXPECT_TRUE(tryShow()) << "about 61 s of game time";
}

TEST_F(AdvertTest, ARewardedVideoRestartsTheInterval) {
	SDK& hub = startedHub(adRecord());
	hub.ShowReward([](bool) {});
	step();
	ads.close(Kind::Rewarded);
	advance(1.5);
	std::vector<bool> answers;
	hub.ShowInter(recordInto(answers));
	// A first interstitial would normally be accepted at once, so this refusal comes from the
	// video shown just before.
	EXPECT_EQ(answers, std::vector<bool>{false});
	EXPECT_EQ(ads.latest(Kind::Interstitial)->shows, 0);
}

TEST_F(AdvertTest, AnInterstitialThatIsNotLoadedReportsFalseAndIsRequested) {
	// Fails the start-up load only. ShowInter then answers false without waiting and sends the
	// second load.
	scriptOf(Kind::Interstitial).failLoads = 1;
	SDK& hub = startedHub(adRecord());
	std::vector<bool> answers;
	hub.ShowInter(recordInto(answers));
	EXPECT_EQ(answers, std::vector<bool>{false});
	EXPECT_EQ(ads.loads(Kind::Interstitial), 2);
	EXPECT_FALSE(menu.coverShown);
}

TEST_F(AdvertTest, AnInterstitialWithoutACallbackStillShows) {
	SDK& hub = startedHub(adRecord());
	// Kept from before the show, because after the close latest() is the advert requested next.
	const FakeAdNetwork::Record* shown = ads.latest(Kind::Interstitial);
	hub.ShowInter(nullptr);
	advance(2.5);
	ads.close(Kind::Interstitial);
	step(3);
	EXPECT_EQ(shown->shows, 1);
	// Index 3 follows request, loaded and opening.
	EXPECT_EQ(steps("interstitial").at(3), "closed");
}

TEST_F(AdvertTest, AnInterstitialThatCannotBeShownLetsTheExitGoOn) {
	scriptOf(Kind::Interstitial).failShow = true;
	SDK& hub = startedHub(adRecord());
	std::vector<bool> answers;
	hub.ShowInter(recordInto(answers));
	advance(2.5);
	// The failure is reported only after the cover's wait, and the caller still gets its answer
	// and can move on.
	EXPECT_EQ(answers, std::vector<bool>{false});
	EXPECT_FALSE(audio.listenerPaused());
	EXPECT_EQ(ads.created(Kind::Interstitial), 2);
}

} // namespace
