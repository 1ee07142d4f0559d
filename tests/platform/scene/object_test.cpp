/*
 * Checks how objects and components live in a world: when hooks run, how destruction, copying,
 * parenting and finds behave, and which components a frame visits. Tests build objects through
 * world(), drive frames with step() or advance(), and read what the components wrote to a journal
 * or list. Creating, enabling and activating call hooks at once, while starts, updates and
 * destruction wait for a frame, so some tests step once to settle, clear the record and step
 * again. A plain reference is good until the frame that removes its object; a Ref can still be
 * asked afterwards.
 */
#include "lifecycle_probe.h"
#include "platform/scene/world.h"
#include "support/headless_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace platform;
using testing::ElementsAre;

namespace {

class ObjectTest : public testing_support::HeadlessWorldTest {
protected:
	std::vector<std::string> journal;

	// Gives the first place of the entry, or journal.size() when it is absent. In an ordering
	// check an absent left side therefore fails, but an absent right side reads as later than
	// everything written.
	std::size_t indexOf(const std::string& entry) const {
		return static_cast<std::size_t>(std::find(journal.begin(), journal.end(), entry) - journal.begin());
	}
	bool has(const std::string& entry) const { return indexOf(entry) < journal.size(); }
};

TEST_F(ObjectTest, InALoadedSceneEveryWakeRunsBeforeAnyStart) {
	world().scenes().registerScene("Level", 1, [this](World& w, Scene&) {
		w.createObject("a").addComponent<LifecycleProbe>(journal, "a");
		w.createObject("b").addComponent<LifecycleProbe>(journal, "b");
	});
	world().scenes().loadSceneAsync("Level");
	step(2);
	EXPECT_LT(indexOf("a.awake"), indexOf("b.awake"));
	EXPECT_LT(indexOf("b.awake"), indexOf("a.start"));
	EXPECT_LT(indexOf("b.enable"), indexOf("a.start"));
}

TEST_F(ObjectTest, AnObjectCreatedDuringAFrameStartsBeforeTheNextFramesPhysicsAndUpdates) {
	// Created mid-frame from another component's update.
	struct Spawner : Component {
		std::vector<std::string>* journal = nullptr;
		bool done = false;
		void update() override {
			if (!done) {
				done = true;
				world().createObject("late").addComponent<LifecycleProbe>(*journal, "late");
			}
		}
	};
	world().createObject("spawner").addComponent<Spawner>().journal = &journal;
	step(1); // spawner starts; its update creates "late"
	EXPECT_TRUE(has("late.awake"));
	EXPECT_FALSE(has("late.start"));
	EXPECT_FALSE(has("late.update"));
	// Two frames of 1/60 s are longer than one 0.02 s physics step, so at least one fixedUpdate
	// falls within them; a single frame could hold none.
	step(2);
	ASSERT_TRUE(has("late.start"));
	EXPECT_LT(indexOf("late.start"), indexOf("late.fixed"));
	EXPECT_LT(indexOf("late.start"), indexOf("late.update"));
}

TEST_F(ObjectTest, ADisabledComponentIsWokenAtCreationButStartsOnlyOnceEnabled) {
	GameObject& object = world().createObject("o");
	object.setActive(false);
	object.setActive(true);
	auto& probe = object.addComponent<LifecycleProbe>(journal, "p");
	probe.setEnabled(false);
	// Switched off before its first frame: wake, enable and disable are already written, so
	// clearing here leaves the three frames to show that neither start nor update follows.
	journal.clear();
	step(3);
	EXPECT_TRUE(journal.empty());

	auto& late = world().createObject("q").addComponent<LifecycleProbe>(journal, "q");
	late.setEnabled(false);
	EXPECT_THAT(journal, ElementsAre("q.awake", "q.enable", "q.disable"));
	journal.clear();
	step(2);
	EXPECT_FALSE(has("q.start"));
	// Enabling again does not wake it twice; the start it still owes comes with the next frame.
	late.setEnabled(true);
	EXPECT_THAT(journal, ElementsAre("q.enable"));
	step(1);
	EXPECT_TRUE(has("q.start"));
}

TEST_F(ObjectTest, ComponentsOfAnInactiveObjectWakeWhenItIsFirstActivated) {
	GameObject& parent = world().createObject("parent");
	parent.setActive(false);
	GameObject& child = world().createObject("child", &parent.transform());
	child.addComponent<LifecycleProbe>(journal, "c");
	step(2);
	EXPECT_TRUE(journal.empty());
	parent.setActive(true);
	EXPECT_THAT(journal, ElementsAre("c.awake", "c.enable"));
	parent.setActive(false);
	parent.setActive(true);
	EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.awake"), 1);
	EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.enable"), 2);
}

TEST_F(ObjectTest, DestructionWaitsForTheEndOfTheFrameAndHandlesThenReadAsNone) {
	GameObject& object = world().createObject("victim");
	GameObject& child = world().createObject("child", &object.transform());
	auto& probe = child.addComponent<LifecycleProbe>(journal, "v");
	// Handles to the object, a component of its child and the child's transform: destroying the
	// parent must empty each of them.
	Ref<GameObject> ref(&object);
	Ref<LifecycleProbe> probeRef(&probe);
	Ref<Transform> transformRef(&child.transform());
	step(1);
	world().destroy(object);
	// Still valid: destroy() asks for the removal, which comes at the end of the next stepped
	// frame.
	EXPECT_TRUE(ref);
	EXPECT_TRUE(probeRef);
	step(1);
	EXPECT_FALSE(ref);
	EXPECT_FALSE(probeRef);
	EXPECT_FALSE(transformRef);
	EXPECT_EQ(ref.get(), nullptr);
	EXPECT_LT(indexOf("v.disable"), indexOf("v.destroy"));
	EXPECT_EQ(world().find("child"), nullptr);
}

TEST_F(ObjectTest, DestroyAfterDelayUsesGameTime) {
	Ref<GameObject> ref(&world().createObject("fx"));
	world().destroy(*ref, 1.0f);
	advance(0.9);
	EXPECT_TRUE(ref);
	// Five real seconds at scale 0 add no game time; the count stays near 0.9 s until scale 1
	// returns, and the last 0.2 s passes the 1.0 s delay.
	world().time().setTimeScale(0.0f);
	advance(5.0);
	EXPECT_TRUE(ref);
	world().time().setTimeScale(1.0f);
	advance(0.2);
	EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, FindByTypeCoversLoadedScenesInCreationOrderAndSkipsInactive) {
	world().scenes().registerScene(
		"A", 1, [this](World& w, Scene&) { w.createObject("a1").addComponent<LifecycleProbe>(journal, "a1"); });
	world().scenes().registerScene("B", 2, [this](World& w, Scene&) {
		w.createObject("b1").addComponent<LifecycleProbe>(journal, "b1");
		w.createObject("b2").addComponent<LifecycleProbe>(journal, "b2").gameObject().setActive(false);
	});
	world().scenes().loadSceneAsync("A");
	world().scenes().loadSceneAsync("B");
	step(1);
	std::vector<std::string> names;
	for (auto* probe : world().findObjectsOfType<LifecycleProbe>()) {
		names.push_back(probe->gameObject().name());
	}
	EXPECT_THAT(names, ElementsAre("a1", "b1"));
	EXPECT_EQ(world().findObjectsOfType<LifecycleProbe>(true).size(), 3u);
}

TEST_F(ObjectTest, FindByTypeSkipsComponentsWhoseObjectOrParentIsBeingDestroyed) {
	GameObject& parent = world().createObject("parent");
	world().createObject("child", &parent.transform()).addComponent<LifecycleProbe>(journal, "c");
	auto& own = world().createObject("own").addComponent<LifecycleProbe>(journal, "o");
	// One call takes a parent object, the other a component itself. No frame is stepped, so both
	// probes still exist, and the find must leave them out from the moment of the call.
	world().destroy(parent);
	world().destroy(own);
	EXPECT_TRUE(world().findObjectsOfType<LifecycleProbe>().empty());
	EXPECT_TRUE(own.isBeingDestroyed());
}

TEST_F(ObjectTest, InstantiateCopiesAHierarchyFromATemplateWhichStaysDormant) {
	GameObject& tmpl = world().createTemplate("Zombie");
	tmpl.setTag("Dazuzi");
	tmpl.addComponent<LifecycleProbe>(journal, "t");
	GameObject& body = world().createObject("Body", &tmpl.transform());
	body.transform().setLocalPosition({0, 1, 0});
	step(1);
	EXPECT_TRUE(journal.empty());
	EXPECT_EQ(world().findObjectOfType<LifecycleProbe>(true), nullptr);

	GameObject& parent = world().createObject("zombies");
	parent.transform().setPosition({10, 0, 0});
	// The position given is in world space: with the parent at x = 10 the copy still ends at x =
	// 3, which makes its local x -7. The turn about the vertical axis leaves Body at y = 1.
	GameObject& copy = world().instantiate(tmpl, {3, 0, 4}, fromYawDegrees(90.0f), &parent.transform());
	EXPECT_EQ(copy.name(), "Zombie(Clone)");
	EXPECT_EQ(copy.tag(), "Dazuzi");
	EXPECT_EQ(copy.transform().parent(), &parent.transform());
	EXPECT_NEAR(copy.transform().position().x, 3.0f, 1e-5f);
	ASSERT_NE(copy.transform().find("Body"), nullptr);
	EXPECT_NEAR(copy.transform().find("Body")->position().y, 1.0f, 1e-5f);
	EXPECT_THAT(journal, ElementsAre("t.awake", "t.enable"));
}

TEST_F(ObjectTest, WorldTransformsFollowParentsAndReparentingKeepsTheWorldPose) {
	GameObject& parent = world().createObject("p");
	parent.transform().setPosition({1, 0, 0});
	parent.transform().setRotation(fromYawDegrees(90.0f));
	GameObject& child = world().createObject("c", &parent.transform());
	child.transform().setLocalPosition({0, 0, 1});
	// A positive yaw turns +z toward +x.
	const Vec3 p = child.transform().position();
	// Parent at x = 1 plus the child's local z of 1 turned onto x gives 2, and nothing is left on
	// z.
	EXPECT_NEAR(p.x, 2.0f, 1e-5f);
	EXPECT_NEAR(p.z, 0.0f, 1e-5f);
	// Losing the parent rewrites the local pose so that the world pose stays: local position (2,
	// 0, 0) and a yaw of 90 degrees.
	child.transform().setParent(nullptr);
	EXPECT_NEAR(child.transform().position().x, 2.0f, 1e-5f);
	EXPECT_NEAR(yawDegrees(child.transform().rotation()), 90.0f, 1e-3f);
}

TEST_F(ObjectTest, KeptObjectsSurviveASceneReplacement) {
	world().scenes().registerScene("One", 0, [](World& w, Scene&) {
		w.keepAcrossScenes(w.createObject("hub"));
		w.createObject("local");
	});
	world().scenes().registerScene("Two", 1, [](World&, Scene&) {});
	world().scenes().loadScene(0);
	step(1);
	Ref<GameObject> hub(world().find("hub"));
	Ref<GameObject> local(world().find("local"));
	world().scenes().loadScene(1);
	step(1);
	EXPECT_TRUE(hub);
	EXPECT_FALSE(local);
}

TEST_F(ObjectTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
	struct Thrower : Component {
		void update() override { throw std::runtime_error("boom"); }
	};
	world().createObject("t").addComponent<Thrower>();
	// Created after the thrower, so its update comes later in the same pass and runs only if the
	// exception did not end that pass.
	world().createObject("p").addComponent<LifecycleProbe>(journal, "p");
	step(1);
	EXPECT_TRUE(log().contains("boom"));
	EXPECT_TRUE(has("p.update"));
}

TEST_F(ObjectTest, AWorldIsCurrentWhileItStepsAndTheLaterOneAgainAfter) {
	struct SeesCurrent : Component {
		void fixedUpdate() override { inFixedStep = &World::current(); }
		void update() override { inUpdate = &World::current(); }
		World* inFixedStep = nullptr;
		World* inUpdate = nullptr;
	};
	auto& probe = world().createObject("p").addComponent<SeesCurrent>();
	step(1);
	// Constructing a world makes it the current one, so the older world must take that place
	// during its frame and give it back.
	World later;
	ASSERT_EQ(&World::current(), &later);
	probe.inFixedStep = probe.inUpdate = nullptr;
	// A frame as long as one physics step, so that fixedUpdate runs in it as well as update.
	world().frame(kFixedStep);
	EXPECT_EQ(probe.inFixedStep, &world());
	EXPECT_EQ(probe.inUpdate, &world());
	EXPECT_EQ(&World::current(), &later);
}

} // namespace

