/*
 * Reads scenes and templates from JSON text, builds them in a headless world and checks what their
 * components do: button clicks that run bound calls, template copies, state machines and animation
 * clips. The component kinds and the calls that JSON may name are registered by static objects
 * before the tests run. Valid input goes through build(), which reads and then builds, while
 * faulty input goes through errorOf(), which only reads, so those mistakes must be caught before
 * any object exists. Clicks and steps are made by hand, and the results are read back from the
 * components.
 */
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"
#include "platform/scenefile/scene_file.h"
#include "platform/scenefile/template_instance.h"
#include "platform/scenefile/template_library.h"
#include "platform/storage/files.h"
#include "platform/ui/ui.h"
#include "support/headless_world.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace platform;

/// Notes every call made on it.
class Listener : public Component {
public:
	// cloneAs gets the static type of *this, so a derived class needs its own override for its
	// copies to keep the derived type.
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void Ping() { heard.push_back("Ping"); }
	void Pick(std::int32_t index) { heard.push_back("Pick " + std::to_string(index)); }
	void Say(const std::string& word) { heard.push_back("Say " + word); }
	std::vector<std::string> heard;
};
// Adds no calls of its own. It shows that a call declared for the base kind also works on a
// component of a derived kind.
class LoudListener : public Listener {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
};

// Static objects in one source file are initialised from top to bottom, so the Listener kind is
// registered before LoudListener names it as its base, and the kinds before their calls.
const RegisterKind<Listener> kListener("Listener", {});
const RegisterKind<LoudListener> kLoudListener("LoudListener", "Listener", {});
// A kind whose name holds a dot, as namespaced classes are named.
const RegisterKind<Listener> kDottedListener("Team.Listener", {});
// The same C++ class under a second kind name, with only Ping on offer. Calls belong to the kind
// name and not to the class.
const RegisterCalls<Listener> kDottedCalls("Team.Listener", {call("Ping", &Listener::Ping)});
const RegisterCalls<Listener> kListenerCalls("Listener", {call("Ping", &Listener::Ping), call("Pick", &Listener::Pick),
														  call("Say", &Listener::Say)});

class SceneCallsTest : public testing_support::HeadlessWorldTest {
protected:
	// Returns an empty list when the text does not read, so callers assert the size before they
	// index. The error is asked for only on failure, as a good result holds none. The document is
	// kept in the fixture and so outlives the call.
	std::vector<GameObject*> build(const std::string& json) {
		auto read = readSceneText(json, "scenes/test.json");
		EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().text());
		if (!read.ok()) {
			return {};
		}
		m_document = std::move(read).value();
		return buildScene(world(), *m_document);
	}
	// Gives an empty text when the read succeeds, so a search for the expected message then finds
	// nothing and the test fails.
	static std::string errorOf(const std::string& json) {
		auto read = readSceneText(json, "scenes/test.json");
		return read.ok() ? std::string() : read.error().text();
	}
	std::optional<SceneDocument> m_document;
};

