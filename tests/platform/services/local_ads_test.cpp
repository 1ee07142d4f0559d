// The local test network: timed loads, the full-screen test advert with its countdown, the placeholder
// banner and the outcomes a setting can fix. Every event arrives on a later frame.
#include "platform/services/local_ads.h"
#include "platform/ui/ui_fixture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Events = std::vector<AdEventKind>;

// Runs adverts on the fixture's simulated time and records what their listeners hear. A test
// creates a network, normally initialises it, and moves time with advance or step before it looks
// at the events.
class LocalAdsTest : public testing_support::UiTest {
protected:
	// The waits in the tests are chosen around these two times: 0.4 s is enough for a load and 2.2
	// s for the reward. Changing either value means changing those waits.
	static LocalAdSettings settings(LocalAdOutcome outcome = LocalAdOutcome::Player) {
		LocalAdSettings s;
		s.outcome = outcome;
		s.loadSeconds = 0.3f;
		s.rewardSeconds = 2.0f;
		return s;
	}

	/// An advert of `make` whose events go into `events` (messages into `messages`).
	std::unique_ptr<Advert> listen(std::unique_ptr<Advert> advert) {
		// The listener captures the fixture, so an advert must not outlive it; the tests keep
		// theirs in local variables.
		advert->setListener([this](const AdEvent& event) {
			events.push_back(event.kind);
			messages.push_back(event.message);
		});
		return advert;
	}

	/// `advert` listened to, loaded and shown.
	std::unique_ptr<Advert> shown(std::unique_ptr<Advert> advert) {
		// The listener goes in before load so that the Loaded event is recorded too. The 0.4 s
		// outlast the 0.3 s load, and the step after show lets the Opening event arrive.
		advert = listen(std::move(advert));
		advert->load({});
		advance(0.4);
		advert->show();
		step();
		return advert;
	}
	std::unique_ptr<Advert> shownRewarded(LocalAdNetwork& network) { return shown(network.createRewarded("unit")); }

	// The listener fills both vectors together, but the looping tests clear only this one, so
	// their indexes match only where nothing was cleared.
	Events events;
	std::vector<std::string> messages;
};

TEST_F(LocalAdsTest, ALoadAnswersAfterItsTimeOnALaterFrame) {
	LocalAdNetwork network(world(), settings());
	network.initialize("app");
	auto advert = listen(network.createInterstitial("unit"));
	advert->load({});
	// 0.25 s falls short of the 0.3 s load time; the further 0.1 s makes 0.35 s and passes it.
	advance(0.25);
	EXPECT_TRUE(events.empty());
	EXPECT_FALSE(advert->isLoaded());
	advance(0.1);
	EXPECT_TRUE(advert->isLoaded());
	EXPECT_EQ(events, Events{AdEventKind::Loaded});
}

TEST_F(LocalAdsTest, ClosingAfterTheCountdownEarnsTheRewardAndClosingEarlyDoesNot) {
	LocalAdNetwork network(world(), settings());
	network.initialize("app");
	// 2.2 s outlasts the 2 s countdown and earns the reward, while 1.0 s closes the advert halfway
	// through it.
	for (const double watched : {2.2, 1.0}) {
		SCOPED_TRACE(watched);
		// The events belong to the fixture, so those of the previous pass must go before a new
		// advert is shown.
		events.clear();
		auto advert = shownRewarded(network);
		ASSERT_TRUE(driver.isVisible("TestAdvert/CloseButton"));
		EXPECT_EQ(driver.text("TestAdvert/Countdown"), "Reward in 2 s");
		advance(watched);
		ASSERT_TRUE(driver.click("TestAdvert/CloseButton")) << "the close button takes the press";
		// Closing is reported a frame after the click.
		step();
		const Events expected = watched > 2.0 ? Events{AdEventKind::Loaded, AdEventKind::Opening,
													   AdEventKind::EarnedReward, AdEventKind::Closed}
											  : Events{AdEventKind::Loaded, AdEventKind::Opening, AdEventKind::Closed};
		EXPECT_EQ(events, expected);
		EXPECT_EQ(driver.find("TestAdvert"), nullptr) << "the overlay is gone";
	}
}

TEST_F(LocalAdsTest, TheOverlayKeepsThePointerFromTheGameBeneath) {
	LocalAdNetwork network(world(), settings());
	network.initialize("app");
	int gameClicks = 0;
	// This button lies beneath the full-screen advert, which is created later and has to take the
	// press first.
	addButton("GameButton", Vec2(0.0f), Vec2(400.0f), gameClicks);
	auto advert = shownRewarded(network);
	EXPECT_FALSE(driver.click("GameButton"));
	EXPECT_EQ(gameClicks, 0);
}

// One fixed outcome and the exact sequence of events it must produce.
struct OutcomeCase {
	LocalAdOutcome outcome;
	Events events;
};