namespace frame_hooks {

// Kinds that override the frame hooks in the ways game code does: directly, through a base, privately, or
// not at all. Each writes "<name>.<hook>" to a shared journal.
struct Journal : Component {
	// Set by the test after addComponent, before a frame runs: note() writes through it without a
	// null check.
	std::vector<std::string>* journal = nullptr;
	std::string name;
	void note(const char* hook) const { journal->push_back(name + "." + hook); }
};
struct UpdateOnly : Journal {
	void update() override { note("update"); }
};
struct ThroughBase : UpdateOnly {
	void fixedUpdate() override { note("fixed"); }
};
// The private override is still called, since virtual dispatch ignores the access of the
// overrider. It provides clone() because the test instantiates an object that holds one.
struct PrivateLate : Journal {
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

private:
	void lateUpdate() override { note("late"); }
};
struct Quiet : Journal {};

} // namespace frame_hooks

TEST_F(ObjectTest, FrameHooksReachEveryKindThatOverridesThemInCreationOrder) {
	using namespace frame_hooks;
	// Must run before the copy is made and before the first step: the copy takes over journal and
	// name from its source.
	auto add = [this]<class T>(T& component, const char* name) {
		component.journal = &journal;
		component.name = name;
	};
	GameObject& first = world().createObject("first");
	add(first.addComponent<ThroughBase>(), "base");
	add(first.addComponent<Quiet>(), "quiet");
	GameObject& second = world().createObject("second");
	add(second.addComponent<PrivateLate>(), "private");
	auto& updateOnly = world().createObject("third").addComponent<UpdateOnly>();
	add(updateOnly, "update");
	GameObject& copy = world().instantiate(second);
	// One physics step per frame.
	step(1, kFixedStep);
	journal.clear();
	step(1, kFixedStep);
	EXPECT_EQ(first.getComponent<Quiet>()->frameHooks(), 0);
	EXPECT_EQ(copy.getComponent<PrivateLate>()->frameHooks(), frameHookBit(FrameHook::LateUpdate));
	// The phases go fixed, update, late, and creation order rules inside each: base before update,
	// then second's component before its copy.
	EXPECT_THAT(journal, ElementsAre("base.fixed", "base.update", "update.update", "private.late", "private.late"));

	// A component switched off or destroyed is passed over; the rest keep their order.
	updateOnly.setEnabled(false);
	// The copy leaves at the end of the next frame, so that frame is thrown away and the one after
	// it is checked.
	world().destroy(copy);
	step(1, kFixedStep);
	journal.clear();
	step(1, kFixedStep);
	EXPECT_THAT(journal, ElementsAre("base.fixed", "base.update", "private.late"));
}

