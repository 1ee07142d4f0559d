/*
 * Checks that the camera target follows the average position of the living heroes. Heroes are
 * moved through their rigid bodies, one frame is run, and the target's x and z are then compared
 * with the expected centre. Destroying heroes or disabling the target shows when it must hold its
 * last position.
 */
#include "platform/physics/physics_components.h"
#include "platform/scenefile/template_library.h"

#include "../flow/flow_fixture.h"

namespace {

using platform::Vec3;

class CameraTargetTest : public flow_test::FlowTest {
protected:
	void SetUp() override {
		FlowTest::SetUp();
		startedFlow();
	}

	SurvivorHuman& heroAt(Vec3 at) {
		const platform::GameObject* hero = platform::loadTemplate("heroes/SurvivorAutomatic");
		return *world().instantiate(*hero, at, platform::kIdentityRotation).getComponent<SurvivorHuman>();
	}

	/// Puts every listed hero where the test wants it and runs one frame.
	void place(const std::vector<std::pair<SurvivorHuman*, Vec3>>& spots) {
		for (const auto& [hero, at] : spots) {
			// The move goes through the physics body, so the frame that follows is needed before
			// positions are read.
			hero->rigid->movePosition(at);
		}
		step();
	}

	static void expectNear(Vec3 actual, Vec3 expected) {
		EXPECT_NEAR(actual.x, expected.x, 0.05f);
		EXPECT_NEAR(actual.z, expected.z, 0.05f);
	}
};

TEST_F(CameraTargetTest, StandsOnTheCentreOfTheLiveHeroesAndStaysWhenNoneIsLeft) {
	SurvivorHuman& first = *heroes().at(0);
	SurvivorHuman& second = heroAt(Vec3(0.0f));
	SurvivorHuman& third = heroAt(Vec3(0.0f));
	step();
	ASSERT_EQ(heroes().size(), 3u);
	place({{&first, Vec3(0, 0, 0)}, {&second, Vec3(6, 0, 0)}, {&third, Vec3(0, 0, 9)}});
	// The centre is the plain mean: x = (0 + 6 + 0) / 3 = 2 and z = (0 + 0 + 9) / 3 = 3.
	expectNear(cameraTarget->transform().position(), Vec3(2, 0, 3));

	// A hero whose object is gone no longer counts, though the list may still hold its entry.
	world().destroy(third.gameObject());
	step();
	place({{&first, Vec3(0, 0, 0)}, {&second, Vec3(6, 0, 0)}});
	expectNear(cameraTarget->transform().position(), Vec3(3, 0, 0));

	world().destroy(first.gameObject());
	world().destroy(second.gameObject());
	step(2);
	// With no heroes there is no mean to take, so the last centre stays.
	expectNear(cameraTarget->transform().position(), Vec3(3, 0, 0));
}

TEST_F(CameraTargetTest, StandsStillWhileTheFlowHasSwitchedItOff) {
	SurvivorHuman& hero = *heroes().at(0);
	const Vec3 before = cameraTarget->transform().position();
	cameraTarget->setEnabled(false);
	place({{&hero, before + Vec3(5, 0, 5)}});
	expectNear(cameraTarget->transform().position(), before);
}

} // namespace