TEST_F(LocalAdsTest, AFixedOutcomeEndsEveryAdvertTheSameWay) {
	const OutcomeCase cases[] = {
		{LocalAdOutcome::Earned,
		 {AdEventKind::Loaded, AdEventKind::Opening, AdEventKind::EarnedReward, AdEventKind::Closed}},
		{LocalAdOutcome::Skipped, {AdEventKind::Loaded, AdEventKind::Opening, AdEventKind::Closed}},
		{LocalAdOutcome::NoFill, {AdEventKind::FailedToLoad, AdEventKind::FailedToShow}},
		{LocalAdOutcome::FailsToShow, {AdEventKind::Loaded, AdEventKind::FailedToShow}},
	};
	for (const OutcomeCase& row : cases) {
		SCOPED_TRACE(std::string(localAdOutcomeName(row.outcome)));
		events.clear();
		// Each row gets its own network because the outcome is part of the settings given to the
		// constructor. The advert is declared after it and so is destroyed first.
		LocalAdNetwork network(world(), settings(row.outcome));
		network.initialize("app");
		// The helper calls show even when the load failed, which is why NoFill expects
		// FailedToShow after FailedToLoad.
		auto advert = shownRewarded(network);
		// Nobody presses a button here: 3 s are more than the 2 s countdown, so a fixed outcome
		// must close the advert by itself.
		advance(3.0);
		EXPECT_EQ(events, row.events);
		EXPECT_EQ(driver.find("TestAdvert"), nullptr);
	}
}

TEST_F(LocalAdsTest, OutcomeNamesReadAsTheCommandLineWritesThem) {
	EXPECT_EQ(localAdOutcomeFromName("no-fill"), LocalAdOutcome::NoFill);
	// Upper case and underscores are accepted as well as lower case with hyphens; an unknown name
	// gives no value rather than a default.
	EXPECT_EQ(localAdOutcomeFromName("FAILS_TO_SHOW"), LocalAdOutcome::FailsToShow);
	EXPECT_EQ(localAdOutcomeFromName("earned"), LocalAdOutcome::Earned);
	EXPECT_EQ(localAdOutcomeFromName("sometimes"), std::nullopt);
}

TEST_F(LocalAdsTest, LoadsFailUntilTheNetworkIsInitialised) {
	LocalAdNetwork network(world(), settings());
	// initialize is left out on purpose. The load still answers through the listener, with the
	// message from the settings, instead of failing inside the call.
	auto advert = listen(network.createRewarded("unit"));
	advert->load({});
	advance(0.4);
	EXPECT_EQ(events, Events{AdEventKind::FailedToLoad});
	EXPECT_EQ(messages.front(), settings().notInitialisedMessage);
}

TEST_F(LocalAdsTest, TheBannerIsALabelledPlaceholderAtTheTopRightThatLeavesWithItsAdvert) {
	LocalAdNetwork network(world(), settings());
	network.initialize("app");
	auto banner = listen(network.createBanner("unit", AdPosition::TopRight));
	banner->load({});
	advance(0.4);
	ASSERT_TRUE(driver.isVisible("TestBanner/Banner"));
	EXPECT_EQ(driver.text("TestBanner/Banner"), "Test banner");
	const auto centre = driver.screenCentre("TestBanner/Banner");
	ASSERT_TRUE(centre.has_value());
	// The centre must lie in the right half and the upper half of the reference canvas, which
	// leaves the exact margin free to change.
	EXPECT_GT(centre->x, kCanvasReferenceSize.x / 2.0f);
	EXPECT_LT(centre->y, kCanvasReferenceSize.y / 2.0f) << "window pixels run down";
	// Hiding and showing take effect at once, without a step; the removal after reset is checked
	// one frame later.
	banner->hide();
	EXPECT_FALSE(driver.isVisible("TestBanner/Banner"));
	banner->show();
	EXPECT_TRUE(driver.isVisible("TestBanner/Banner"));
	banner.reset();
	step();
	EXPECT_EQ(driver.find("TestBanner"), nullptr);
}

TEST_F(LocalAdsTest, TheVisitButtonReportsLeavingAndTheAdvertStaysOpen) {
	LocalAdNetwork network(world(), settings());
	network.initialize("app");
	auto advert = shown(network.createInterstitial("unit"));
	ASSERT_TRUE(driver.click("TestAdvert/VisitButton"));
	step();
	// There is no Closed event: visiting leaves the advert open, and the player still has to close
	// it.
	EXPECT_EQ(events, (Events{AdEventKind::Loaded, AdEventKind::Opening, AdEventKind::LeftApplication}));
	EXPECT_TRUE(driver.isVisible("TestAdvert"));
}

TEST_F(LocalAdsTest, EventsOfADestroyedAdvertAreDropped) {
	LocalAdNetwork network(world(), settings());
	network.initialize("app");
	auto advert = listen(network.createRewarded("unit"));
	advert->load({});
	advance(0.2);
	// The advert goes at 0.2 s with its load pending. Time then runs to 0.6 s, past the moment
	// when the answer was due, to show that it is not delivered.
	advert.reset();
	advance(0.4);
	EXPECT_TRUE(events.empty());
}

} // namespace
