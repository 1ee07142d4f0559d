// The hero screens' rules: prices and powers from the shipped tables, perks, the gold trade's price, the
// countdown of day-locked heroes, and the paid and free level steps on the real hub and advert hub.
#include "core/common/event_dispatcher.h"
#include "services/sdk.h"
#include "support/analytics_recorder.h"
#include "support/fake_ad_network.h"
#include "support/fake_remote_config.h"
#include "ui/common/abbreviation_utility.h"
#include "ui/heroes/hero_levels.h"
#include "ui/heroes/hero_upgrade.h"

#include "../../core/data/hub_fixture.h"
#include "../../services/sdk_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

using testing_support::AnalyticsRecorder;
using testing_support::FakeAdNetwork;
using Outcome = hero_upgrade::Purchase::Outcome;

namespace {

// ---------------------------------------------------------------- rules without the hub

/// Row `row` of a shipped table, its cells as numbers.
std::vector<double> tableRow(const char* file, std::size_t row) {
	std::ifstream in(std::filesystem::path(ZG_SOURCE_DIR) / "content" / "text" / file);
	std::string line;
	// The reading happens in the condition and the body is empty: after row + 1 reads, `line`
	// holds the wanted row, counted from 0.
	for (std::size_t i = 0; i <= row && std::getline(in, line); ++i) {
	}
	std::vector<double> cells;
	std::stringstream cellsOf(line);
	for (std::string cell; std::getline(cellsOf, cell, ',');) {
		// stod throws on a cell that does not start with a number, so a table with a header row or
		// an empty cell would end the test with an exception.
		cells.push_back(std::stod(cell));
	}
	return cells;
}

TEST(HeroLevelsTest, PerkProgressEveryTwentyFiveLevels) {
	struct Case {
		std::int32_t level;
		float fill;
		std::int32_t step;
		std::int32_t lastPerk;
	};
	// A perk comes every 25 levels and there are six. Level 49 is 24 steps past the first perk:
	// fill 24 / 25 = 0.96, last perk 49 / 25 - 1 = 0. Before level 25 the index is -1, and at
	// level 400 it would be 15 but is held at 5, the last one.
	const Case cases[] = {{1, 0.04f, 1, -1},  {24, 0.96f, 24, -1}, {25, 0.0f, 0, 0},
						  {49, 0.96f, 24, 0}, {150, 0.0f, 0, 5},   {400, 0.0f, 0, 5}};
	for (const Case& c : cases) {
		const PerkProgress p = heroPerkProgress(c.level, 25, 6);
		EXPECT_FLOAT_EQ(p.fill, c.fill) << c.level;
		EXPECT_EQ(p.step, c.step) << c.level;
		EXPECT_EQ(p.lastPerk, c.lastPerk) << c.level;
	}
	// The first argument is the index of the last perk, level / 25 - 1: 75 gives 2, 100 gives 3
	// and 150 gives 5. An empty result means the list is not moved at all, which is not the same
	// as an offset of 0.
	EXPECT_FALSE(perkListOffset(2, 3, 104, 208)) << "level 75: the list stays put";
	EXPECT_EQ(perkListOffset(3, 3, 104, 208), 104.0f) << "level 100";
	EXPECT_EQ(perkListOffset(5, 3, 104, 208), 312.0f) << "level 150";
}

TEST(HeroLevelsTest, TradeGemsRoundUpAndAreRefusedWhenAGemBuysNothing) {
	struct Case {
		double missing;
		float goldPerGem;
		std::optional<std::int32_t> gems;
	};
	// The price is missing / goldPerGem rounded up, so 10.01 gold at 10 per gem costs 2, and the
	// tiniest gap still costs 1. A rate of zero, below zero or NaN gives no price at all. A result
	// too large for 32 bits is held at the maximum, since converting it directly would be
	// undefined.
	const Case cases[] = {
		{0.5, 10.0f, 1},
		{10.0, 10.0f, 1},
		{10.01, 10.0f, 2},
		{1e-9, 10.0f, 1},
		{100.0, 0.0f, std::nullopt},
		{100.0, -3.0f, std::nullopt},
		{100.0, std::numeric_limits<float>::quiet_NaN(), std::nullopt},
		{1e30, 1.0f, std::numeric_limits<std::int32_t>::max()},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(tradeGemsFor(c.missing, c.goldPerGem), c.gems) << c.missing << " / " << c.goldPerGem;
	}
}

TEST(HeroLevelsTest, CountdownsShowDaysOnlyWhenADayRemainsAndWaitForAKnownClock) {
	EXPECT_EQ(heroCountdownText(TimeSpan::FromParts(1, 0, 0, 0)), "1 00:00:00");
	EXPECT_EQ(heroCountdownText(TimeSpan::FromParts(0, 23, 59, 59)), "23:59:59");
	EXPECT_EQ(heroCountdownText(TimeSpan::FromParts(2, 3, 4, 5)), "2 03:04:05");
	// A span below zero shows as zeros, never with a minus sign.
	EXPECT_EQ(heroCountdownText(-TimeSpan::FromSeconds(5)), "00:00:00");

	const DateTime first = *DateTime::FromParts(2024, 3, 10, 10, 30);
	const DateTime now = first.AddHours(30);
	// The days count from the hour of the first entry, not from midnight: two days are 48 h, of
	// which 30 have passed, leaving 18.
	EXPECT_EQ(heroOpensIn(first, 2, true, now), TimeSpan::FromHours(18));
	EXPECT_FALSE(heroOpensIn(first, 2, false, now)) << "the clock does not know the time";
	EXPECT_FALSE(heroOpensIn(DateTime::MinValue(), 2, true, now)) << "the first entry is not dated yet";
	// One day less 30 h is -6 h. A past opening is thus a negative span, distinct from the empty
	// result, which means that the time cannot be told.
	EXPECT_LT(*heroOpensIn(first, 1, true, now), TimeSpan::Zero()) << "the day has come";
}

// ---------------------------------------------------------------- on the hub

/// The hub on the shipped content with the advert hub on a scripted network.
class HeroUpgradeTest : public hub_test::HubTest {
protected:
	// The fakes are references and have to be bound here, which also puts them in place before
	// SetUp starts the SDK.
	HeroUpgradeTest()
		: remote(testing_support::FakeRemoteConfig::installIn(world())), ads(FakeAdNetwork::installIn(world())) {}

