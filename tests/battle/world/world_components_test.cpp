/*
 * Checks weather, walls, props, a key widget and event lists, each with the smallest setup it
 * needs. Objects whose components read their settings on waking are created inactive, filled and
 * only then activated. Steps or simulated time then let components start, bodies move and triggers
 * fire before anything is asserted. The text replacement and event list tests need no world, but
 * the event lists are shared through static accessors, so that test unsubscribes whatever it adds.
 */
#include "battle/world/closed_wall.h"
#include "battle/world/disenble_key.h"
#include "battle/world/event_aggregator.h"
#include "battle/world/weather_manager.h"
#include "battle/world/world_props.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"

#include "../../core/data/hub_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::HeadlessWorldTest;

class Weather : public HeadlessWorldTest {
protected:
	// Entry i gets weights[i] and a hidden object of its own. All entries share one weather type,
	// so only weight and position can tell them apart.
	WeatherManager& manager(const std::vector<std::int32_t>& weights) {
		WeatherManager& weather = world().createObject("Weather").addComponent<WeatherManager>();
		for (std::size_t i = 0; i < weights.size(); ++i) {
			platform::GameObject& shown = world().createObject("W" + std::to_string(i));
			shown.setActive(false);
			weather.weatherWeights.push_back({WeatherManager::WeatherType::Rain, &shown, weights[i]});
		}
		return weather;
	}
	int shownIndex(const WeatherManager& weather) const {
		// Stays -1 when no weather is shown.
		int shown = -1;
		for (std::size_t i = 0; i < weather.weatherWeights.size(); ++i) {
			if (weather.weatherWeights[i].obj->activeSelf()) {
				EXPECT_EQ(shown, -1) << "one weather at a time";
				shown = static_cast<int>(i);
			}
		}
		return shown;
	}
};

TEST_F(Weather, ADrawPicksByWeightAndNeverAnEntryOfWeightZero) {
	WeatherManager& weather = manager({1, 0, 3});
	int counts[3] = {};
	for (int draw = 0; draw < 4000; ++draw) {
		weather.EnableRandomWeather();
		++counts[shownIndex(weather)];
	}
	EXPECT_EQ(counts[1], 0);
	const double ratio = static_cast<double>(counts[2]) / counts[0];
	// Weights 1 and 3 give about 1000 and 3000 of the 4000 draws. The tolerance leaves room for
	// chance: the first count may lie anywhere from about 910 to 1111.
	EXPECT_NEAR(ratio, 3.0, 0.4);
}

TEST_F(Weather, NoWeightAtAllShowsTheFirstEntryWithAWarning) {
	WeatherManager& weather = manager({0, 0});
	weather.EnableRandomWeather();
	// The fallback shows index 0 although its weight is zero, the one exception to the rule that
	// such entries aren't drawn.
	EXPECT_EQ(shownIndex(weather), 0);
	EXPECT_TRUE(log().contains("Something Wrong With Weather Weights"));
}

TEST(WallText, OnlyAStandaloneXBecomesTheLevel) {
	// An x touching a Latin letter stays, as in Exit, max and xx. Spaces, a colon, the ends of the
	// text and Japanese characters all leave an x standalone.
	const std::pair<const char*, const char*> cases[] = {
		{"Reach level x to unlock", "Reach level 7 to unlock"},
		{"Exit x: max x", "Exit 7: max 7"},
		{"x", "7"},
		{"xx marks", "xx marks"},
		{"レベルxで解放", "レベル7で解放"},
		{"Erreiche Level x zum Freischalten", "Erreiche Level 7 zum Freischalten"},
	};
	for (const auto& [text, expected] : cases) {
		EXPECT_EQ(replaceStandaloneX(text, "7"), expected);
	}
}

class Walls : public hub_test::HubTest {
protected:
	ClosedWall& wall(std::int32_t level) {
		platform::GameObject& object = world().createObject("Wall");
		// The wall compares its level as soon as it starts, so level and label must be in place
		// before it is activated.
		object.setActive(false);
		ClosedWall& created = object.addComponent<ClosedWall>();
		created.levelRequired = level;
		platform::GameObject& label = world().createObject("Label", &object.transform());
		created.levelText = &label.addComponent<platform::TextMesh>();
		object.setActive(true);
		return created;
	}
};

TEST_F(Walls, AWallWhoseLevelIsReachedGoesAsSoonAsItStartsOthersWhenTheLevelComes) {
	startHub();
	// A Ref turns empty once its object is destroyed, so a wall can still be asked about after it
	// has gone.
	const platform::Ref<ClosedWall> open = &wall(1);
	const platform::Ref<ClosedWall> closed = &wall(3);
	step(2);
	EXPECT_FALSE(open);
	ASSERT_TRUE(closed);
	EXPECT_EQ(closed->levelText->text, "") << "no language manager: the text is left alone";
	// Level 2 falls one short of the required 3 and changes nothing; 3 itself is enough. The step
	// after each call gives a removed wall time to go.
	closed->Check(2);
	step();
	EXPECT_TRUE(closed);
	closed->Check(3);
	step();
	EXPECT_FALSE(closed);
}