// Splices the text into the calls list, so it may hold several calls parted by commas. The layout
// is fixed: Button is objects[1] and its OnClick is components[3], and the error test below
// expects exactly that path.
std::string sceneWithCall(const std::string& call) {
	return R"({"objects": [
		{"name": "Target", "components": [{"component": "LoudListener"}]},
		{"name": "Button", "components": [{"component": "RectTransform"}, {"component": "Image"},
			{"component": "Button"}, {"component": "OnClick", "calls": [)" +
		   call + R"(]}]}]})";
}

// Target holds a LoudListener, yet the calls name it both as Listener and as LoudListener. The
// first needs a derived component to count as its base kind, and the second needs Pick to be found
// among the base kind's calls.
TEST_F(SceneCallsTest, AClickRunsTheBoundCallsInOrderWithTheirArguments) {
	const auto top = build(sceneWithCall(R"({"target": {"object": "Target"}, "call": "Listener.Ping"},
		{"target": {"object": "Target"}, "call": "LoudListener.Pick", "argument": 2},
		{"target": {"object": "Target"}, "call": "Listener.Say", "argument": "hi"})"));
	ASSERT_EQ(top.size(), 2u);
	top[1]->getComponent<Button>()->click();
	EXPECT_EQ(top[0]->getComponent<Listener>()->heard, (std::vector<std::string>{"Ping", "Pick 2", "Say hi"}));
}

// The method is what follows the last dot: "Team.Listener.Ping" is Ping on the kind
// "Team.Listener". A split at the first dot would look for a kind named "Team".
TEST_F(SceneCallsTest, AKindNamedWithADotIsCalledByItsWholeName) {
	const auto top = build(R"({"objects": [
		{"name": "Target", "components": [{"component": "Team.Listener"}]},
		{"name": "Button", "components": [{"component": "RectTransform"}, {"component": "Image"},
			{"component": "Button"}, {"component": "OnClick", "calls": [
				{"target": {"object": "Target"}, "call": "Team.Listener.Ping"}]}]}]})");
	ASSERT_EQ(top.size(), 2u);
	top[1]->getComponent<Button>()->click();
	EXPECT_EQ(top[0]->getComponent<Listener>()->heard, std::vector<std::string>{"Ping"});
}

TEST_F(SceneCallsTest, ReplacingAButtonsHandlersDropsItsBoundCallsToo) {
	const auto top = build(sceneWithCall(R"({"target": {"object": "Target"}, "call": "Listener.Ping"})"));
	ASSERT_EQ(top.size(), 2u);
	int replaced = 0;
	// The bound call from the scene sits on the same click event, so setListener must remove it
	// and not just add a handler beside it.
	top[1]->getComponent<Button>()->onClick().setListener([&replaced] { ++replaced; });
	top[1]->getComponent<Button>()->click();
	EXPECT_EQ(replaced, 1);
	EXPECT_TRUE(top[0]->getComponent<Listener>()->heard.empty());
}

TEST_F(SceneCallsTest, ACallThatCannotBeMadeStopsTheReadNamingThePlace) {
	struct Case {
		const char* call;
		const char* message;
	};
	// The cases go from the call's name, through its argument, to its target and keys. Pick is
	// refused both with no argument and with a text, and Ping is refused when given one. The
	// target Button exists but has no Listener.
	const Case cases[] = {
		{R"({"target": {"object": "Target"}, "call": "Listener.Jump"})", "'Jump' is not a call of Listener"},
		{R"({"target": {"object": "Target"}, "call": "Nobody.Ping"})", "names the kind 'Nobody'"},
		{R"({"target": {"object": "Target"}, "call": "Ping"})", "must be \"Kind.method\""},
		{R"({"target": {"object": "Target"}, "call": "Listener.Pick"})", "Listener.Pick takes a whole number"},
		{R"({"target": {"object": "Target"}, "call": "Listener.Pick", "argument": "two"})", "takes a whole number"},
		{R"({"target": {"object": "Target"}, "call": "Listener.Ping", "argument": 1})", "takes no argument"},
		{R"({"target": {"object": "Button"}, "call": "Listener.Ping"})", "no component of the kind"},
		{R"({"target": {"object": "Nowhere"}, "call": "Listener.Ping"})", "Nowhere"},
		{R"({"call": "Listener.Ping"})", "target: is missing"},
		{R"({"target": {"object": "Target"}, "call": "Listener.Ping", "when": 1})", "is not a key of a call"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.call);
		const std::string error = errorOf(sceneWithCall(c.call));
		// Every case must give the same place, as only the content of the first call varies. The
		// second check tells the mistakes apart.
		EXPECT_NE(error.find("objects[1] Button/components[3] OnClick/calls[0]"), std::string::npos) << error;
		EXPECT_NE(error.find(c.message), std::string::npos) << error;
	}
}

class SceneTemplatesTest : public SceneCallsTest {
protected:
	SceneTemplatesTest() {
		// The temporary folder already exists here, since members are constructed before this body
		// runs. The library is shared between tests, so it is cleared after the switch to keep out
		// templates loaded from another folder.
		std::filesystem::create_directories(content.path() / "templates" / "ui");
		setContentFolder(content.path());
		ContentLibrary::instance().clear();
	}
	// Runs before the temporary folder and the base fixture's members are destroyed, so the
	// library drops its templates first.
	~SceneTemplatesTest() override { ContentLibrary::instance().clear(); }
	// Takes the same name as loadTemplate, without folder or extension: "ui/cell" becomes
	// templates/ui/cell.json. The assertion leaves only this helper, not the test that called it.
	void writeTemplate(const std::string& path, const std::string& json) {
		ASSERT_TRUE(writeFileAtomic(content.path() / "templates" / (path + ".json"), json));
	}
	testing_support::TempDir content;
};

// The target "." is the template's root and not the button that holds the call. Each copy must
// rebind it to its own root, so a click in the second copy leaves the first one's Listener silent.
TEST_F(SceneTemplatesTest, ACopiedButtonCallsIntoItsOwnCopy) {
	writeTemplate("ui/cell", R"({"template": {"name": "Cell", "components": [{"component": "Listener"}],
		"children": [{"name": "Press", "components": [{"component": "RectTransform"}, {"component": "Image"},
			{"component": "Button"},
			{"component": "OnClick", "calls": [{"target": {"object": "."}, "call": "Listener.Ping"}]}]}]}})");
	GameObject* cell = loadTemplate("ui/cell");
	ASSERT_NE(cell, nullptr);
	GameObject& first = world().instantiate(*cell);
	GameObject& second = world().instantiate(*cell);
	second.transform().find("Press")->gameObject().getComponent<Button>()->click();
	EXPECT_TRUE(first.getComponent<Listener>()->heard.empty());
	EXPECT_EQ(second.getComponent<Listener>()->heard, std::vector<std::string>{"Ping"});
}

