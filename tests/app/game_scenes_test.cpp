/*
 * Loads the registered scenes in a headless world and checks that the analytics object created by
 * Loading receives game events and is still there after the change to Splash. The fixture sets the
 * content folder, clears shared state and registers the scenes before a test loads one.
 */
#include "app/game_scenes.h"

#include "core/data/data_loader.h"
#include "core/data/time_manager.h"
#include "platform/scene/scene.h"
#include "platform/storage/files.h"
#include "services/analytics_manager.h"
#include "support/analytics_recorder.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

namespace {

using Channel = testing_support::AnalyticsRecorder::Channel;

class GameScenesTest : public testing_support::HeadlessWorldTest {
protected:
	GameScenesTest() {
		platform::setContentFolder(std::filesystem::path(ZG_SOURCE_DIR) / "content");
		resetShared();
		const auto problem = app::registerGameScenes(world().scenes());
		// The streamed text is evaluated only when the expectation fails, so an empty result is
		// not dereferenced.
		EXPECT_FALSE(problem) << *problem;
	}
	~GameScenesTest() override { resetShared(); }

	// These are statics that outlive a world, so they are cleared before and after each test to
	// keep one test's data out of the next.
	static void resetShared() {
		DataLoader::playerData.reset();
		DataLoader::gui = nullptr;
		DataLoader::initialized = false;
		TimeManager::gotDateTime = false;
		TimeManager::CurrentDateTime = DateTime::MinValue();
	}

	testing_support::AnalyticsRecorder analytics;
};

} // namespace

TEST_F(GameScenesTest, TheLoadingSceneCreatesTheAnalyticsFacadeAndItOutlivesTheScene) {
	world().scenes().loadScene("Loading");
	step(3);
	AnalyticsManager* facade = AnalyticsManager::instance();
	ASSERT_NE(facade, nullptr);
	ASSERT_NE(DataLoader::Instance(), nullptr);
	ASSERT_TRUE(DataLoader::Instance()->UseBoosters(SaveData::BoostersData::BoosterType::KillAll));
	EXPECT_EQ(analytics.count(Channel::Facade, "Used_Ability"), 1u) << "hub events reach the facade";

	world().scenes().loadScene("Splash");
	step(3);
	// Comparing with the earlier pointer shows that the instance was kept, where a null check
	// would also accept a new one.
	EXPECT_EQ(AnalyticsManager::instance(), facade);
}