TEST_F(ObjectTest, AWaveOfChildrenDestroyedInOneFrameLeavesTheirSiblingsInOrder) {
	GameObject& parent = world().createObject("Zombies");
	std::vector<Ref<GameObject>> children;
	for (int i = 0; i < 10; ++i) {
		children.emplace_back(&world().createObject("z" + std::to_string(i), &parent.transform()));
	}
	// Every other child, a grandchild's own parent with it, and the child of a kept one.
	GameObject& grandchild = world().createObject("g", &children[1]->transform());
	GameObject& keptGrandchild = world().createObject("k", &children[4]->transform());
	// Takes z9, z7, z5, z3 and z1, last first, so the requests come in the reverse of sibling
	// order.
	for (int i = 9; i >= 0; i -= 2) {
		world().destroy(*children[static_cast<std::size_t>(i)]);
	}
	world().destroy(grandchild);
	world().destroy(keptGrandchild);
	step(1);
	std::vector<std::string> names;
	for (const Transform* child : parent.transform().children()) {
		names.push_back(child->gameObject().name());
		EXPECT_EQ(child->parent(), &parent.transform());
	}
	EXPECT_THAT(names, ElementsAre("z0", "z2", "z4", "z6", "z8"));
	EXPECT_EQ(children[4]->transform().childCount(), 0u);
	EXPECT_EQ(world().objectCount(), 6u);
	// The survivors move and leave as before.
	children[2]->transform().setParent(nullptr);
	// z2 has just left, so moving z8 to the front turns z0, z4, z6, z8 into z8, z0, z4, z6.
	children[8]->transform().setSiblingIndex(0);
	names.clear();
	for (const Transform* child : parent.transform().children()) {
		names.push_back(child->gameObject().name());
	}
	EXPECT_THAT(names, ElementsAre("z8", "z0", "z4", "z6"));
}

