// The run HUD's boss panel, car-mode row and gold pulse in the menu's tree.
#include "menu_fixture.h"

#include "battle/units/survivor_human.h"
#include "platform/animation/animator.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace {

using Modes = GameFlowLink::GameModes;

// Plays the run's boss progress. A test sets the two fields and the panel reads them through the
// link; a target of 0 tells it that no further boss is to come.
class FakeBossProgress : public platform::Component, public BossProgressLink {
public:
	bool bossInDaHause() const override { return inPlay; }
	float bossDeadAtPoints() const override { return 0.0f; }
	float GetNextBossTargetPoints() const override { return target; }
	bool inPlay = false;
	float target = 100.0f;
};

// Holds the canister count that the HUD reads through the link. A new count shows only after the
// test calls RefreshCarCaravanProgress.
class FakeCar : public platform::Component, public CarLink {
public:
	std::int32_t countGasInHands() const override { return carried; }
	std::int32_t carried = 0;
};

class GuiRunHudTest : public menu_test::MenuTest {
protected:
	void SetUp() override {
		MenuTest::SetUp();
		// Both links are in the world before a test calls startMenu, so they are already there
		// when the menu starts.
		boss = &add<FakeBossProgress>("Boss");
		car = &add<FakeCar>("Car");
	}
	void TearDown() override {
		// The multiplier is static and outlives the test's world. Without this reset a test that
		// ends with a slowed squad would slow the next one too.
		SurvivorHuman::moveForceArenaMultiplier = 1.0f;
		MenuTest::TearDown();
	}
	// The bars are filled by resizing their rect, so the width in canvas units is what a player
	// sees as the fill.
	float width(const platform::Ref<platform::Image>& bar) { return bar->rectTransform().size().x; }

	FakeBossProgress* boss = nullptr;
	FakeCar* car = nullptr;
};

TEST_F(GuiRunHudTest, TheBossBarFollowsTheBossAndTheLastBossHidesThePanelUntilTheNextRun) {
	startMenu();
	ASSERT_TRUE(tap("Canvas/MainMenu/Panels/PvP/PlayButton"));
	EXPECT_TRUE(shown("Canvas/Hud/BossPanel/ProgressToBoss"));
	EXPECT_FALSE(shown("Canvas/Hud/BossPanel/BossHealth"));

	boss->inPlay = true;
	gui->SetTopPanelAnimationState(true);
	gui->RefreshBossHealth(400.0f, 100.0f, "Carl");
	step();
	EXPECT_TRUE(gui->topPanelAnimator->getBool("BossInDaHause"));
	EXPECT_TRUE(shown("Canvas/Hud/BossPanel/BossHealth"));
	EXPECT_TRUE(shown("Canvas/Hud/BossPanel/BossHealth/Icon"));
	// 100 of 400 health is a quarter, so the fill takes a quarter of its full width.
	EXPECT_NEAR(width(gui->fillBossHealth), gui->maxWidthBossHealth * 0.25f, 0.01f);
	EXPECT_EQ(textOf("Canvas/Hud/BossPanel/BossHealth/Name"), "Carl");
	gui->RefreshBossHealth(0.0f, 50.0f, "Carl");
	EXPECT_FLOAT_EQ(width(gui->fillBossHealth), 0.0f) << "no maximum: an empty bar, not a division by zero";
	// 250 of 100 would be two and a half bars; the share is held at 1.
	gui->RefreshBossHealth(100.0f, 250.0f, "Carl");
	EXPECT_FLOAT_EQ(width(gui->fillBossHealth), gui->maxWidthBossHealth) << "kept inside the bar";

	// The world's last boss dies.
	boss->inPlay = false;
	// No boss in play together with a target of 0 is what hides the whole panel. The frames
	// stepped afterwards let the animator act on its bools before the objects are looked at.
	boss->target = 0.0f;
	gui->SetTopPanelAnimationState(false);
	gui->RefreshBossHealth(400.0f, 0.0f, "Carl");
	step(3);
	EXPECT_TRUE(gui->topPanelAnimator->getBool("HideAll"));
	EXPECT_FALSE(shown("Canvas/Hud/BossPanel/ProgressToBoss"));
	EXPECT_FALSE(shown("Canvas/Hud/BossPanel/BossHealth/Icon"));
	EXPECT_EQ(textOf("Canvas/Hud/BossPanel/BossHealth/Name"), "");

	boss->target = 100.0f;
	// A target above 0 means a boss lies ahead again, and this one call has to clear HideAll
	// without any boss health being reported.
	gui->RefreshBossUI();
	step(3);
	EXPECT_FALSE(gui->topPanelAnimator->getBool("HideAll"));
	EXPECT_TRUE(shown("Canvas/Hud/BossPanel/ProgressToBoss"));
}

