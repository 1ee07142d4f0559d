/*
 * Drives animators, tweens and clip players through simulated frames and checks states, parameter
 * values and the properties they move. An animator takes a controller of parameters, clips, states
 * and transitions; setting a parameter records a value, and the next evaluation in a frame picks
 * the transition, so tests set first and step afterwards. Setting a controller clears the
 * parameters, so it has to come before the triggers and values a test relies on. Tweens and clip
 * players need no controller and can run on real time while the game clock stands still.
 */
#include "platform/animation/animation.h"
#include "platform/ui/ui.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

class AnimationTest : public testing_support::HeadlessWorldTest {
protected:
	/// The menu's machine in short: any-state triggers into MainMenu (clip "Menu", 1 s) and Game, and
	/// MainMenu -> Flicker on "isFlicker" once the clip has ended.
	Animator& menuAnimator() {
		AnimatorController c;
		c.addParameter("MainMenu", AnimatorParameterType::Trigger)
			.addParameter("isFlicker", AnimatorParameterType::Trigger)
			.addParameter("Game", AnimatorParameterType::Trigger)
			.addParameter("IsOpened", AnimatorParameterType::Bool)
			.addClip(AnimationClip{"Menu", 1.0f, false, {}})
			.addState("Idle")
			.addState("MainMenu", "Menu")
			.addState("Flicker")
			.addState("Game")
			.addTriggerTransition("MainMenu", "MainMenu")
			.addTriggerTransition("Game", "Game");
		// The last value is the exit time as a share of the clip: 1.0 holds the transition back
		// until the 1 s clip has played through, even if isFlicker was set long before.
		// Transitions with nullopt there go as soon as their conditions hold.
		c.addTransition(AnimatorTransition{"MainMenu", "Flicker", {{"isFlicker", ConditionMode::If, 0}}, 1.0f});
		Animator& a = world().createObject("Menu").addComponent<Animator>();
		a.setController(std::move(c));
		return a;
	}
};

TEST_F(AnimationTest, ATriggerStaysSetUntilATransitionUsesIt) {
	Animator& a = menuAnimator();
	a.setTrigger("isFlicker"); // no transition from Idle uses it
	step(30);
	EXPECT_EQ(a.currentState().name, "Idle");
	EXPECT_TRUE(a.isTriggerSet("isFlicker"));

	a.setTrigger("MainMenu");
	step();
	EXPECT_EQ(a.currentState().name, "MainMenu");
	EXPECT_FALSE(a.isTriggerSet("MainMenu"));
	EXPECT_TRUE(a.isTriggerSet("isFlicker")); // waits for the clip

	// 30 frames of 1/60 s are half of the 1 s clip, and the tolerance is a little over one frame.
	// Another 31 frames pass the end, and the waiting trigger is used.
	step(30);
	EXPECT_EQ(a.currentState().name, "MainMenu");
	EXPECT_NEAR(a.currentState().normalizedTime, 0.5f, 0.02f);
	step(31);
	EXPECT_EQ(a.currentState().name, "Flicker");
	EXPECT_FALSE(a.isTriggerSet("isFlicker"));
}

TEST_F(AnimationTest, TwoTriggersSetTogetherPlayTheMenuClipBeforeTheFlicker) {
	Animator& a = menuAnimator();
	std::vector<std::string> entered;
	a.onStateEntered().addListener([&](const std::string& s) { entered.push_back(s); });
	// Both are set before a frame runs. Of the two, only MainMenu leads out of Idle, so isFlicker
	// outlasts that change and is used when the clip ends.
	a.setTrigger("MainMenu");
	a.setTrigger("isFlicker");
	advance(2.0);
	EXPECT_EQ(entered, (std::vector<std::string>{"MainMenu", "Flicker"}));
}

TEST_F(AnimationTest, AResetTriggerIsForgottenAndUnknownParametersOnlyWarn) {
	Animator& a = menuAnimator();
	a.setTrigger("Game");
	// The reset comes before a frame has evaluated the trigger, so nothing is left to fire.
	a.resetTrigger("Game");
	step();
	EXPECT_EQ(a.currentState().name, "Idle");
	a.setTrigger("NoSuchThing");
	EXPECT_TRUE(log().contains("NoSuchThing"));
	a.setBool("IsOpened", true);
	EXPECT_TRUE(a.getBool("IsOpened"));
	EXPECT_EQ(a.clipLength("Menu"), 1.0f);
	EXPECT_FALSE(a.clipLength("Missing").has_value());
}

