/*
 * Drives booster buttons through use, cooldown, refusal and reset, and reads the outcome from the
 * player data, the overlay, the count text and the static speed multiplier. DoIt is the way in: a
 * charged booster needs a ready HUD and a charge, while the speed booster spends nothing and
 * raises the multiplier for five seconds. makeButton stores the parts of the button it made last
 * in the fixture, so a test works with one button at a time.
 */
#include "abilities_fixture.h"

#include "battle/battle_links.h"
#include "battle/units/abilities/ability_button.h"
#include "battle/units/survivor_human.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_selectable.h"

#include <gtest/gtest.h>

namespace {

using Booster = AbilityButton::BoosterType;

/// The run HUD as the boosters ask it.
class FakeHud : public platform::Component, public RunHudLink {
public:
	// Tests set the flag to false to act as if no run were ready, and a charged booster must then
	// refuse without spending.
	bool pauseReady() const override { return ready; }
	void RefreshBossHealth(float, float, const std::string&) override {}
	bool ready = true;
};

class AbilityButtonTest : public abilities_test::AbilitiesTest {
protected:
	void SetUp() override {
		AbilitiesTest::SetUp();
		hud = &world().createObject("Hud").addComponent<FakeHud>();
	}
	void TearDown() override {
		AbilitiesTest::TearDown();
		// The multiplier is static and outlives the world, so a test that stopped in mid-boost
		// would otherwise pass 1.5 on to the next one.
		SurvivorHuman::moveForceAbilityMultiplier = 1.0f;
	}

	/// A button with its cooldown overlay (holding the fill) and its count text, refreshed as a run starts.
	AbilityButton& makeButton(Booster kind, std::int32_t cooldown = 10) {
		platform::GameObject& object = world().createObject("Booster");
		// The button is put together while inactive, so the booster has its type, cooldown, fill
		// and text before it wakes.
		object.setActive(false);
		button = &object.addComponent<platform::Button>();
		platform::GameObject& cover = world().createObject("Cooldown");
		cover.transform().setParent(&object.transform());
		platform::GameObject& fillObject = world().createObject("Fill");
		fillObject.transform().setParent(&cover.transform());
		fill = &fillObject.addComponent<platform::Image>();
		count = &world().createObject("Count").addComponent<platform::Text>();
		AbilityButton& booster = object.addComponent<AbilityButton>();
		booster.abilityType = kind;
		booster.cooldownTime = cooldown;
		booster.filledImage = fill;
		booster.countText = count;
		object.setActive(true);
		booster.Reset();
		overlay = &cover;
		return booster;
	}

	static std::int32_t charges(Booster kind) { return DataLoader::Instance()->GetBoostersCount(kind); }
	// Only the saved record changes here. The count text keeps its old value until Refresh or a
	// successful use writes it again.
	static void setCharges(Booster kind, std::int32_t amount) {
		for (auto& record : *DataLoader::playerData->boosters) {
			if (record.HasType(kind)) {
				record.count = amount;
			}
		}
	}

	FakeHud* hud = nullptr;
	platform::Button* button = nullptr;
	platform::Image* fill = nullptr;
	platform::Text* count = nullptr;
	platform::GameObject* overlay = nullptr;
};

// The effect lasts 5 s and the cooldown 10 s. Each round checks 4.9 s (still 1.5) and 5.1 s (back
// to 1), then runs on to 10.1 s, when the next use is accepted.
TEST_F(AbilityButtonTest, TheSpeedBoosterIsFreeLastsItsTimeAndCanBeUsedAgainAfterEachCooldown) {
	AbilityButton& booster = makeButton(Booster::IncSpeed);
	const std::int32_t before = charges(Booster::IncSpeed);
	for (int use = 0; use < 3; ++use) {
		SCOPED_TRACE(use);
		booster.DoIt();
		EXPECT_FLOAT_EQ(SurvivorHuman::moveForceAbilityMultiplier, 1.5f);
		advance(4.9);
		EXPECT_FLOAT_EQ(SurvivorHuman::moveForceAbilityMultiplier, 1.5f);
		advance(0.2);
		EXPECT_FLOAT_EQ(SurvivorHuman::moveForceAbilityMultiplier, 1.0f);
		advance(5.0);
	}
	EXPECT_EQ(charges(Booster::IncSpeed), before);
}

TEST_F(AbilityButtonTest, ACooldownFillsTheOverlayAndHoldsTheButtonUntilItEnds) {
	AbilityButton& booster = makeButton(Booster::KillAll);
	EXPECT_FALSE(overlay->activeSelf());
	EXPECT_EQ(count->text(), "3");
	booster.DoIt();
	EXPECT_EQ(count->text(), "2");
	EXPECT_EQ(charges(Booster::KillAll), 2);
	EXPECT_TRUE(overlay->activeSelf());
	EXPECT_FALSE(button->interactable());
	EXPECT_TRUE(booster.isWait());
	advance(5.0);
	// Five of ten seconds give a fill of one half; the tolerance of 0.02 allows for 0.2 s of frame
	// rounding.
	EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.02f);
	// A second use while cooling down does nothing.
	booster.DoIt();
	EXPECT_EQ(charges(Booster::KillAll), 2);
	advance(5.1);
	EXPECT_FALSE(overlay->activeSelf());
	EXPECT_TRUE(button->interactable());
	EXPECT_FALSE(booster.isWait());
	EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
}