TEST_F(GuiRunHudTest, CanistersSitCentredSlowTheSquadAndCloseUpWhenDelivered) {
	startMenu();
	gui->InitCanistersUI(3);
	ASSERT_EQ(gui->imageCanisters.size(), 3U);
	// Icons stand 80 apart around the middle of the row, so for three the places are (i - 1) * 80.
	// They start faded at 0.3 and turn opaque once carried.
	const float expected[] = {-80.0f, 0.0f, 80.0f};
	for (std::size_t i = 0; i < 3; ++i) {
		platform::Image& icon = *gui->imageCanisters[i].get();
		EXPECT_FLOAT_EQ(icon.rectTransform().anchoredPosition().x, expected[i]);
		EXPECT_FLOAT_EQ(icon.alpha(), 0.3f);
	}
	EXPECT_FALSE(gui->imageCanister->gameObject().activeSelf()) << "the template hides";

	struct Carried {
		std::int32_t count;
		float force;
		bool weight1;
		bool weight2;
	};
	// The first canister is free and each further one takes 0.12 off the force: three give 1 - 2 *
	// 0.12 = 0.76. The weight icons replace each other, the first at two canisters and the second
	// at three.
	for (const Carried& c :
		 {Carried{1, 1.0f, false, false}, Carried{2, 0.88f, true, false}, Carried{3, 0.76f, false, true}}) {
		car->carried = c.count;
		gui->RefreshCarCaravanProgress();
		EXPECT_NEAR(SurvivorHuman::moveForceArenaMultiplier, c.force, 1e-5f) << c.count;
		EXPECT_EQ(gui->imageWeight1->enabled(), c.weight1) << c.count;
		EXPECT_EQ(gui->imageWeight2->enabled(), c.weight2) << c.count;
		// Canister number `count` lights the icon at index count - 1.
		EXPECT_FLOAT_EQ(gui->imageCanisters[static_cast<std::size_t>(c.count - 1)]->alpha(), 1.0f);
	}
	// Two carried, then delivered: they shrink away and the third closes up to the centre.
	gui->InitCanistersUI(3);
	// The count climbs one at a time as in play, and the drop from 2 to 0 is what the HUD takes as
	// a delivery.
	for (const std::int32_t count : {1, 2, 0}) {
		car->carried = count;
		gui->RefreshCarCaravanProgress();
	}
	// Carrying more than the row has is harmless.
	car->carried = 7;
	// The size check below still expects one icon, so neither the 7 nor the second drop to 0 may
	// take the third canister away.
	gui->RefreshCarCaravanProgress();
	car->carried = 0;
	gui->RefreshCarCaravanProgress();
	// The shrinking and the closing up run over time, so the row is checked only after two
	// seconds.
	advance(2.0);
	EXPECT_FLOAT_EQ(SurvivorHuman::moveForceArenaMultiplier, 1.0f);
	ASSERT_EQ(gui->imageCanisters.size(), 1U);
	EXPECT_NEAR(gui->imageCanisters[0]->rectTransform().anchoredPosition().x, 0.0f, 0.01f);
}

TEST_F(GuiRunHudTest, TheFuelBarIsFullWithoutACountdownAndWhenTheTankIs) {
	startMenu();
	// The same 30 goes in both times and only the flag changes. It switches the Apocalypse bool,
	// while the bar stays at full width either way.
	gui->RefreshArenaTimeRemaining(30, true);
	EXPECT_TRUE(gui->animatorApocalypseUI->getBool("Apocalypse"));
	EXPECT_FLOAT_EQ(width(gui->fillFuelTank), gui->maxWidthFuelTank);
	gui->RefreshArenaTimeRemaining(30, false);
	EXPECT_FALSE(gui->animatorApocalypseUI->getBool("Apocalypse"));
	EXPECT_FLOAT_EQ(width(gui->fillFuelTank), gui->maxWidthFuelTank);
}

TEST_F(GuiRunHudTest, TheGoldLabelPulsesOnceAtATimeDuringAStoryRunOnly) {
	startMenu();
	platform::Transform& label = gui->moneyText->transform();
	// A copy taken before any pulse; `label` stays a live reference, so later comparisons see the
	// current scale against this one.
	const platform::Vec3 rest = label.localScale();
	gui->UpdateMoney();
	step(3);
	EXPECT_EQ(label.localScale(), rest) << "no pulse in the menu";
	ASSERT_TRUE(tap("Canvas/MainMenu/Panels/PvP/PlayButton"));
	step(20);
	gui->UpdateMoney();
	step(6);
	// Six frames after the call the pulse is still running, so the label must be clearly larger
	// than at rest.
	EXPECT_GT(label.localScale().x, rest.x + 0.3f);
	EXPECT_TRUE(gui->MoneyFxRoutineInProgress);
	// A second call during the pulse must not take the enlarged scale as the new rest scale. If it
	// did, the label would not come back to exactly `rest`.
	gui->UpdateMoney();
	advance(1.5);
	EXPECT_EQ(label.localScale(), rest);
	EXPECT_FALSE(gui->MoneyFxRoutineInProgress);
}

} // namespace