TEST_F(AnimationTest, AnyStateTriggersDoNotRestartTheCurrentStateUnlessAllowed) {
	Animator& a = menuAnimator();
	a.setTrigger("MainMenu");
	step(30);
	a.setTrigger("MainMenu");
	step();
	// A restart would put the time back near 0; undisturbed it is about 0.5.
	EXPECT_GT(a.currentState().normalizedTime, 0.4f); // not restarted; the trigger waits
	EXPECT_TRUE(a.isTriggerSet("MainMenu"));
}

TEST_F(AnimationTest, AStatesClipDrivesItsTracksAndTheAnimatorStandsStillAtTimeScaleZero) {
	Animator& a = menuAnimator();
	GameObject& panel = world().createObject("Panel", &a.transform());
	rectOf(panel);
	auto& group = panel.addComponent<CanvasGroup>();
	AnimatorController c = a.controller();
	// Alpha runs from 0 to 1 over the 1 s clip, so it equals the normalized time: 0.5 after half a
	// second, unchanged while the game clock stands, and 0.75 after 0.25 s more in unscaled time.
	c.clips[0].tracks.push_back(ClipTrack{"Panel", ClipProperty::Alpha, {{0.0f, 0.0f}, {1.0f, 1.0f}}});
	a.setController(std::move(c));
	a.setTrigger("MainMenu");
	step();
	advance(0.5);
	EXPECT_NEAR(group.alpha(), 0.5f, 0.03f);
	world().time().setTimeScale(0.0f);
	advance(0.5);
	EXPECT_NEAR(group.alpha(), 0.5f, 0.03f);
	a.setUpdateMode(AnimatorUpdateMode::UnscaledTime);
	advance(0.25);
	EXPECT_NEAR(group.alpha(), 0.75f, 0.03f);
}

/// Sets the bool "Go" of an animator in its own late update when asked to.
class LateSetter final : public Component {
public:
	void lateUpdate() override {
		// An optional tells a request to set false from no request at all, and the reset makes a
		// request act once.
		if (target != nullptr && pending) {
			target->setBool("Go", *pending);
			pending.reset();
		}
	}
	Animator* target = nullptr;
	std::optional<bool> pending;
};

TEST_F(AnimationTest, AQuietAnimatorSeesAChangeFromALateUpdateBeforeItInTheSameFrameAndFromOneAfterItInTheNext) {
	AnimatorController c;
	c.addParameter("Go", AnimatorParameterType::Bool).addState("Idle").addState("Run");
	c.addTransition(AnimatorTransition{"Idle", "Run", {{"Go", ConditionMode::If, 0}}, std::nullopt});
	c.addTransition(AnimatorTransition{"Run", "Idle", {{"Go", ConditionMode::IfNot, 0}}, std::nullopt});
	// The order of creation matters: Before, Unit, After is also the order of their late updates.
	// The animator evaluates between the two setters, so it sees the first one's change in that
	// frame and the second one's in the next.
	LateSetter& before = world().createObject("Before").addComponent<LateSetter>();
	Animator& a = world().createObject("Unit").addComponent<Animator>();
	LateSetter& after = world().createObject("After").addComponent<LateSetter>();
	a.setController(std::move(c));
	before.target = &a;
	after.target = &a;
	step(5);
	ASSERT_EQ(a.currentStateName(), "Idle");

	before.pending = true;
	step();
	EXPECT_EQ(a.currentStateName(), "Run");

	step(5);
	after.pending = false;
	step();
	EXPECT_EQ(a.currentStateName(), "Run");
	step();
	EXPECT_EQ(a.currentStateName(), "Idle");

	// Set outside the frame, after many quiet ones.
	step(30);
	// After 30 frames without a change the animator has had nothing to do, yet a plain call from
	// outside must still take effect in the next frame.
	a.setBool("Go", true);
	step();
	EXPECT_EQ(a.currentStateName(), "Run");
}

