/*
 * Moves a trigger box through obstacles and checks that those it touches fade, then regain their
 * exact colours once it has left. The volume starts far away, and each test moves it over the
 * obstacle and back through its rigid body, so that entering and leaving are noticed by the
 * physics. Alpha values read between moves show how far a fade has come.
 */
#include "battle/camera/transparent.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

namespace {

using platform::Colour;
using platform::Vec3;

// The alpha is deliberately below 1: a fade that ignored the obstacle's own alpha, or a return to
// full opacity, would give a wrong value.
const Colour kWallColour{0.4f, 0.3f, 0.2f, 0.9f};
const Colour kRoofColour{0.7f, 0.1f, 0.1f, 1.0f};

class TransparentTest : public testing_support::HeadlessWorldTest {
protected:
	TransparentTest() {
		platform::GameObject& volume = world().createObject("CameraFade");
		// Stays inactive until its body, box and fader are all there, so they wake as one finished
		// volume.
		volume.setActive(false);
		volume.transform().setPosition(kAway);
		volume.addComponent<platform::Rigidbody>().freezeRotation = true;
		auto& box = volume.addComponent<platform::Collider>();
		box.shape = platform::ShapeType::Box;
		box.size = Vec3(2.0f, 1.0f, 2.0f);
		box.isTrigger = true;
		fader = &volume.addComponent<Transparent>();
		volume.setActive(true);
	}

	/// A static obstacle tagged "Obstacle" with a box look and one box collider per x offset.
	platform::GameObject& obstacle(Vec3 at, std::initializer_list<float> colliderOffsets,
								   const char* tag = "Obstacle") {
		platform::GameObject& wall = world().createObject("Wall");
		wall.setActive(false);
		wall.setTag(tag);
		wall.transform().setPosition(at);
		for (const float x : colliderOffsets) {
			auto& c = wall.addComponent<platform::Collider>();
			c.shape = platform::ShapeType::Box;
			c.size = Vec3(0.5f, 1.0f, 0.5f);
			c.center = Vec3(x, 0.0f, 0.0f);
		}
		wall.addComponent<platform::BoxRenderer>().colour = kWallColour;
		// The roof is a child with another kind of renderer and another colour, so a fade limited
		// to the parent or to one renderer type would be noticed.
		platform::GameObject& roof = world().createObject("Roof", &wall.transform());
		roof.addComponent<platform::PrismRenderer>().colour = kRoofColour;
		wall.setActive(true);
		return wall;
	}

	// The body takes up the new position in the physics step, so a few frames must pass before the
	// overlap has changed.
	void moveVolume(Vec3 to) {
		fader->getComponent<platform::Rigidbody>()->movePosition(to);
		step(3);
	}
	float alphaOf(const platform::GameObject& wall) const {
		return wall.getComponent<platform::BoxRenderer>()->colour.a;
	}
	Colour roofOf(const platform::GameObject& wall) const {
		// Relies on the roof being the wall's first and only child.
		return wall.transform().child(0).gameObject().getComponent<platform::PrismRenderer>()->colour;
	}

	static constexpr Vec3 kAway{0.0f, 0.0f, -50.0f};
	Transparent* fader = nullptr;
};

TEST_F(TransparentTest, AnObstacleFadesWhileInsideAndGetsItsOwnColourBack) {
	platform::GameObject& wall = obstacle(Vec3(0.0f), {0.0f});
	step();
	moveVolume(Vec3(0.0f));
	ASSERT_TRUE(fader->ContainsObject(wall));
	advance(1.0);
	// The target is a share of the wall's own alpha, 0.9 times `transp`, not a fixed value.
	EXPECT_NEAR(alphaOf(wall), kWallColour.a * fader->transp, 1e-4f);
	EXPECT_NEAR(roofOf(wall).a, kRoofColour.a * fader->transp, 1e-4f) << "its parts fade with it";
	const Colour faded = wall.getComponent<platform::BoxRenderer>()->colour;
	EXPECT_FLOAT_EQ(faded.r, kWallColour.r);
	moveVolume(kAway);
	EXPECT_FALSE(fader->ContainsObject(wall));
	advance(1.0);
	const Colour restored = wall.getComponent<platform::BoxRenderer>()->colour;
	// Exact equality: ending close to the old colour would not do, since small errors would add up
	// over repeated fades.
	EXPECT_EQ(restored, kWallColour);
	EXPECT_EQ(roofOf(wall), kRoofColour);
}

TEST_F(TransparentTest, AnObstacleWithTwoCollidersFadesBackOnlyAfterBothLeft) {
	// Colliders at x = -1 and x = +1; the volume spans 2 m, so at x = 0 it holds both, at x = -1.6 one.
	platform::GameObject& wall = obstacle(Vec3(0.0f), {-1.0f, 1.0f});
	step();
	moveVolume(Vec3(0.0f));
	// There is one entry per collider inside, not per obstacle. The box covers x from -1 to 1 here
	// and cuts into both colliders.
	EXPECT_EQ(fader->objects.size(), 2u);
	advance(1.0);
	// The box now covers -2.6 to -0.6. The left collider, -1.25 to -0.75, is still inside, while
	// the right one, starting at 0.75, has left.
	moveVolume(Vec3(-1.6f, 0.0f, 0.0f));
	EXPECT_EQ(fader->objects.size(), 1u);
	advance(1.0);
	EXPECT_NEAR(alphaOf(wall), kWallColour.a * fader->transp, 1e-4f);
	moveVolume(kAway);
	advance(1.0);
	EXPECT_FLOAT_EQ(alphaOf(wall), kWallColour.a);
}

TEST_F(TransparentTest, AQuickReEntryTakesOverTheRunningFadeInsteadOfFlickering) {
	platform::GameObject& wall = obstacle(Vec3(0.0f), {0.0f});
	step();
	moveVolume(Vec3(0.0f));
	advance(1.0);
	moveVolume(kAway);
	step(3); // part of the way back
	const float partWay = alphaOf(wall);
	// Both limits are asserted because the rest only makes sense if the fade back is caught
	// halfway.
	ASSERT_GT(partWay, kWallColour.a * fader->transp);
	ASSERT_LT(partWay, kWallColour.a);
	moveVolume(Vec3(0.0f));
	// The fade out goes on from where the fade back stopped and never jumps up.
	float previous = alphaOf(wall);
	EXPECT_LE(previous, partWay);
	for (int i = 0; i < 30; ++i) {
		step();
		// Alpha may stand still or fall from frame to frame; the tiny margin only covers float
		// rounding.
		EXPECT_LE(alphaOf(wall), previous + 1e-6f);
		previous = alphaOf(wall);
	}
	EXPECT_NEAR(previous, kWallColour.a * fader->transp, 1e-4f);
}

TEST_F(TransparentTest, UntaggedObjectsAreLeftAlone) {
	// Same shape and place as the obstacles that do fade, so the tag is the only difference.
	platform::GameObject& crate = obstacle(Vec3(0.0f), {0.0f}, "Untagged");
	step();
	moveVolume(Vec3(0.0f));
	advance(1.0);
	EXPECT_FALSE(fader->ContainsObject(crate));
	EXPECT_FLOAT_EQ(alphaOf(crate), kWallColour.a);
}

} // namespace
