/*
 * Checks the angle helpers, the damage rule with its health bar and effects, and the turning of a
 * unit's body. The angle tests need no world, while the others wake zombies through the units
 * fixture and change their public fields before calling TakeDamage or stepping frames. Maximum
 * health and the critical marker are taken when a unit wakes, so whatever they depend on has to be
 * set before the zombie is made.
 */
#include "battle/units/unit_angles.h"
#include "units_fixture.h"

#include "platform/render/effect_components.h"

namespace {

using units_test::TestZombie;
using units_test::UnitsTest;

// Angles.

struct AngleCase {
	float from;
	float to;
	float lerped;
	float delta;
};

// The lerped value is the start plus half the signed shortest difference and is not wrapped: 350
// to 10 differs by +20 and gives 360, not 0. An exact half turn, 0 to 180, counts as positive.
TEST(UnitAngles, TurnTheShortestWayThroughZero) {
	const AngleCase cases[] = {
		{350.0f, 10.0f, 360.0f, 20.0f},		{10.0f, 350.0f, 0.0f, -20.0f}, {0.0f, 180.0f, 90.0f, 180.0f},
		{-170.0f, 170.0f, -180.0f, -20.0f}, {90.0f, 90.0f, 90.0f, 0.0f},
	};
	for (const AngleCase& c : cases) {
		SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
		EXPECT_NEAR(LerpAngle(c.from, c.to, 0.5f), c.lerped, 1e-4f);
		EXPECT_NEAR(DeltaAngle(c.from, c.to), c.delta, 1e-4f);
	}
}

TEST(UnitAngles, SignedAngleIsPositiveTowardTheRightAxis) {
	const platform::Vec3 forward(0, 0, 1);
	const platform::Vec3 right(1, 0, 0);
	EXPECT_NEAR(SignedPlaneAngle({0, 0, 1}, forward, right), 0.0f, 1e-4f);
	EXPECT_NEAR(SignedPlaneAngle({1, 0, 0}, forward, right), 90.0f, 1e-4f);
	EXPECT_NEAR(SignedPlaneAngle({-1, 0, 0}, forward, right), -90.0f, 1e-4f);
	// Straight back can be reported as 180 or -180, so only the size is compared.
	EXPECT_NEAR(std::abs(SignedPlaneAngle({0, 0, -1}, forward, right)), 180.0f, 1e-4f);
	EXPECT_EQ(SignedPlaneAngle({0, 5, 0}, forward, right), 0.0f) << "no extent on the ground plane";
}

// The damage rule.

struct DamageCase {
	const char* name;
	float health;
	float damage;
	float left;
};

class DamageRule : public UnitsTest, public testing::WithParamInterface<DamageCase> {};

// The unit wakes with 100, which fixes its maximum, and only then gets the case's health. Negative
// damage heals up to that maximum: 90 with -25 would be 115 and stays at 100. At zero or below,
// neither hits nor heals change anything.
TEST_P(DamageRule, DeadUnitsStayDeadHealsAreCappedAndKillsLeaveZeroOrLess) {
	const DamageCase& c = GetParam();
	TestZombie& unit = zombie({0, 0, 0}, 100.0f);
	unit.countHealth = c.health;
	EXPECT_FLOAT_EQ(unit.TakeDamage(c.damage, false), c.left);
	EXPECT_FLOAT_EQ(unit.countHealth, c.left);
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
	Cases, DamageRule,
	testing::Values(DamageCase{"Hit", 100, 30, 70}, DamageCase{"HealCappedAtMaximum", 90, -25, 100},
					DamageCase{"HealBelowMaximum", 50, -10, 60}, DamageCase{"ExactKillLeavesZero", 20, 20, 0},
					DamageCase{"OverkillGoesBelowZero", 20, 35, -15}, DamageCase{"DeadIgnoresHits", 0, 10, 0},
					DamageCase{"DeadIgnoresHeals", 0, -10, 0}, DamageCase{"BelowZeroIgnoresHeals", -5, -50, -5}),
	[](const testing::TestParamInfo<DamageCase>& param) { return param.param.name; });

TEST_F(UnitsTest, MaximumHealthIsTheHealthTheUnitWokeWith) {
	TestZombie& unit = zombie({0, 0, 0}, 240.0f);
	EXPECT_FLOAT_EQ(unit.maxCountHealth, 240.0f);
}

class MarkedZombie : public UnitsTest {
protected:
	void SetUp() override {
		UnitsTest::SetUp();
		platform::GameObject& marker = world().createTemplate("CritFx");
		marker.addComponent<platform::ParticleEffect>("sparks");
		// The template must be set before the zombie is made, because the unit copies it on waking
		// and would otherwise have no marker.
		flow->critFxTemplate = &marker;
		unit = &zombie({0, 0, 0}, 100.0f);
		platform::GameObject& bar = world().createObject("Bar", &unit->transform());
		// The bar and the hit effect are read when damage is taken, so they can be attached after
		// waking.
		unit->healthBar = &bar.transform();
		platform::GameObject& hitFx = world().createObject("HitFx", &unit->transform());
		unit->takeDamageFx = &hitFx.addComponent<platform::ParticleEffect>("blood");
	}
	TestZombie* unit = nullptr;
};

TEST_F(MarkedZombie, ACriticalHitPlaysTheMarkerTheUnitWokeWith) {
	ASSERT_NE(unit->CritFx.get(), nullptr) << "a copy of the flow's marker, made when the unit woke";
	EXPECT_TRUE(unit->CritFx->transform().isChildOf(unit->transform()));
	unit->TakeDamage(10, false);
	EXPECT_FALSE(unit->CritFx->isPlaying());
	unit->TakeDamage(10, true);
	EXPECT_TRUE(unit->CritFx->isPlaying());
}

// The second hit comes at 1.5 s and restarts the two seconds. At 3 s the bar is still shown,
// although the first hit's time ran out at 2 s, and at 3.6 s, 2.1 s after the second hit, it is
// hidden.
TEST_F(MarkedZombie, TheHealthBarShowsItsShareForTwoSecondsAfterTheLastHit) {
	unit->healthBar->gameObject().setActive(false);
	unit->TakeDamage(25, false);
	EXPECT_TRUE(unit->healthBar->gameObject().activeSelf());
	EXPECT_FLOAT_EQ(unit->healthBar->localScale().x, 0.75f);
	advance(1.5);
	unit->TakeDamage(25, false);
	EXPECT_FLOAT_EQ(unit->healthBar->localScale().x, 0.5f);
	advance(1.5);
	EXPECT_TRUE(unit->healthBar->gameObject().activeSelf()) << "the second hit put the hide off";
	advance(0.6);
	EXPECT_FALSE(unit->healthBar->gameObject().activeSelf());
}

// Health drops to -30, which would scale the bar by -0.3 and mirror it, so the share is held at
// zero.
TEST_F(MarkedZombie, AnOverkillLeavesTheBarEmptyNotInsideOut) {
	unit->TakeDamage(130, false);
	EXPECT_FLOAT_EQ(unit->healthBar->localScale().x, 0.0f);
}

// The silent cases come first, because an effect already playing from a normal hit would hide what
// they check.
TEST_F(MarkedZombie, TheHitEffectPlaysForDamageButNotForHealsNorInPvp) {
	unit->TakeDamage(-5, false);
	EXPECT_FALSE(unit->takeDamageFx->isPlaying());
	flow->currentGameMode = GameManager::GameModes::PVP;
	unit->TakeDamage(5, false);
	EXPECT_FALSE(unit->takeDamageFx->isPlaying());
	flow->currentGameMode = GameManager::GameModes::GamePlay;
	unit->TakeDamage(5, false);
	EXPECT_TRUE(unit->takeDamageFx->isPlaying());
}

// Turning.

TEST_F(UnitsTest, TheBodyTurnsHalfTheWayEachFrameUntilItLooksAtItsTarget) {
	TestZombie& unit = zombie({0, 0, 0});
	platform::GameObject& model = world().createObject("Body", &unit.transform());
	unit.body = &model.transform();
	TestZombie& aim = zombie({10, 0, 0});
	unit.targetRotation = &aim.transform();
	step();
	EXPECT_NEAR(platform::yawDegrees(model.transform().rotation()), 45.0f, 0.01f);
	EXPECT_FALSE(unit.isLookAtTarget);
	step(4);
	EXPECT_FALSE(unit.isLookAtTarget) << "2.8 degrees off after five frames";
	step();
	EXPECT_TRUE(unit.isLookAtTarget);
	EXPECT_NEAR(platform::yawDegrees(model.transform().rotation()), 90.0f, 2.0f);
}

} // namespace