TEST_F(AnimationTest, ARememberedParameterNameFindsItsPlaceInEachAnimatorsController) {
	// IsOpened is the fourth parameter in the menu's controller and the second in the door's. A
	// place remembered from one and used in the other would hit the wrong parameter or none, which
	// is why the two animators are used in turn.
	const AnimatorParameterName opened("IsOpened");
	Animator& menu = menuAnimator();
	Animator& door = world().createObject("Door").addComponent<Animator>();
	AnimatorController doorMachine;
	doorMachine.addParameter("Speed", AnimatorParameterType::Float)
		.addParameter("IsOpened", AnimatorParameterType::Bool);
	door.setController(doorMachine);

	// One name, two places: each animator's own parameter changes.
	menu.setBool(opened, true);
	door.setBool(opened, false);
	EXPECT_TRUE(menu.getBool("IsOpened"));
	EXPECT_FALSE(door.getBool("IsOpened"));
	door.setBool(opened, true);
	EXPECT_TRUE(door.getBool(opened));
	EXPECT_EQ(door.getFloat("Speed"), 0.0f);

	// A copy keeps its values; a replaced controller is looked up anew.
	GameObject& copy = world().instantiate(menu.gameObject());
	EXPECT_TRUE(copy.getComponent<Animator>()->getBool(opened));
	AnimatorController without;
	without.addParameter("Speed", AnimatorParameterType::Float);
	door.setController(without);
	// The name has been used with this animator before, but its new controller lacks the
	// parameter: the write warns and the read falls back to false.
	door.setBool(opened, true);
	EXPECT_FALSE(door.getBool(opened));
	EXPECT_TRUE(log().contains("no parameter named \"IsOpened\" (setBool)"));
	door.setController(doorMachine);
	EXPECT_FALSE(door.getBool(opened)); // a new controller starts cleared
	door.setFloat(AnimatorParameterName("Speed"), 2.0f);
	EXPECT_EQ(door.getFloat("Speed"), 2.0f);
}

TEST_F(AnimationTest, EveryParameterKeepsItsOwnValueHoweverLongTheList) {
	// Short lists live inside the animator, longer ones apart: both ways, around the edge, and a name given twice.
	for (const int count : {1, 11, 12, 13, 40}) {
		AnimatorController c;
		for (int i = 0; i < count; ++i) {
			c.addParameter("p" + std::to_string(i), AnimatorParameterType::Float);
		}
		// p0 is now listed as Float and again as Int, and the later type counts. The float checks
		// therefore start at p1, and p0 is read as an integer.
		c.addParameter("p0", AnimatorParameterType::Int);
		Animator& a = world().createObject("Long").addComponent<Animator>();
		a.setController(c);
		for (int i = 0; i < count; ++i) {
			a.setFloat(AnimatorParameterName("p" + std::to_string(i)), static_cast<float>(i) + 0.5f);
		}
		a.setInteger("p0", 7);
		const Animator& copy = *world().instantiate(a.gameObject()).getComponent<Animator>();
		// The change comes after the copy is made, so the copy has to keep 1.5 while the original
		// reads -1. With a count of 1 there is no p1, hence the guard below.
		a.setFloat("p1", -1.0f);
		for (int i = 1; i < count; ++i) {
			EXPECT_EQ(copy.getFloat("p" + std::to_string(i)), static_cast<float>(i) + 0.5f) << count << " p" << i;
		}
		EXPECT_EQ(copy.getInteger("p0"), 7) << count;
		if (count > 1) {
			EXPECT_EQ(a.getFloat("p1"), -1.0f) << count;
		}
	}
}

/// Counts what its animator tells it.
class CountingListener final : public AnimatorListener {
public:
	// The clone takes the count along, so a copied listener starts at the original's number, not
	// at 0.
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void animatorChanged() override { ++told; }
	int told = 0;
};