namespace find_by_type {

struct Marked {
	virtual ~Marked() = default;
};
struct First : Component, Marked {};
struct Second : Component, Marked {
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
};
struct Other : Component {};

} // namespace find_by_type

TEST_F(ObjectTest, AFindKeepsUpWithComponentsThatComeAndGoAfterItsFirstAsk) {
	using namespace find_by_type;
	auto& early = world().createObject("early").addComponent<First>();
	world().createObject("other").addComponent<Other>();
	EXPECT_EQ(world().findObjectsOfType<Marked>(), std::vector<Marked*>{&early});
	// Asked while no Second exists; a remembered empty answer must not hide the one created below.
	EXPECT_EQ(world().findObjectOfType<Second>(), nullptr);

	// A class seen before, a class new to the finds, and one asked for only now.
	auto& again = world().createObject("again").addComponent<First>();
	auto& second = world().createObject("second").addComponent<Second>();
	GameObject& copy = world().instantiate(second.gameObject());
	auto* copied = copy.getComponent<Second>();
	EXPECT_EQ(world().findObjectsOfType<Marked>(), (std::vector<Marked*>{&early, &again, &second, copied}));
	EXPECT_EQ(world().findObjectOfType<Second>(), &second);
	EXPECT_EQ(world().findObjectsOfType<Other>().size(), 1u);

	world().destroy(second.gameObject());
	// Neither change needs a frame to show: the find after it already leaves out the destroyed and
	// the inactive one.
	again.gameObject().setActive(false);
	EXPECT_EQ(world().findObjectsOfType<Marked>(), (std::vector<Marked*>{&early, copied}));
	step(1);
	EXPECT_EQ(world().findObjectOfType<Second>(), copied);
	EXPECT_EQ(world().findObjectsOfType<Marked>(true), (std::vector<Marked*>{&early, &again, copied}));
}

