#include "battle/units/figure_pose.h"
#include "battle/units/zombies/zombie_animator.h"
#include "platform/animation/animator.h"
#include "platform/render/render_components.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

namespace {

/// A zombie's body: the zombies' animator, a figure and the pose between them.
class FigurePoseTest : public testing_support::HeadlessWorldTest {
protected:
	FigurePoseTest() {
		platform::GameObject& body = world().createObject("Body");
		animator = &body.addComponent<platform::Animator>();
		animator->setController(zombieAnimatorController());
		figure = &body.addComponent<platform::FigureRenderer>();
		FigurePose& pose = body.addComponent<FigurePose>();
		pose.speedParameter.clear();
		pose.runParameter = "Run";
	}
	platform::Animator* animator = nullptr;
	platform::FigureRenderer* figure = nullptr;
};

TEST_F(FigurePoseTest, TheFigureFollowsTheAnimatorAfterAnyNumberOfQuietFrames) {
	advance(1.0);
	EXPECT_EQ(figure->walkAmount, 0.0f);
	EXPECT_EQ(figure->walkPhase, 0.0f);

	animator->setBool("Run", true);
	advance(0.5);
	EXPECT_FLOAT_EQ(figure->walkAmount, 1.0f) << "a sixth of a second from standing to walking";
	const float striding = figure->walkPhase;
	EXPECT_GT(striding, 0.0f);
	// The same value again is no change; the stride goes on.
	animator->setBool("Run", true);
	advance(0.5);
	EXPECT_GT(figure->walkPhase, striding);

	animator->setBool("Run", false);
	advance(0.5);
	EXPECT_EQ(figure->walkAmount, 0.0f);
	const float stood = figure->walkPhase;
	advance(0.5);
	EXPECT_EQ(figure->walkPhase, stood);
	EXPECT_FALSE(figure->fallen);

	animator->setTrigger("Death");
	step();
	EXPECT_TRUE(figure->fallen);
	EXPECT_EQ(animator->currentStateName(), "Death");
}

} // namespace
