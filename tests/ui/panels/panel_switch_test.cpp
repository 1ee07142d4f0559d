/*
 * Tests the menu's tab bar and the panels that slide behind it. Taps, swipes and direct MovePanel
 * calls all end in `lastIndex`, the selected tab, and the tests compare it with panel positions,
 * tab sizes and icon scales. Slides take time, so a test lets frames pass before it checks a
 * resting place or starts the next move.
 */
#include "../menu/menu_fixture.h"

#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_rect.h"

namespace {

using menu_test::MenuTest;
using platform::Vec2;

class PanelSwitchTest : public MenuTest {
protected:
	void SetUp() override {
		MenuTest::SetUp();
		startMenu();
		// The instance is read after startMenu, since the menu and its tab bar do not exist before
		// that.
		tabs = PanelSwitch::instance.get();
		ASSERT_NE(tabs, nullptr);
		// The window is the reference canvas here: a tenth of its height is 192 pixels.
		ASSERT_EQ(tabs->dragDistance, 192.0f);
	}

	// 0 is the place on screen; -1080 and 1080 are one canvas width to the left and right.
	float panelX(int index) const { return tabs->Panel[static_cast<std::size_t>(index)]->anchoredPosition().x; }
	Vec2 iconScale(int index) const { return tabs->imgList[static_cast<std::size_t>(index)]->scale(); }
	Vec2 tabSize(int index) const { return tabs->Buttons[static_cast<std::size_t>(index)]->size(); }

	PanelSwitch* tabs = nullptr;
	/// The middle of the screen, over the idle world.
	const Vec2 middle{540.0f, 900.0f};
};

TEST_F(PanelSwitchTest, TheMenuOpensOnTheStartPanelWithItsTabSelected) {
	EXPECT_EQ(tabs->lastIndex, 2);
	EXPECT_EQ(panelX(2), 0.0f);
	EXPECT_EQ(panelX(0), -1080.0f);
	EXPECT_EQ(panelX(4), 1080.0f);
	EXPECT_EQ(tabSize(2), tabs->selectedTabSize);
	EXPECT_EQ(tabSize(0), tabs->tabSize);
	EXPECT_EQ(textOf("Canvas/MainMenu/TabBar/Tabs/Tab2/Title"), "PvP");
	EXPECT_FALSE(shown("Canvas/MainMenu/TabBar/Tabs/Tab0/Title"));
}

TEST_F(PanelSwitchTest, ASwipeSwitchesOnlyWhenItIsLongerThanATenthOfTheScreenAndMostlySideways) {
	struct Case {
		const char* name;
		Vec2 move;
		int panel;
	};
	// A swipe must pass 192 pixels sideways and go further sideways than down. So -193 moves on to
	// panel 3, while {-250, 260} is long enough but stays, because 260 down outweighs 250 across.
	const Case cases[] = {
		{"exactly a tenth", {-192, 0}, 2},
		{"a pixel more", {-193, 0}, 3},
		{"a pixel more to the right", {193, 0}, 1},
		{"diagonal, mostly down", {-250, 260}, 2},
		{"diagonal, mostly sideways", {-260, 250}, 3},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Back to the start panel, with time for the slide to end, so one case cannot affect the
		// next.
		tabs->MovePanel(2);
		step(30);
		swipe(middle, middle + c.move);
		EXPECT_EQ(tabs->lastIndex, c.panel);
	}
}

TEST_F(PanelSwitchTest, SwipingPastTheFirstOrLastPanelDoesNothing) {
	tabs->MovePanel(4);
	step(30);
	// The size is compared too, so a refused swipe may not restyle the tab either.
	const Vec2 fourSize = tabSize(4);
	swipe(middle, middle + Vec2(-400, 0));
	EXPECT_EQ(tabs->lastIndex, 4);
	EXPECT_EQ(tabSize(4), fourSize);
	tabs->MovePanel(0);
	step(30);
	swipe(middle, middle + Vec2(400, 0));
	EXPECT_EQ(tabs->lastIndex, 0);
}

TEST_F(PanelSwitchTest, ATabSlidesItsPanelInFromItsSideAndTheOldOneOut) {
	ASSERT_TRUE(tap("Canvas/MainMenu/TabBar/Tabs/Tab3"));
	EXPECT_EQ(tabs->lastIndex, 3);
	// Only the frames of the tap have passed, so the panel is still on its way and its sign tells
	// the side it came from.
	EXPECT_GT(panelX(3), 0.0f) << "it comes in from the right";
	advance(0.5);
	EXPECT_EQ(panelX(3), 0.0f);
	EXPECT_EQ(panelX(2), -1080.0f);
	ASSERT_TRUE(tap("Canvas/MainMenu/TabBar/Tabs/Tab0"));
	EXPECT_LT(panelX(0), 0.0f) << "it comes in from the left";
	advance(0.5);
	EXPECT_EQ(panelX(0), 0.0f);
	EXPECT_EQ(panelX(3), 1080.0f);
	EXPECT_EQ(textOf("Canvas/MainMenu/TabBar/Tabs/Tab0/Title"), "Shop");
	EXPECT_TRUE(shown("Canvas/MainMenu/SharedHeader")) << "the header shows on the shop";
}

TEST_F(PanelSwitchTest, TheSelectedTabsLookStaysTheSameHoweverOftenItIsApplied) {
	// Taken while tab 1 is unselected. The same value serves for tab 2 below, as the icons share
	// one unselected scale.
	const Vec2 base = iconScale(1);
	ASSERT_TRUE(tap("Canvas/MainMenu/TabBar/Tabs/Tab1"));
	const Vec2 selected = iconScale(1);
	EXPECT_FLOAT_EQ(selected.x, base.x * tabs->selectedIconScale);
	// The same tab again restyles but moves nothing; the menu shown again keeps the look.
	ASSERT_TRUE(tap("Canvas/MainMenu/TabBar/Tabs/Tab1"));
	EXPECT_EQ(iconScale(1), selected);
	// Hidden and shown twice, so a scale multiplied onto the current one would grow visibly.
	// Showing the menu also selects tab 2 again, which returns tab 1's icon to its base.
	gui->MainMenuUI->setActive(false);
	gui->MainMenuUI->setActive(true);
	gui->MainMenuUI->setActive(false);
	gui->MainMenuUI->setActive(true);
	EXPECT_FLOAT_EQ(iconScale(2).x, base.x * tabs->selectedIconScale) << "not 1.3 times 1.3";
	EXPECT_EQ(iconScale(1), base);
}

TEST_F(PanelSwitchTest, WhileSwitchingIsLockedOnlyTheHeroListGoesBackToItsStart) {
	// Both values are moved off their start; only x may be reset, and y has to stay 7.
	tabs->heroscontent->setAnchoredPosition(Vec2(120.0f, 7.0f));
	tabs->canSwitch = false;
	tabs->MovePanel(0);
	swipe(middle, middle + Vec2(-400, 0));
	EXPECT_EQ(tabs->lastIndex, 2);
	EXPECT_EQ(tabs->heroscontent->anchoredPosition(), Vec2(tabs->heroContentX, 7.0f));
}

TEST_F(PanelSwitchTest, ASwipeUnderAPopupIsNotForThePanels) {
	pressBack();
	// Makes sure Back really opened a popup, as the swipe that follows is long enough to switch
	// panels without one.
	ASSERT_TRUE(popups().isOpen());
	swipe(middle, middle + Vec2(-400, 0));
	EXPECT_EQ(tabs->lastIndex, 2);
}

} // namespace