namespace live_hooks {

// Writes its index to a shared list on every update; `then` runs after it.
struct Tally : Component {
	std::vector<int>* visits = nullptr;
	int index = 0;
	std::function<void()> then;
	void update() override {
		// Recorded before `then` runs, so a Tally that idles itself there still counts in this
		// pass.
		visits->push_back(index);
		if (then) {
			then();
		}
	}
	void nap(bool idle) { setFrameHookIdle(FrameHook::Update, idle); }
	void napUntil(double time) { setFrameHookIdleUntil(FrameHook::Update, time); }
};

/// A new object with a Tally numbered after those in `tallies`, under `parent` when one is given.
Tally& addTally(World& world, std::vector<Tally*>& tallies, std::vector<int>& visits, Transform* parent = nullptr) {
	auto& tally = world.createObject("t", parent).addComponent<Tally>();
	tally.visits = &visits;
	// Read before the push, so the index is the Tally's place in `tallies` and rises in creation
	// order.
	tally.index = static_cast<int>(tallies.size());
	tallies.push_back(&tally);
	return tally;
}

// The expected visits in creation order: skipping {1, 3} of 5 gives 0, 2, 4.
std::vector<int> allBut(const std::vector<int>& skipped, int count) {
	std::vector<int> expected;
	for (int i = 0; i < count; ++i) {
		if (std::find(skipped.begin(), skipped.end(), i) == skipped.end()) {
			expected.push_back(i);
		}
	}
	return expected;
}

} // namespace live_hooks