	void SetUp() override {
		AnalyticsRecorder::ensureFacade(world());
		hub = &startHub();
		platform::GameObject& object = world().createObject("SDK");
		// Kept inactive until its record and settings are in, since activation starts it. The
		// frames after that let it set up its network, which the ASSERT on AdNetwork confirms
		// before a test relies on it.
		object.setActive(false);
		SDK& created = object.addComponent<SDK>();
		created.settingsFile.clear();
		created.AndroidApiInfor = testing_support::SdkTest::adRecord();
		object.setActive(true);
		step(4);
		adverts = &created;
		ASSERT_NE(adverts->AdNetwork, nullptr);
		// A fake menu stands in for the real one, so the upgrade rules run without a tree of
		// screens.
		DataLoader::gui = &add<hub_test::FakeMenu>("Menu");
		// BuyLevel refuses a closed hero, so the hero used by the tests is opened by hand.
		record(kHero).isOpened = true;
	}

public:
	// These are public because a case table below calls cost() through a HeroUpgradeTest
	// reference, and a test derived from the fixture may not reach a protected member through its
	// base type.
	static SaveData::HeroData& record(HeroKind kind) {
		return (*DataLoader::playerData->heroData)[static_cast<std::size_t>(kind)];
	}
	// The price of the step from `level` to the next. Only for levels below the top, where Cost
	// has a value to dereference.
	std::int32_t cost(std::int32_t level) const {
		return *hero_upgrade::levelsOf(*hero_upgrade::definitionOf(*hub, kHero)).Cost(level);
	}
	// Reads the save rather than the data in memory, so it shows whether a step was stored.
	std::int32_t storedLevel() const {
		return savedRecord()->heroData->at(static_cast<std::size_t>(kHero)).currentLevel;
	}

protected:
	/// Watches the shown video to its end (or closes it early) and waits for the answer.
	void answerVideo(bool watched) {
		// One frame for the request to reach the network before it is answered. The reward must be
		// earned before the close: a close without it counts as a video broken off. The wait at
		// the end covers the delay between the close and the answer.
		step();
		if (watched) {
			ads.earn();
		}
		ads.close(FakeAdNetwork::Kind::Rewarded);
		advance(1.3);
	}