TEST_F(AnimationTest, ListenersHearOfEveryChangeAndOfTheEndButCopiesStartDeaf) {
	Animator& menu = menuAnimator();
	auto& listener = menu.gameObject().addComponent<CountingListener>();
	menu.addListener(listener);
	menu.addListener(listener); // once per listener
	struct Case {
		const char* what;
		std::function<void()> act;
		int told;
	};
	// The cases run in order on one animator, and each starts where the one before ended: Game is
	// entered before the jump back to Idle. The difference in the count is compared, not the
	// total.
	const std::vector<Case> cases = {
		{"the same value again", [&] { menu.setBool("IsOpened", false); }, 0},
		{"a new value", [&] { menu.setBool("IsOpened", true); }, 1},
		{"a frame with nothing to fire", [&] { step(); }, 0},
		{"a trigger that fires: set, used up, state entered",
		 [&] {
			 menu.setTrigger("Game");
			 step();
		 },
		 3},
		{"a jump to a state", [&] { menu.play("Idle"); }, 1},
		{"a new controller (cleared, default state entered)", [&] { menu.setController(menu.controller()); }, 2},
	};
	for (const Case& c : cases) {
		const int before = listener.told;
		c.act();
		EXPECT_EQ(listener.told - before, c.told) << c.what;
	}

	GameObject& copy = world().instantiate(menu.gameObject());
	auto* copied = copy.getComponent<CountingListener>();
	const int before = listener.told;
	copy.getComponent<Animator>()->setBool("IsOpened", true);
	EXPECT_EQ(listener.told, before) << "the copy's changes are not the original's";
	EXPECT_EQ(copied->told, before) << "nor told to the copied listener, which did not ask";

	// This destroys the animator component alone; the listener stays on its object, so its count
	// can still be read.
	destroy(menu);
	step();
	EXPECT_GT(listener.told, before) << "the end of the animator is news too";
}

TEST_F(AnimationTest, StatesNamedOnlyByTransitionsAndRepeatedNamesBehaveAsTheyAreWritten) {
	AnimatorController c;
	c.addParameter("Go", AnimatorParameterType::Trigger)
		.addParameter("Go", AnimatorParameterType::Bool) // the last type given counts
		.addState("Idle")
		.addState("Idle", {}, 0.0f) // the first state of a name is the one played
		.addTransition(AnimatorTransition{"Idle", "Nowhere", {{"Go", ConditionMode::If, 0}}, std::nullopt})
		.addTransition(AnimatorTransition{"Nowhere", "Idle", {{"Go", ConditionMode::IfNot, 0}}, std::nullopt});
	Animator& a = world().createObject("Odd").addComponent<Animator>();
	a.setController(c);
	a.setBool("Go", true);
	step();
	EXPECT_EQ(a.currentStateName(), "Nowhere");
	EXPECT_TRUE(a.getBool("Go")); // a bool is not used up
	// Nowhere was not added as a state. A transition can lead there, but play refuses a name that
	// is not among the added states.
	EXPECT_FALSE(a.play("Nowhere"));
	a.setBool("Go", false);
	step();
	EXPECT_EQ(a.currentState().name, "Idle");
}

TEST_F(AnimationTest, TweensOnTheGameClockWaitAtTimeScaleZeroWhileRealTimeOnesRun) {
	GameObject& object = world().createObject("Popup");
	RectTransform& rect = rectOf(object);
	auto& group = object.addComponent<CanvasGroup>();
	world().time().setTimeScale(0.0f);
	bool realDone = false;
	// Both tweens last 0.3 s and both get 1 s of real time. The position tween runs on game time
	// by default and has not moved; the alpha tween has finished and called back.
	tweenAnchoredPosition(rect, Vec2(300, 0), 0.3f);
	tweenAlpha(group, 0.0f, 0.3f, TweenOptions{TweenClock::Real, [&] { realDone = true; }});
	advance(1.0);
	EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 0.0f);
	EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
	EXPECT_TRUE(realDone);
	world().time().setTimeScale(1.0f);
	advance(0.35);
	EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 300.0f);
}

