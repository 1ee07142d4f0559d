/*
 * Tests how a page manager switches panels when pages change. Showing a page turns on the panels
 * it lists and hides the rest, except those it ignores or that are frozen; a panel with a hide
 * clip stays active until the clip ends. The fixture builds a small tree with both kinds of panel,
 * and tests advance time to see the state during and after a clip. UIPanel::uiAnimation is static
 * and shared by the panels, so it has to return to 0.
 */
#include "platform/animation/clip_player.h"
#include "ui/pages/ui_manager.h"
#include "ui/pages/ui_panel.h"

#include "../../platform/ui/ui_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using Morvid::UIManager;

/// A page manager over three panels: Home (show/hide clips), Settings (no clips), Ads (left alone by Home).
class PagesTest : public testing_support::UiTest {
protected:
	void SetUp() override {
		RectTransform& root = createUiObject(world(), "Pages", canvasRect(), Vec2(1080, 1920));
		// Inactive until the panels and pages are filled in, so the manager starts with a complete
		// list and can open its default page.
		root.gameObject().setActive(false);
		home = &panel(root, "Home", true);
		settings = &panel(root, "Settings", false);
		ads = &panel(root, "Ads", false);
		manager = &root.gameObject().addComponent<UIManager>();
		// Each page gives its name, the panels it shows and the panels it leaves as they are.
		manager->pages = {
			{"HomePage", {home}, {ads}, false, true, false, 1.0f, "-"},
			{"SettingPage", {settings}, {}, false, false, false, 1.0f, "-"},
		};
		root.gameObject().setActive(true);
		step();
	}
	// A test may end while a clip is still playing, which would leave the static count above 0 for
	// the next test.
	~PagesTest() override { UIPanel::uiAnimation = 0; }

	UIPanel& panel(RectTransform& parent, const std::string& name, bool clips) {
		RectTransform& rect = createUiObject(world(), name, parent, Vec2(1080, 1920));
		// Without clips `show` and `hide` keep their defaults, and the panel switches at once.
		if (clips) {
			ClipPlayer& player = rect.gameObject().addComponent<ClipPlayer>();
			player.addClip(
				AnimationClip{"In", 0.3f, false, {ClipTrack{"", ClipProperty::Scale, {{0, 0.5f}, {0.3f, 1}}}}});
			player.addClip(
				AnimationClip{"Out", 0.3f, false, {ClipTrack{"", ClipProperty::Scale, {{0, 1}, {0.3f, 0.5f}}}}});
		}
		UIPanel& p = rect.gameObject().addComponent<UIPanel>();
		if (clips) {
			p.show = "In";
			p.hide = "Out";
		}
		return p;
	}

	UIPanel* home = nullptr;
	UIPanel* settings = nullptr;
	UIPanel* ads = nullptr;
	UIManager* manager = nullptr;
};

TEST_F(PagesTest, TheDefaultPageShowsAtOnceAndAPageShowsItsPanelsAndHidesTheOthers) {
	EXPECT_EQ(manager->currentPage, "HomePage");
	EXPECT_TRUE(home->gameObject().activeSelf());
	EXPECT_FALSE(settings->gameObject().activeSelf());
	// Turned on by hand, since HomePage leaves Ads alone; otherwise its hiding by SettingPage
	// could not be seen.
	ads->gameObject().setActive(true);
	manager->ShowPage("SettingPage");
	EXPECT_TRUE(settings->gameObject().activeSelf());
	EXPECT_TRUE(home->gameObject().activeSelf()) << "Home plays its hide clip first";
	EXPECT_TRUE(home->isPlaying());
	EXPECT_EQ(UIPanel::uiAnimation, 1);
	// Longer than the 0.3 second hide clip, after which the panel is turned off.
	advance(0.5);
	EXPECT_FALSE(home->gameObject().activeSelf());
	EXPECT_FALSE(ads->gameObject().activeSelf()) << "only the page that lists it leaves it alone";
	EXPECT_EQ(UIPanel::uiAnimation, 0);
	EXPECT_EQ(manager->previousPage, "HomePage");
}

TEST_F(PagesTest, ShowingTheCurrentPageChangesNothing) {
	manager->ShowPage("SettingPage");
	manager->ShowPage("SettingPage");
	// Had the second call counted as a switch, the previous page would now be SettingPage. An
	// unknown name likewise leaves the current page in place.
	EXPECT_EQ(manager->previousPage, "HomePage");
	manager->ShowPage("NoSuchPage");
	EXPECT_EQ(manager->currentPage, "SettingPage");
}

TEST_F(PagesTest, AFrozenPanelAndAnIgnoredOneKeepTheirState) {
	ads->gameObject().setActive(true);
	manager->FreezPanel("Ads", true);
	// SettingPage does not list Ads as ignored, so only the freeze keeps it shown here.
	manager->ShowPage("SettingPage");
	EXPECT_TRUE(ads->gameObject().activeSelf());
	manager->FreezPanel("Nobody", true);
	manager->SetPanelVisible("Settings", false, false);
	EXPECT_FALSE(settings->gameObject().activeSelf()) << "a panel without a hide clip goes at once";
}

TEST_F(PagesTest, APanelAskedBackWhileItsHideClipPlaysStaysShown) {
	home->SetVisible(false, false);
	step(5);
	ASSERT_TRUE(home->isPlaying());
	// Asked for five frames into the hide clip. The pending switch-off has to be dropped, or the
	// panel would vanish when that clip's time is up.
	home->SetVisible(true, false);
	advance(1.0);
	EXPECT_TRUE(home->gameObject().activeSelf());
	EXPECT_EQ(home->transform().localScale().x, 1.0f) << "its show clip played to its end";
	EXPECT_EQ(UIPanel::uiAnimation, 0);
	// At once: the hide clip jumps to its end.
	home->SetVisible(false, true);
	EXPECT_FALSE(home->gameObject().activeSelf());
}

} // namespace
