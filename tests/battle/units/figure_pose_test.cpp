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
		platform::GameObject& created = world().createObject("Body");
		body = &created;
		animator = &created.addComponent<platform::Animator>();
		animator->setController(zombieAnimatorController());
		figure = &created.addComponent<platform::FigureRenderer>();
		FigurePose& pose = created.addComponent<FigurePose>();
		pose.speedParameter.clear();
		pose.runParameter = "Run";
	}
	platform::GameObject* body = nullptr;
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

TEST_F(FigurePoseTest, ACopiedBodyFollowsItsOwnAnimatorAndAReplacedAnimatorIsFollowed) {
	animator->setBool("Run", true);
	advance(0.5);
	ASSERT_FLOAT_EQ(figure->walkAmount, 1.0f);

	platform::GameObject& copy = world().instantiate(*body);
	auto* copyAnimator = copy.getComponent<platform::Animator>();
	auto* copyFigure = copy.getComponent<platform::FigureRenderer>();
	copyAnimator->setBool("Run", false);
	advance(0.5);
	EXPECT_EQ(copyFigure->walkAmount, 0.0f) << "the copy stands by its own animator";
	EXPECT_FLOAT_EQ(figure->walkAmount, 1.0f) << "the original still walks";
	animator->setBool("Run", false);
	copyAnimator->setBool("Run", true);
	advance(0.5);
	EXPECT_EQ(figure->walkAmount, 0.0f);
	EXPECT_FLOAT_EQ(copyFigure->walkAmount, 1.0f);

	// The animator goes and a new one comes: the pose reads the new one.
	animator->setBool("Run", true);
	step();
	platform::destroy(*animator);
	step();
	auto& fresh = body->addComponent<platform::Animator>();
	fresh.setController(zombieAnimatorController());
	advance(0.5);
	EXPECT_EQ(figure->walkAmount, 0.0f) << "the new animator does not run";
	fresh.setTrigger("Death");
	step(2); // the new animator steps after the pose: the pose sees its new state a frame later
	EXPECT_TRUE(figure->fallen);
}

} // namespace