TEST_F(AnimationTest, TweensFollowTheEaseOutCurveAndANewOneReplacesTheOldOnTheSameProperty) {
	GameObject& object = world().createObject("Icon");
	Transform& t = object.transform();
	const TweenHandle first = tweenScale(t, Vec3(0.0f), 1.0f);
	step(); // the runner starts this frame
	advance(0.5);
	EXPECT_NEAR(t.localScale().x, 1.0f - easeOut(0.5f), 0.03f);
	// Same transform and same property: the first tween ends within this call, before another
	// frame runs.
	const TweenHandle second = tweenScale(t, Vec3(2.0f), 0.2f);
	EXPECT_FALSE(isTweening(first));
	EXPECT_TRUE(isTweening(second));
	advance(0.5);
	EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
	EXPECT_FALSE(isTweening(second));
	EXPECT_FLOAT_EQ(easeOut(0.0f), 0.0f);
	EXPECT_FLOAT_EQ(easeOut(1.0f), 1.0f);
	EXPECT_GT(easeOut(0.5f), 0.5f);
}

TEST_F(AnimationTest, AKilledTweenStopsWhereItIsUnlessAskedToComplete) {
	GameObject& object = world().createObject("Icon");
	int completed = 0;
	const TweenHandle h =
		tweenLocalPosition(object.transform(), Vec3(10, 0, 0), 1.0f, {TweenClock::Game, [&] { ++completed; }});
	step(10);
	killTween(h);
	const float x = object.transform().localPosition().x;
	// 60 more frames would carry a living 1 s tween to its target, so an unchanged position shows
	// that it is gone.
	step(60);
	EXPECT_FLOAT_EQ(object.transform().localPosition().x, x);
	EXPECT_EQ(completed, 0);
	const TweenHandle h2 =
		tweenLocalPosition(object.transform(), Vec3(10, 0, 0), 1.0f, {TweenClock::Game, [&] { ++completed; }});
	// Killed before a frame has run: completing sets the target value and calls the callback
	// within the call itself.
	killTween(h2, true);
	EXPECT_FLOAT_EQ(object.transform().localPosition().x, 10.0f);
	EXPECT_EQ(completed, 1);
}

TEST_F(AnimationTest, TheClipPlayerRunsInRealTimeWithACappedStepAndReportsTheEnd) {
	GameObject& object = world().createObject("Toast");
	auto& player = object.addComponent<ClipPlayer>();
	player.addClip(AnimationClip{"show", 1.0f, false, {ClipTrack{"", ClipProperty::Scale, {{0, 0}, {1, 1}}}}});
	std::vector<std::string> ended;
	player.onClipEnded().addListener([&](const std::string& name) { ended.push_back(name); });
	EXPECT_EQ(player.clipLength("show"), 1.0f);
	world().time().setTimeScale(0.0f);
	step();
	ASSERT_TRUE(player.play("show"));
	// play applies the first key at once; otherwise the object would keep its old scale until the
	// next frame.
	EXPECT_FLOAT_EQ(object.transform().localScale().x, 0.0f);
	step(1, 5.0f); // a stalled frame of 5 s moves the clip by the cap only
	// Two capped steps must stay below the 1 s length and three must reach it, so the cap lies
	// between a third and half a second. A cap outside that range breaks the step counts here.
	EXPECT_NEAR(player.time(), kMaxFrameStep, 1e-5f);
	EXPECT_TRUE(player.isPlaying("show"));
	step(1, 5.0f);
	EXPECT_TRUE(ended.empty());
	step(1, 5.0f); // three capped steps make the second of length
	EXPECT_FALSE(player.isPlaying());
	EXPECT_EQ(ended, std::vector<std::string>{"show"});
	EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.0f);
}

TEST_F(AnimationTest, TheClipPlayerCanJumpToATimeAndSampleThere) {
	GameObject& object = world().createObject("Panel");
	auto& player = object.addComponent<ClipPlayer>();
	player.addClip(AnimationClip{"hide", 0.5f, false, {ClipTrack{"", ClipProperty::Active, {{0, 1}, {0.5f, 0}}}}});
	// setTime picks the clip and the moment, and sample writes the values found there. At 0.5 s
	// the Active key is 0, which switches the object off although the clip was not played.
	player.setTime("hide", 0.5f);
	player.sample();
	EXPECT_FALSE(object.activeSelf());
	EXPECT_FALSE(player.play("missing"));
	EXPECT_TRUE(log().contains("missing"));
}

} // namespace