// The two refusals are tried apart: first three charges with the HUD not ready, then a ready HUD
// with no charges. Neither may change the count or start a cooldown.
TEST_F(AbilityButtonTest, AChargedBoosterWithoutChargesOrOutsideARunIsRefused) {
	AbilityButton& booster = makeButton(Booster::KillAll);
	hud->ready = false;
	booster.DoIt();
	EXPECT_EQ(charges(Booster::KillAll), 3);
	EXPECT_FALSE(overlay->activeSelf());
	hud->ready = true;
	setCharges(Booster::KillAll, 0);
	booster.Refresh();
	EXPECT_EQ(count->text(), "0");
	booster.DoIt();
	EXPECT_EQ(charges(Booster::KillAll), 0);
	EXPECT_FALSE(overlay->activeSelf());
}

// Going from 3 to 2 starts a cooldown, but going from 1 to 0 does not, so the overlay must stay
// hidden while the text shows 0.
TEST_F(AbilityButtonTest, TheLastChargeShowsZeroWithoutACooldown) {
	AbilityButton& booster = makeButton(Booster::KillAll);
	setCharges(Booster::KillAll, 1);
	booster.DoIt();
	EXPECT_EQ(charges(Booster::KillAll), 0);
	EXPECT_EQ(count->text(), "0");
	EXPECT_FALSE(overlay->activeSelf());
}

// The charge may be taken only after the drop succeeded; spending it first would leave 2 here.
TEST_F(AbilityButtonTest, ANewSurvivorChargeIsSpentOnlyWhenAParachuteWasDropped) {
	// No survivor spawner here: nothing can be dropped.
	AbilityButton& booster = makeButton(Booster::NewSurvivor);
	booster.DoIt();
	EXPECT_EQ(charges(Booster::NewSurvivor), 3);
	EXPECT_FALSE(overlay->activeSelf());
}

// The uses come at 0 s and 3 s. At 6 s the boost must still hold, so the first use's end at 5 s
// may not cut the second one short; that one ends at 8 s, before the check at 8.1 s.
TEST_F(AbilityButtonTest, WithoutACooldownALaterSpeedUseRunsItsFullTime) {
	AbilityButton& booster = makeButton(Booster::IncSpeed, -1);
	booster.DoIt();
	EXPECT_FALSE(overlay->activeSelf());
	advance(3.0);
	booster.DoIt();
	advance(3.0);
	EXPECT_FLOAT_EQ(SurvivorHuman::moveForceAbilityMultiplier, 1.5f);
	advance(2.1);
	EXPECT_FLOAT_EQ(SurvivorHuman::moveForceAbilityMultiplier, 1.0f);
}

TEST_F(AbilityButtonTest, ResetEndsACooldownAtOnce) {
	AbilityButton& booster = makeButton(Booster::KillAll);
	booster.DoIt();
	ASSERT_TRUE(overlay->activeSelf());
	// ResetAll is static and takes no button, so it has to reach the waiting booster by itself and
	// undo overlay, lock and wait together.
	AbilityButton::ResetAll();
	EXPECT_FALSE(overlay->activeSelf());
	EXPECT_TRUE(button->interactable());
	EXPECT_FALSE(booster.isWait());
}

} // namespace