TEST_F(ObjectTest, AFrameVisitsOnlyLiveComponentsInCreationOrderAndSeesSwitchesMadeEarlierInIt) {
	using namespace live_hooks;
	// Enough of them to span several words of the world's bookkeeping.
	constexpr int kCount = 140;
	std::vector<int> visits;
	std::vector<Tally*> tallies;
	GameObject& hidden = world().createObject("hidden");
	for (int i = 0; i < kCount; ++i) {
		// Number 70 hangs under a parent without a Tally, so switching that parent off silences it
		// without touching its own flag.
		addTally(world(), tallies, visits, i == 70 ? &hidden.transform() : nullptr);
	}
	step(1);
	hidden.setActive(false);
	tallies[5]->gameObject().setActive(false);
	tallies[50]->setEnabled(false);
	tallies[64]->setEnabled(false);
	// One earlier in the pass switches later ones on and off, near and far, and adds one that starts next frame.
	tallies[10]->then = [&] {
		tallies[40]->setEnabled(false);
		tallies[50]->setEnabled(true);
		tallies[64]->setEnabled(true);
		tallies[127]->setEnabled(false);
		// Kept last: the assignment destroys the running closure, so nothing after it may use the
		// captures.
		tallies[10]->then = nullptr;
	};
	tallies[120]->then = [&] {
		tallies[3]->setEnabled(false); // already visited in this pass
		// Becomes number 140; it first updates in the next frame, so the count is kCount now and
		// kCount + 1 after.
		addTally(world(), tallies, visits);
		tallies[120]->then = nullptr;
	};
	visits.clear();
	step(1);
	// 5 and 70 are inactive, 40 and 127 were switched off by 10; 3 is still here because its turn
	// had passed.
	EXPECT_EQ(visits, allBut({5, 40, 70, 127}, kCount));
	visits.clear();
	step(1);
	EXPECT_EQ(visits, allBut({3, 5, 40, 70, 127}, kCount + 1));

	// Back on under its parent, and the list closing up after a destruction, keep creation order.
	hidden.setActive(true);
	world().destroy(tallies[2]->gameObject());
	step(1);
	visits.clear();
	step(1);
	EXPECT_EQ(visits, allBut({2, 3, 5, 40, 127}, kCount + 1));
}

