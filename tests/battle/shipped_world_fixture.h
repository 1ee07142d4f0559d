#pragma once

#include "app/game_scenes.h"
#include "battle/flow/game_manager.h"
#include "core/data/static_constants.h"
#include "platform/storage/prefs.h"
#include "support/analytics_recorder.h"

#include "../core/data/hub_fixture.h"

#include <gtest/gtest.h>

namespace shipped_world_test {

/// The shipped main scene and World1 over the data hub, headless, with the tutorials done; the squad
/// stands at its start point when a test begins.
class ShippedWorldTest : public hub_test::HubTest {
protected:
	void SetUp() override {
		const auto problem = app::registerGameScenes(world().scenes());
		ASSERT_FALSE(problem) << *problem;
		startHub();
		// After the hub: its fresh start clears every preference.
		platform::prefs().setInt(StaticConstants::TutorialCompleted, 0);
		platform::prefs().setInt(StaticConstants::AbilityTutorialCompleted, 0);
		testing_support::AnalyticsRecorder::ensureFacade(world());
		beforeMainScene();
		world().scenes().loadSceneAsync("MainScene");
		for (int i = 0; i < 1200 && !squadPlaced(); ++i) {
			step();
		}
		ASSERT_TRUE(squadPlaced());
	}

	/// Runs once the hub holds its record, before the main scene loads.
	virtual void beforeMainScene() {}

	static bool squadPlaced() {
		const GameManager* flow = GameManager::instance.get();
		return flow != nullptr && !flow->sceneChangeInProgress() && !flow->survivors.empty();
	}

	testing_support::AnalyticsRecorder analytics;
};

} // namespace shipped_world_test