TEST_F(SceneTemplatesTest, ATemplateInstancePlacesItsCopyAtTheRootOfItsOwnScene) {
	writeTemplate("ui/menu", R"({"template": {"name": "Canvas", "components": [{"component": "Canvas"}],
		"children": [{"name": "Play"}]}})");
	const auto top = build(R"({"objects": [{"name": "Menu", "components": [
		{"component": "TemplateInstance", "template": {"template": "ui/menu"}}]}]})");
	ASSERT_EQ(top.size(), 1u);
	// Building the scene alone must have made the copy, as no step is run before this.
	GameObject* copy = top[0]->getComponent<TemplateInstance>()->instance.get();
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->name(), "Canvas");
	EXPECT_EQ(copy->transform().parent(), nullptr);
	EXPECT_EQ(copy->scene(), top[0]->scene());
	// Finding the copy by name also shows that the template it came from, which has the same name,
	// is not what the search returns.
	EXPECT_EQ(world().find("Canvas"), copy);
	EXPECT_NE(copy->transform().find("Play"), nullptr);
}

// The transition has no starting state, only a target and the trigger. Panel starts inactive and
// the clip has a key of 1 for Active at time 0, so a single step must both enter Run and apply its
// clip to the child.
TEST_F(SceneCallsTest, AStateMachineFromContentMovesOnItsTriggersAndKnowsItsClips) {
	const auto top = build(R"({"objects": [{"name": "Menu", "components": [{"component": "Animator",
		"updateMode": "UnscaledTime", "controller": {
			"parameters": [{"name": "Go", "type": "Trigger"}],
			"states": [{"name": "Idle"}, {"name": "Run", "clip": "Run"}],
			"transitions": [{"to": "Run", "conditions": [{"parameter": "Go"}]}],
			"clips": [{"name": "Run", "length": 0.5,
				"tracks": [{"path": "Panel", "property": "Active", "keys": [[0, 1]]}]}]}}],
		"children": [{"name": "Panel", "active": false}]}]})");
	ASSERT_EQ(top.size(), 1u);
	Animator& animator = *top[0]->getComponent<Animator>();
	EXPECT_EQ(animator.updateMode(), AnimatorUpdateMode::UnscaledTime);
	EXPECT_EQ(animator.clipLength("Run"), 0.5f);
	animator.setTrigger("Go");
	animator.step(0.1f);
	EXPECT_TRUE(animator.currentState().isName("Run"));
	EXPECT_TRUE(top[0]->transform().find("Panel")->gameObject().activeSelf());
}

TEST_F(SceneCallsTest, AStateMachineNamingWhatItLacksIsRefused) {
	struct Case {
		const char* controller;
		const char* message;
	};
	// Names for states, clips and parameters must resolve inside the same controller, at least one
	// state is needed, and keys must not go back in time: [[1, 0], [0, 1]] puts time 1 before time
	// 0.
	const Case cases[] = {
		{R"({"states": [{"name": "A"}], "transitions": [{"to": "B"}]})", "transitions[0]/to: names no state: 'B'"},
		{R"({"states": [{"name": "A", "clip": "Missing"}]})", "states[0]/clip: names the clip 'Missing'"},
		{R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "Go"}]}]})",
		 "conditions[0]: names no parameter: 'Go'"},
		{R"({"states": []})", "needs at least one state"},
		{R"({"states": [{"name": "A"}], "clips": [{"name": "C", "length": 1,
			"tracks": [{"path": "", "property": "Alpha", "keys": [[1, 0], [0, 1]]}]}]})",
		 "keys must be in time order"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.controller);
		const std::string error = errorOf(std::string(R"({"objects": [{"name": "M", "components": [
			{"component": "Animator", "controller": )") +
										  c.controller + "}]}]}");
		EXPECT_NE(error.find(c.message), std::string::npos) << error;
	}
}

TEST_F(SceneCallsTest, ClipsFromContentPlayOnTheirPlayer) {
	const auto top = build(R"({"objects": [{"name": "Panel", "components": [{"component": "ClipPlayer",
		"clips": [{"name": "Show", "length": 0.2, "tracks": [{"path": "", "property": "Scale", "keys": [[0, 0], [0.2, 1]]}]},
				  {"name": "Hide", "length": 0.1}]}]}]})");
	ASSERT_EQ(top.size(), 1u);
	ClipPlayer& player = *top[0]->getComponent<ClipPlayer>();
	EXPECT_TRUE(player.hasClip("Hide"));
	ASSERT_TRUE(player.play("Show"));
	// Scale runs from 0 at time 0 to 1 at time 0.2, so a step of 0.1 lands halfway, at 0.5. The
	// tolerance allows for float rounding.
	player.step(0.1f);
	EXPECT_NEAR(top[0]->transform().localScale().x, 0.5f, 1e-4f);
	// Clips are looked up by name on the player, so two with one name are refused when the scene
	// is read.
	EXPECT_NE(errorOf(R"({"objects": [{"name": "P", "components": [{"component": "ClipPlayer",
		"clips": [{"name": "A"}, {"name": "A"}]}]}]})")
				  .find("a second clip is named 'A'"),
			  std::string::npos);
}

} // namespace