TEST_F(ObjectTest, AnIdleHookIsSkippedThroughSwitchesAndDestructionsAndComesBackInItsPlace) {
	using namespace live_hooks;
	constexpr int kCount = 70;
	std::vector<int> visits;
	std::vector<Tally*> tallies;
	for (int i = 0; i < kCount; ++i) {
		addTally(world(), tallies, visits);
	}
	step(1);
	tallies[3]->nap(true);
	tallies[66]->then = [&] {
		// Idles itself from within its own update, so this visit counts and the next is skipped.
		tallies[66]->nap(true);
		tallies[66]->then = nullptr;
	};
	visits.clear();
	step(1);
	EXPECT_EQ(visits, allBut({3}, kCount)) << "idle from its next call";

	// Switched off and on, and the lists closing up after a destruction, leave it idle.
	tallies[20]->nap(true);
	tallies[20]->setEnabled(false);
	tallies[20]->setEnabled(true);
	world().destroy(tallies[1]->gameObject());
	step(1);
	visits.clear();
	step(1);
	EXPECT_EQ(visits, allBut({1, 3, 20, 66}, kCount));

	// Woken by one earlier in the pass: a later one is called in this same pass, an earlier one next time.
	tallies[10]->then = [&] {
		// Seen from 10, 66 and 20 lie ahead and are called in this pass; 3 lies behind and waits
		// for the next.
		tallies[66]->nap(false);
		tallies[3]->nap(false);
		tallies[20]->nap(false);
		tallies[10]->then = nullptr;
	};
	visits.clear();
	step(1);
	EXPECT_EQ(visits, allBut({1, 3}, kCount));
	visits.clear();
	step(1);
	EXPECT_EQ(visits, allBut({1}, kCount));
}

TEST_F(ObjectTest, AHookIdleUntilATimeComesBackInItsPlaceInTheFirstPassThatReachesIt) {
	using namespace live_hooks;
	constexpr int kCount = 10;
	constexpr float kFrame = 0.1f;
	std::vector<int> visits;
	std::vector<Tally*> tallies;
	for (int i = 0; i < kCount; ++i) {
		addTally(world(), tallies, visits);
	}
	step(1, kFrame);
	const double now = world().time().time();
	// Times between frames, so that the frame reaching each is plain.
	tallies[2]->napUntil(now + 2.5 * kFrame);
	tallies[4]->napUntil(now + 10.5 * kFrame);
	// Replaces a time 1.05 s ahead by one 0.15 s ahead, so 4 returns in frame 2.
	tallies[4]->napUntil(now + 1.5 * kFrame); // the earlier time wins
	tallies[6]->napUntil(now + 1.5 * kFrame);
	world().destroy(tallies[6]->gameObject()); // gone before its time
	tallies[8]->napUntil(now); // already reached: not idle at all
	std::vector<std::vector<int>> passes;
	for (int frame = 1; frame <= 4; ++frame) {
		visits.clear();
		step(1, kFrame);
		passes.push_back(visits);
	}
	EXPECT_EQ(passes[0], allBut({2, 4, 6}, kCount));
	EXPECT_EQ(passes[1], allBut({2, 6}, kCount));
	EXPECT_EQ(passes[2], allBut({6}, kCount));
	EXPECT_EQ(passes[3], allBut({6}, kCount));
}

TEST_F(ObjectTest, ActiveInHierarchyFollowsEveryFlagUpTheChainThroughMovesAndCopies) {
	GameObject& root = world().createObject("root");
	GameObject& mid = world().createObject("mid", &root.transform());
	GameObject& leaf = world().createObject("leaf", &mid.transform());
	world().createObject("deep", &leaf.transform());
	GameObject& other = world().createObject("other");
	GameObject& shelf = world().createTemplate("shelf");
	// The rule itself: not a template, and every object up the chain active by its own flag.
	auto walked = [](const GameObject& o) {
		for (const Transform* t = &o.transform(); t != nullptr; t = t->parent()) {
			if (!t->gameObject().activeSelf()) {
				return false;
			}
		}
		return !o.isTemplate();
	};
	struct Move {
		const char* what;
		std::function<void()> run;
	};
	// The moves run in this order on the same objects, each starting from the state the one before
	// left, so inserting or reordering one changes what the later ones test.
	const std::vector<Move> moves = {
		{"mid off", [&] { mid.setActive(false); }},
		{"leaf to another root", [&] { leaf.transform().setParent(&other.transform()); }},
		{"other off", [&] { other.setActive(false); }},
		{"leaf back under the inactive mid", [&] { leaf.transform().setParent(&mid.transform()); }},
		{"root off, mid on",
		 [&] {
			 // Mid's own flag goes on under an inactive root, so mid must still read as inactive.
			 root.setActive(false);
			 mid.setActive(true);
		 }},
		{"a copy of the inactive mid, inactive itself", [&] { world().instantiate(mid, &other.transform()); }},
		{"root on", [&] { root.setActive(true); }},
		{"a copy of the mid under the root", [&] { world().instantiate(mid, &root.transform()); }},
		{"other on", [&] { other.setActive(true); }},
		{"leaf off, then its parent off and on",
		 [&] {
			 leaf.setActive(false);
			 mid.setActive(false);
			 mid.setActive(true);
		 }},
		{"leaf on and made a root",
		 [&] {
			 leaf.setActive(true);
			 leaf.transform().setParent(nullptr);
		 }},
	};
	for (const Move& move : moves) {
		move.run();
		// Checks the world's objects after each move, copies included, so a stale value is caught
		// at the move that caused it.
		for (const auto& object : world().objects()) {
			EXPECT_EQ(object->activeInHierarchy(), walked(*object)) << move.what << ": " << object->name();
		}
	}
	// The new object's own flag was never switched off; being under a template is enough.
	EXPECT_FALSE(world().createObject("on the shelf", &shelf.transform()).activeInHierarchy());
}

