/*
 * Tests small scene helpers by letting simulated time pass and checking what is still active, how
 * it is turned or what was picked. Two components that switch their object off after a delay share
 * one parameterised suite, where each case supplies its own way of setting the delay. The
 * remaining tests cover a missing particle system, a child that undoes its parent's turn, and a
 * uniform random pick.
 */
#include "core/common/no_rotatable.h"
#include "core/common/object_disabler.h"
#include "core/common/one_shot_particle.h"
#include "core/common/random_pick.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <list>
#include <vector>

using namespace platform;

namespace {

class SmallEffectsTest : public testing_support::HeadlessWorldTest {};

// Both switch-off components, set to switch their object off 1 s after it becomes active.
struct DisablerCase {
	const char* name;
	// Called while the object is still inactive, so the delay is set before the component first
	// becomes active.
	std::function<void(GameObject&)> attach;
};

class SelfDisablingTest : public testing_support::HeadlessWorldTest, public testing::WithParamInterface<DisablerCase> {
protected:
	GameObject& makeEffect() {
		GameObject& effect = world().createObject("Effect");
		effect.setActive(false);
		GetParam().attach(effect);
		return effect;
	}
};

TEST_P(SelfDisablingTest, SwitchesOffAfterItsGameTimeAndAnEarlyOffCancelsTheOldCall) {
	GameObject& effect = makeEffect();
	effect.setActive(true);
	// 0.9 s is just short of the delay and 1.1 s in all is just past it, which leaves room for the
	// length of a frame.
	advance(0.9);
	EXPECT_TRUE(effect.activeSelf());
	advance(0.2);
	EXPECT_FALSE(effect.activeSelf());

	// Pooled reuse: switched off early at 0.5 s and on again at 0.7 s; it must last a whole second more.
	effect.setActive(true);
	advance(0.5);
	effect.setActive(false);
	advance(0.2);
	effect.setActive(true);
	// This brings the time to 1.2 s after the first activation. Its switch-off was due at 1.0 s,
	// so an object still on proves that the early off cancelled it. The second activation at 0.7 s
	// runs out at 1.7 s, and the last advance reaches 1.8 s.
	advance(0.5);
	EXPECT_TRUE(effect.activeSelf());
	advance(0.6);
	EXPECT_FALSE(effect.activeSelf());
}

TEST_P(SelfDisablingTest, StandsStillWhileGameTimeIsStopped) {
	GameObject& effect = makeEffect();
	effect.setActive(true);
	world().time().setTimeScale(0.0f);
	// At time scale 0 these two seconds use up none of the delay, so the full second is still to
	// run once the scale is back at 1.
	advance(2.0);
	EXPECT_TRUE(effect.activeSelf());
	world().time().setTimeScale(1.0f);
	advance(1.1);
	EXPECT_FALSE(effect.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
	Effects, SelfDisablingTest,
	testing::Values(DisablerCase{"ObjectDisabler", [](GameObject& o) { o.addComponent<ObjectDisabler>().time = 1.0f; }},
					DisablerCase{"OneShotParticle",
								 [](GameObject& o) {
									 ParticleSystem& ps = o.addComponent<ParticleSystem>();
									 ps.main.duration = 1.0f;
									 o.addComponent<OneShotParticle>().ps = &ps;
								 }}),
	[](const testing::TestParamInfo<DisablerCase>& param) { return std::string(param.param.name); });

TEST_F(SmallEffectsTest, OneShotParticleWithoutItsParticleSystemWarnsAndStaysOn) {
	GameObject& effect = world().createObject("Effect");
	effect.addComponent<OneShotParticle>();
	advance(2.0);
	EXPECT_TRUE(effect.activeSelf());
	EXPECT_TRUE(log().contains("has no particle system"));
}

// Gives the angle in degrees between two rotations. The absolute value is needed because q and -q
// are the same rotation, and the cap at 1 because rounding can push the dot product slightly
// higher, where acos gives NaN. A quarter turn has a dot product of about 0.707, so the result is
// 2 x 45 = 90.
float angleBetween(const Quat& a, const Quat& b) {
	const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
	return 2.0f * std::acos(d) * kRadToDeg;
}

TEST_F(SmallEffectsTest, NoRotatableCountersOnlyItsFlaggedAxesOfTheParentsTurn) {
	GameObject& parent = world().createObject("Squad");
	GameObject& label = world().createObject("Label", &parent.transform());
	label.transform().setLocalRotation(fromEulerDegrees({30.0f, 0.0f, 0.0f}));
	label.addComponent<NoRotatable>();
	parent.transform().setRotation(fromYawDegrees(90.0f));
	step(2);
	// The parent's yaw of 90 is answered by a local yaw of -90, while the label's own pitch of 30
	// is kept. Half a degree absorbs rounding.
	EXPECT_LT(angleBetween(label.transform().localRotation(), fromEulerDegrees({30.0f, -90.0f, 0.0f})), 0.5f);
	EXPECT_LT(angleBetween(label.transform().rotation(), fromEulerDegrees({30.0f, 0.0f, 0.0f})), 0.5f)
		<< "faces the same way in the world as before the parent turned";
}

TEST_F(SmallEffectsTest, GetRandomPicksEveryPositionUniformlyAndNoneFromNothing) {
	std::vector<int> empty;
	EXPECT_EQ(Quenlow::Utils::Utils::GetRandom(empty), nullptr);
	// A bare nullptr carries no container type, so the cast names one.
	EXPECT_EQ(Quenlow::Utils::Utils::GetRandom(static_cast<std::vector<int>*>(nullptr)), nullptr);

	// A list has no random access, so this also covers containers that must be walked to the
	// chosen position.
	std::list<int> values = {10, 20, 30, 40};
	std::vector<int> hits(4, 0);
	constexpr int kDraws = 4000;
	for (int i = 0; i < kDraws; ++i) {
		const int* picked = Quenlow::Utils::Utils::GetRandom(values);
		ASSERT_NE(picked, nullptr);
		++hits[static_cast<std::size_t>(*picked / 10 - 1)];
	}
	for (int h : hits) {
		// Each value is expected 1000 times. The standard deviation is sqrt(4000 x 0.25 x 0.75),
		// about 27, so a margin of 150 is more than five deviations and chance failures are very
		// rare.
		EXPECT_GT(h, kDraws / 4 - 150);
		EXPECT_LT(h, kDraws / 4 + 150);
	}
}

} // namespace