	static constexpr HeroKind kHero = HeroKind::SHOTGUN;
	testing_support::FakeRemoteConfig& remote;
	FakeAdNetwork& ads;
	AnalyticsRecorder analytics;
	DataLoader* hub = nullptr;
	SDK* adverts = nullptr;
};

TEST_F(HeroUpgradeTest, CostAndPowerComeFromTheTablesAtTheFirstAndTopLevels) {
	const Survivors& hero = *hero_upgrade::definitionOf(*hub, HeroKind::AUTOMATIC);
	const HeroLevelTable levels = hero_upgrade::levelsOf(hero);
	ASSERT_EQ(hero_upgrade::maxLevel(), 150);
	const std::vector<double> costs = tableRow("survivorLevels.txt", 0);
	// The two tables lie differently. Costs fill one row, indexed by the current level, so
	// costs[1] pays for 1 to 2. Powers take one row per level, row 0 being level 1, and this
	// hero's power is ten times the first cell.
	auto power = [](std::size_t row) { return 10.0f * static_cast<float>(tableRow("survivorPowers.txt", row)[0]); };
	struct Case {
		std::int32_t level;
		std::optional<std::int32_t> cost;
		float power;
		std::optional<float> gain;
	};
	// Levels outside the table are held at its ends: 0 answers like 1 and 170 like 150. At the
	// top, cost and gain are empty rather than 0, so a missing step cannot be taken for a free
	// one.
	const Case cases[] = {
		{1, static_cast<std::int32_t>(costs[1]), power(0), power(1) - power(0)},
		{2, static_cast<std::int32_t>(costs[2]), power(1), power(2) - power(1)},
		{149, static_cast<std::int32_t>(costs[149]), power(148), power(149) - power(148)},
		{150, std::nullopt, power(149), std::nullopt},
		{170, std::nullopt, power(149), std::nullopt},
		{0, static_cast<std::int32_t>(costs[1]), power(0), power(1) - power(0)},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(levels.Cost(c.level), c.cost) << c.level;
		EXPECT_FLOAT_EQ(levels.GetLevelPower(c.level), c.power) << c.level;
		EXPECT_EQ(levels.Gain(c.level).has_value(), c.gain.has_value()) << c.level;
		if (c.gain) {
			EXPECT_FLOAT_EQ(*levels.Gain(c.level), *c.gain) << c.level;
		}
	}
	EXPECT_EQ(heroPowerText(levels.GetLevelPower(1) * 1.5, *levels.Gain(1) * 1.5), "<color=#ffffff>750</color>+15");
	EXPECT_EQ(heroPowerText(levels.GetLevelPower(150), std::nullopt),
			  "<color=#ffffff>" + AbbreviationUtility::AbbreviateNumber(power(149), 2) + "</color>");
}

TEST_F(HeroUpgradeTest, ADoubleTapWithGoldForOneStepPaysOnceAndAsksForTheRest) {
	// Gold for exactly one step. The second purchase therefore finds nothing left and lacks the
	// full cost(2).
	DataLoader::playerData->money = cost(1);
	std::vector<std::int32_t> levelsSeen;
	// Notes the hero's level at each posting, which shows when the event is sent relative to the
	// change. Two entries in the end also mean that the refused purchase posted nothing.
	struct Listener : platform::Component {
		void heard(platform::Component*, const Morvid::EventParameter&) { seen->push_back(record(kHero).currentLevel); }
		std::vector<std::int32_t>* seen = nullptr;
	};
	Listener& listener = add<Listener>("Listener");
	listener.seen = &levelsSeen;
	Morvid::EventDispatcher::RegisterListener(Morvid::EventID::UpgradeHeros, {listener, &Listener::heard});

	const hero_upgrade::Purchase first = hero_upgrade::BuyLevel(*hub, kHero);
	const hero_upgrade::Purchase second = hero_upgrade::BuyLevel(*hub, kHero);
	// The listener writes into a local vector and the dispatcher outlives this test, so it has to
	// be cleared before the test returns.
	Morvid::EventDispatcher::ClearAllListener();

	EXPECT_EQ(first.outcome, Outcome::Upgraded);
	EXPECT_EQ(second.outcome, Outcome::NotEnoughGold);
	EXPECT_DOUBLE_EQ(second.missing, cost(2));
	EXPECT_EQ(record(kHero).currentLevel, 2);
	EXPECT_DOUBLE_EQ(DataLoader::playerData->money, 0.0) << "gold equal to the cost is enough";
	EXPECT_EQ(storedLevel(), 2) << "the step is saved";
	EXPECT_EQ(levelsSeen, (std::vector<std::int32_t>{1, 2})) << "posted before and after the level changed";
	EXPECT_TRUE(analytics.loggedOnce("HeroUpgrade", {{"HeroType", "SHOTGUN"}, {"Level", "2"}}));
}

TEST_F(HeroUpgradeTest, PaidStepsAreRefusedBelowTheCostAtTheTopAndForClosedHeroes) {
	struct Case {
		const char* name;
		std::function<void(HeroUpgradeTest&)> prepare;
		Outcome outcome;
		double missing;
	};
	const Case cases[] = {
		{"one gold short", [](HeroUpgradeTest& t) { DataLoader::playerData->money = t.cost(1) - 1; },
		 Outcome::NotEnoughGold, 1.0},
		{"at the top", [](HeroUpgradeTest&) { record(kHero).currentLevel = 150; }, Outcome::Refused, 0.0},
		{"past the top", [](HeroUpgradeTest&) { record(kHero).currentLevel = 151; }, Outcome::Refused, 0.0},
		{"closed", [](HeroUpgradeTest&) { record(kHero).isOpened = false; }, Outcome::Refused, 0.0},
	};
	for (const Case& c : cases) {
		// Everything is reset before each case, with gold for any step, so that the refusals at
		// the top and for a closed hero cannot come from a lack of gold.
		DataLoader::playerData->money = 1e12;
		record(kHero).currentLevel = 1;
		record(kHero).isOpened = true;
		c.prepare(*this);
		// Read after prepare, whose own changes to gold and level would otherwise look like a
		// charge.
		const double gold = DataLoader::playerData->money;
		const std::int32_t level = record(kHero).currentLevel;
		const hero_upgrade::Purchase result = hero_upgrade::BuyLevel(*hub, kHero);
		EXPECT_EQ(result.outcome, c.outcome) << c.name;
		// The missing amount is filled only when gold is the obstacle. The other refusals report
		// 0, as more gold would not help them.
		EXPECT_DOUBLE_EQ(result.missing, c.missing) << c.name;
		EXPECT_DOUBLE_EQ(DataLoader::playerData->money, gold) << c.name << ": nothing charged";
		EXPECT_EQ(record(kHero).currentLevel, level) << c.name;
	}
	EXPECT_TRUE(analytics.notLogged("HeroUpgrade"));
}

TEST_F(HeroUpgradeTest, AWatchedVideoGivesOneFreeLevelHoweverOftenTheOfferIsTapped) {
	hero_upgrade::FreeLevel free;
	int granted = 0;
	// Request takes the hero, a check whether the offer still stands, and a call made when the
	// level is granted. It returns true only if a video was really asked for.
	auto request = [&] {
		return free.Request(
			kHero, [] { return true; }, [&] { ++granted; });
	};
	EXPECT_TRUE(request());
	EXPECT_FALSE(request()) << "a second tap while the video runs asks for nothing";
	answerVideo(true);
	EXPECT_EQ(record(kHero).currentLevel, 2);
	EXPECT_EQ(granted, 1);
	EXPECT_DOUBLE_EQ(DataLoader::playerData->money, 0.0) << "free";
	EXPECT_EQ(storedLevel(), 2);
	EXPECT_TRUE(analytics.notLogged("HeroUpgrade"));
	EXPECT_FALSE(free.pending());
}

TEST_F(HeroUpgradeTest, TheFreeLevelIsCheckedAgainWhenTheVideoAnswers) {
	// `meanwhile` runs between the request and the answer, and offerHeld is what the offer check
	// returns from then on. Except for the first case the video is watched to its end, so only the
	// second check can hold back the level.
	struct Case {
		const char* name;
		bool watched;
		std::function<void()> meanwhile;
		bool offerHeld;
	};
	const Case cases[] = {
		{"closed early", false, [] {}, true},
		{"raised to the top meanwhile", true, [] { record(kHero).currentLevel = 150; }, true},
		{"offer withdrawn meanwhile", true, [] {}, false},
		{"hero closed meanwhile", true, [] { record(kHero).isOpened = false; }, true},
	};
	for (const Case& c : cases) {
		record(kHero).currentLevel = 1;
		record(kHero).isOpened = true;
		// Captured by reference, so the change made after the request is what the check sees when
		// the answer arrives. Both locals are declared before `free` and so outlive it.
		bool offer = true;
		int granted = 0;
		hero_upgrade::FreeLevel free;
		ASSERT_TRUE(free.Request(
			kHero, [&] { return offer; }, [&] { ++granted; }))
			<< c.name;
		c.meanwhile();
		offer = c.offerHeld;
		// Taken after `meanwhile`: for the hero raised to the top, 150 is the level that must not
		// move.
		const std::int32_t level = record(kHero).currentLevel;
		answerVideo(c.watched);
		EXPECT_EQ(record(kHero).currentLevel, level) << c.name;
		EXPECT_EQ(granted, 0) << c.name;
		EXPECT_FALSE(free.pending()) << c.name << ": a new request may follow";
	}
}

TEST_F(HeroUpgradeTest, NoVideoIsAskedForAHeroThatCannotTakeTheLevelOrWithoutTheAdLayer) {
	hero_upgrade::FreeLevel free;
	// The offer check also runs at the request itself, so no video is spent on a level that could
	// not be given.
	EXPECT_FALSE(free.Request(kHero, [] { return false; }, {}));
	adverts->AdNetwork.reset();
	EXPECT_FALSE(free.Request(kHero, [] { return true; }, {})) << "the request would be dropped unanswered";
	EXPECT_FALSE(free.pending());
}

TEST_F(HeroUpgradeTest, AnAnswerTakenOverByAnotherVideoRequestDoesNotBlockTheOffer) {
	hero_upgrade::FreeLevel free;
	ASSERT_TRUE(free.Request(kHero, [] { return true; }, {}));
	bool other = false;
	// The second request takes over the answer, so the hero's own callback is not the one that
	// hears of the video. pending() must still fall back to false, or the offer would stay blocked
	// for good.
	adverts->ShowReward([&](bool) { other = true; });
	answerVideo(true);
	EXPECT_TRUE(other);
	EXPECT_EQ(record(kHero).currentLevel, 1) << "the other request's video gives no hero level";
	EXPECT_FALSE(free.pending());
}

} // namespace