namespace many_kinds {

// The second base of Kind, so its address differs from the component's and a look-up must convert
// the pointer, not reuse it.
struct Tagged {
	virtual ~Tagged() = default;
	int tag = 0;
};
// Seventy kinds, more than any look-up table keeps at once; the interface sits behind the component in each.
template <int N> struct Kind : Component, Tagged {
	Kind() { tag = N; }
};
template <int N> struct Sub : Kind<N> {};

template <int... N> void addAll(World& world, std::vector<GameObject*>& objects, std::integer_sequence<int, N...>) {
	(objects.push_back(&world.createObject("k" + std::to_string(N))), ...);
	// Object kN sits at index N; the comma folds run left to right, which keeps i equal to N.
	std::size_t i = 0;
	(static_cast<void>(objects[i++]->addComponent<Kind<N>>()), ...);
	// Both branches advance i, so Sub<N> lands on object N for 0, 3, up to 69: 24 of the 70. These
	// come after the 70 Kinds in creation order.
	i = 0;
	((N % 3 == 0 ? static_cast<void>(objects[i++]->addComponent<Sub<N>>()) : static_cast<void>(i++)), ...);
}

} // namespace many_kinds

TEST_F(ObjectTest, ComponentLookUpsByTypeGiveWhatACastGivesAcrossManyKindsAndInterfaces) {
	using namespace many_kinds;
	std::vector<GameObject*> objects;
	addAll(world(), objects, std::make_integer_sequence<int, 70>{});
	// The second round repeats each look-up after the other kinds have been asked for, so an
	// answer remembered for one kind must not serve another.
	for (int round = 0; round < 2; ++round) {
		for (std::size_t i = 0; i < objects.size(); ++i) {
			const GameObject& o = *objects[i];
			const std::vector<Tagged*> tagged = o.getComponents<Tagged>();
			ASSERT_EQ(tagged.size(), i % 3 == 0 ? 2u : 1u) << i;
			EXPECT_EQ(tagged[0], dynamic_cast<Tagged*>(o.components()[0].get())) << i;
			EXPECT_EQ(tagged[0]->tag, static_cast<int>(i));
			EXPECT_EQ(o.getComponent<Tagged>(), tagged[0]);
			EXPECT_EQ(o.getComponent<Kind<7>>() != nullptr, i == 7) << i;
			EXPECT_EQ(o.getComponent<Sub<9>>() != nullptr, i == 9) << i;
			EXPECT_EQ(o.getComponent<Component>(), o.components()[0].get());
		}
	}
	EXPECT_EQ(world().findObjectsOfType<Tagged>().size(), 70u + 24u);
	// Sub<21> is also a Kind<21> and was added second, hence index 1.
	EXPECT_EQ(world().findObjectOfType<Sub<21>>(), objects[21]->getComponents<Kind<21>>()[1]);
}
