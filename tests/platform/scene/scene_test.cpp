/*
 * Checks how scenes load, unload and replace one another. The fixture registers four scenes whose
 * builders each create a root object with a probe, and a request made through scenes() takes
 * effect in a later step(), not in the call. Tests therefore ask, step, then read the operation,
 * the loaded scenes or the shared journal, where the probes' hooks show the order.
 */
#include "lifecycle_probe.h"
#include "platform/scene/world.h"
#include "support/headless_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::ElementsAre;

namespace {

class SceneTest : public testing_support::HeadlessWorldTest {
protected:
	SceneTest() {
		for (const auto& [name, index] : {std::pair{"Loading", 1}, {"MainScene", 2}, {"World1", 3}, {"World2", 4}}) {
			// A string copy, since the builder runs later, when the scene loads, and n + "Root"
			// needs a std::string.
			const std::string n = name;
			world().scenes().registerScene(n, index, [this, n](World& w, Scene&) {
				w.createObject(n + "Root").addComponent<LifecycleProbe>(journal, n);
			});
		}
	}
	std::vector<std::string> journal;
	std::vector<std::string> loadedNames() {
		std::vector<std::string> names;
		for (const auto& scene : world().scenes().loadedScenes()) {
			names.push_back(scene->name());
		}
		return names;
	}
};

TEST_F(SceneTest, AnAdditiveLoadCompletesOnALaterFrame) {
	auto op = world().scenes().loadSceneAsync("World1");
	EXPECT_FALSE(op->isDone());
	EXPECT_EQ(world().find("World1Root"), nullptr);
	step(1);
	EXPECT_TRUE(op->isDone());
	EXPECT_NE(world().find("World1Root"), nullptr);
}

TEST_F(SceneTest, LoadsAndUnloadsCompleteInTheOrderAsked) {
	world().scenes().loadSceneAsync("World1");
	step(1);
	auto unload = world().scenes().unloadSceneAsync("World1");
	auto load = world().scenes().loadSceneAsync("World2");
	step(1);
	EXPECT_TRUE(unload->isDone());
	EXPECT_TRUE(load->isDone());
	EXPECT_EQ(world().find("World1Root"), nullptr);
	EXPECT_NE(world().find("World2Root"), nullptr);
	// Done in the same frame, yet in order: World1's probe is destroyed before World2's wakes.
	EXPECT_LT(std::find(journal.begin(), journal.end(), "World1.destroy"),
			  std::find(journal.begin(), journal.end(), "World2.awake"));
}

TEST_F(SceneTest, TheLoadedHookRunsAfterWakeAndEnableAndBeforeStart) {
	world().scenes().addLoadedHook([this](Scene& scene) { journal.push_back("loaded:" + scene.name()); });
	world().scenes().loadSceneAsync("MainScene");
	step(1);
	// Presence first, in no set order: at() gives end() for a missing entry, which would read as
	// later than the rest.
	EXPECT_THAT(journal,
				testing::IsSupersetOf({"MainScene.awake", "MainScene.enable", "loaded:MainScene", "MainScene.start"}));
	auto at = [&](const std::string& e) { return std::find(journal.begin(), journal.end(), e); };
	EXPECT_LT(at("MainScene.enable"), at("loaded:MainScene"));
	EXPECT_LT(at("loaded:MainScene"), at("MainScene.start"));
}

TEST_F(SceneTest, LoadingByBuildIndexReplacesEveryLoadedScene) {
	world().scenes().loadSceneAsync("World1");
	world().scenes().loadSceneAsync("World2");
	step(1);
	world().scenes().loadScene(1);
	step(1);
	// Build index 1 is Loading in the fixture; World1 and World2 are both gone.
	EXPECT_THAT(loadedNames(), ElementsAre("Loading"));
	EXPECT_EQ(world().scenes().activeScene()->name(), "Loading");
}

TEST_F(SceneTest, UnloadingTheActiveSceneMakesTheNextOneActiveAndNewObjectsGoThere) {
	world().scenes().loadScene(1);
	step(1);
	world().scenes().loadSceneAsync("MainScene");
	step(1);
	world().scenes().unloadSceneAsync("Loading");
	step(1);
	EXPECT_EQ(world().scenes().activeScene()->name(), "MainScene");
	EXPECT_EQ(world().createObject("new").scene()->name(), "MainScene");
}

TEST_F(SceneTest, UnknownScenesFailWithALogLineAndNothingChanges) {
	auto load = world().scenes().loadSceneAsync("World99");
	// Registered but not loaded, so there is nothing to unload. A failed load still becomes done,
	// so a caller must ask succeeded() as well.
	auto unload = world().scenes().unloadSceneAsync("World2");
	step(1);
	EXPECT_TRUE(load->isDone());
	EXPECT_FALSE(load->succeeded());
	EXPECT_FALSE(unload->succeeded());
	EXPECT_TRUE(log().contains("World99"));
}

TEST_F(SceneTest, HandlesToObjectsOfAnUnloadedSceneReadAsNone) {
	world().scenes().loadSceneAsync("World1");
	step(1);
	// Taken after the load, as the root does not exist before.
	Ref<GameObject> root(world().find("World1Root"));
	ASSERT_TRUE(root);
	world().scenes().unloadSceneAsync("World1");
	step(1);
	EXPECT_FALSE(root);
}

} // namespace