/// A hero body walking into props.
class Props : public HeadlessWorldTest {
protected:
	// Colliders read their settings when they wake, so objects are filled while inactive.
	platform::Rigidbody& hero(platform::Vec3 at, platform::Vec3 velocity) {
		platform::GameObject& object = world().createObject("Hero");
		object.setActive(false);
		object.setTag("Survivor");
		object.transform().setPosition(at);
		auto& body = object.addComponent<platform::Rigidbody>();
		object.addComponent<platform::Collider>().radius = 0.35f;
		object.setActive(true);
		step();
		// Set after activation and a step, when the body already takes part in the simulation.
		body.setVelocity(velocity);
		return body;
	}
	template <class T> platform::GameObject& prop(platform::Vec3 at) {
		platform::GameObject& object = world().createObject("Prop");
		object.setActive(false);
		object.transform().setPosition(at);
		auto& trigger = object.addComponent<platform::Collider>();
		trigger.radius = 1.0f;
		// A trigger reports the overlap without stopping the hero, so the body walks on through
		// the prop.
		trigger.isTrigger = true;
		object.addComponent<T>();
		object.setActive(true);
		return object;
	}
};

TEST_F(Props, TreesShakeAndPropsHideWhenAHeroWalksIn) {
	platform::GameObject& tree = prop<TreeFx>({0, 0, 5});
	platform::GameObject& leavesObject = world().createObject("Leaves", &tree.transform());
	auto& leaves = leavesObject.addComponent<platform::ParticleEffect>("leaves");
	platform::GameObject& box = prop<Destroy>({3, 0, 5});
	platform::GameObject& bag = prop<DestroyIdle>({-3, 0, 5});
	// No hero comes near x 30, so this one shows that props hide on contact and not merely with
	// time.
	platform::GameObject& untouched = prop<Destroy>({30, 0, 5});
	step();
	EXPECT_FALSE(leaves.isPlaying());
	// At 5 per second a hero covers about 6 units in 1.2 s. It touches its prop when the gap falls
	// to 1 + 0.35, after some 3.65 units or 0.73 s. The lanes lie 3 apart, so each hero meets only
	// the prop ahead of it.
	hero({0, 0, 0}, {0, 0, 5});
	hero({3, 0, 0}, {0, 0, 5});
	hero({-3, 0, 0}, {0, 0, 5});
	advance(1.2);
	EXPECT_TRUE(leaves.isPlaying());
	EXPECT_FALSE(box.activeSelf());
	EXPECT_FALSE(bag.activeSelf());
	EXPECT_TRUE(untouched.activeSelf());
}

TEST_F(Props, AnObjectMarkedToStayOutlivesItsScene) {
	// Both objects are made by the scene's own callback and so belong to it; the component is the
	// only difference when the scene is unloaded.
	world().scenes().registerScene("Level", 1, [](platform::World& w, platform::Scene&) {
		w.createObject("Kept").addComponent<KeepAcrossScenes>();
		w.createObject("Gone");
	});
	world().scenes().loadSceneAsync("Level");
	// Loading is asynchronous, as is unloading below, so each gets two steps to finish.
	step(2);
	world().scenes().unloadSceneAsync("Level");
	step(2);
	EXPECT_NE(world().find("Kept"), nullptr);
	EXPECT_EQ(world().find("Gone"), nullptr);
}

TEST_F(Props, TheKeyWidgetLogsKeysSwallowsTheSpaceBarAndKeepsWhatWasTyped) {
	DisenbleKey& widget = world().createObject("Keys").addComponent<DisenbleKey>();
	EXPECT_EQ(widget.text, "I bet you can't type an A!");
	widget.text.clear();
	int frame = 0;
	// The counter spreads the input over frames: A goes down in the second, then A goes up and the
	// space bar goes down in the third.
	world().system<platform::InputSystem>().addFeeder([&frame](platform::Input& input) {
		++frame;
		if (frame == 2) {
			input.feedKey(platform::Key::A, true);
			input.feedText("a");
		}
		if (frame == 3) {
			input.feedKey(platform::Key::A, false);
			input.feedKey(platform::Key::Space, true);
			// The space arrives as text as well as a key press, so a final text of just "a" shows
			// that the widget held it back.
			input.feedText(" ");
		}
	});
	step(4);
	EXPECT_TRUE(log().contains("Detected key code: " + std::to_string(static_cast<int>(platform::Key::A))));
	EXPECT_EQ(log().count("ddfsfs"), 1u);
	EXPECT_EQ(widget.text, "a");
}

TEST(EventLists, CallInSubscriptionOrderAndForgetAnUnsubscribedCallback) {
	std::vector<int> seen;
	// The list outlives this test and the callbacks refer to local variables, so both must be
	// unsubscribed before the test ends.
	GameOverEvent& won = EventAggregator::YouWin();
	const auto first = won.Subscribe([&](std::int32_t value) { seen.push_back(value); });
	const auto second = won.Subscribe([&](std::int32_t value) { seen.push_back(value * 10); });
	// Publishing 2 records 2 and then 20. Once the first callback has left, publishing 3 records
	// only 30.
	won.Publish(2);
	won.UnSubscribe(first);
	won.Publish(3);
	won.UnSubscribe(second);
	EXPECT_EQ(seen, (std::vector<int>{2, 20, 30}));
	int rounds = 0;
	const auto token = EventAggregator::NewRound().Subscribe([&] { ++rounds; });
	// Each call to NewRound() must return the same list, or this publish would miss the
	// subscription made above.
	EventAggregator::NewRound().Publish();
	EventAggregator::NewRound().UnSubscribe(token);
	EventAggregator::NewRound().Publish();
	EXPECT_EQ(rounds, 1);
}

} // namespace
