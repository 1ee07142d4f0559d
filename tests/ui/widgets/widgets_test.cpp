/*
 * Runs small interface widgets one at a time on a test canvas: a pulse, a sliding bar, a level
 * gate, a button row, a toast and a loading cover. Most are built through the widget helper, which
 * sets fields before the component wakes; tests then step frames or call the widget and read back
 * scale, position, size or active state. The toast and the cover are assembled by hand because
 * their wiring or hidden state is part of what is tested.
 */
#include "platform/animation/clip_player.h"
#include "services/service_links.h"
#include "ui/buttons/button_down_click.h"
#include "ui/toast/loading_cover.h"
#include "ui/toast/toast_mgr.h"
#include "ui/widgets/hiding_object.h"
#include "ui/widgets/moved_fill_bar.h"
#include "ui/widgets/ui_pulse.h"

#include "../../platform/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace platform;

class WidgetsTest : public testing_support::UiTest {
protected:
	/// A component on a new interface object, filled while the object is inactive, then woken.
	template <class T> T& widget(const std::string& name, const std::function<void(T&)>& fill = {}) {
		RectTransform& rect = createUiObject(world(), name, canvasRect(), Vec2(300, 100));
		// Without this the component would wake as it is added, before fill had set the fields it
		// starts from.
		rect.gameObject().setActive(false);
		T& component = rect.gameObject().addComponent<T>();
		if (fill) {
			fill(component);
		}
		rect.gameObject().setActive(true);
		return component;
	}
};

TEST_F(WidgetsTest, APulseGrowsToItsScaleAndBackAndWithoutPulsesOnlyWaits) {
	UIPulse& pulse = widget<UIPulse>("Pulse", [](UIPulse& p) {
		p.loopDelay = 0.1f;
		p.pulseCount = 1;
		p.maxScale = 1.5f;
		p.speed = 5.0f;
		p.timeBetweenPulse = 0.0f;
	});
	float largest = 1.0f;
	for (int i = 0; i < 40; ++i) {
		step();
		// The peak is sampled every frame because the pulse soon shrinks again; an exact 1.5 means
		// some frame sits right on the maximum, with no overshoot.
		largest = std::max(largest, pulse.transform().localScale().x);
	}
	EXPECT_FLOAT_EQ(largest, 1.5f);

	// No pulses and no delay leave the loop nothing to wait for, so the stepping below finishes
	// only if the widget still yields each frame.
	UIPulse& idle = widget<UIPulse>("Idle", [](UIPulse& p) {
		p.loopDelay = 0.0f;
		p.pulseCount = 0;
	});
	step(30);
	EXPECT_EQ(idle.transform().localScale().x, 1.0f) << "it waits, frame by frame, and never spins";
	pulse.setEnabled(false);
	EXPECT_EQ(pulse.transform().localScale().x, 1.0f);
}

TEST_F(WidgetsTest, AMovedBarSlidesByItsShareOfItsWidth) {
	RectTransform& bar = createUiObject(world(), "Bar", canvasRect(), Vec2(300, 20));
	// The 77 must be discarded for the empty position at 0, while the 5 must survive, since only x
	// is driven.
	bar.setAnchoredPosition(Vec2(77, 5));
	MovedFillBar& fill = widget<MovedFillBar>("Fill", [&bar](MovedFillBar& f) { f.bar = &bar; });
	step();
	EXPECT_EQ(bar.anchoredPosition(), Vec2(0, 5));
	// Half of the bar's width of 300 puts x at 150.
	fill.FillBar(0.5f);
	EXPECT_EQ(bar.anchoredPosition(), Vec2(150, 5));
	fill.FillBar(1.0f);
	EXPECT_EQ(bar.anchoredPosition(), Vec2(300, 5));
}

TEST_F(WidgetsTest, AHidingObjectShowsFromItsLevelOn) {
	HidingObject& hiding = widget<HidingObject>("Gate", [](HidingObject& h) { h.showOnLevel = 4; });
	// Level 4 itself counts as reached. The closing 2 checks that a shown object hides again, and
	// the step from 3 to 4 that an object already inactive can still be updated.
	const std::pair<int, bool> levels[] = {{1, false}, {3, false}, {4, true}, {9, true}, {2, false}};
	for (const auto& [level, shown] : levels) {
		hiding.UpdateObject(level);
		EXPECT_EQ(hiding.gameObject().activeSelf(), shown) << level;
	}
}

TEST_F(WidgetsTest, TheRowOfButtonsWidensThePressedOneAndAShortRowSelectsNone) {
	int clicks = 0;
	std::vector<Button*> buttons;
	for (int i = 0; i < 4; ++i) {
		// 195 is the resting width that an unselected button must return to; the click counter is
		// required by the helper and not checked here.
		buttons.push_back(&addButton("B" + std::to_string(i), Vec2(-400 + i * 250.0f, 0), Vec2(195, 270), clicks));
	}
	ButtonDownClick& row = widget<ButtonDownClick>("Row", [&buttons](ButtonDownClick& r) {
		for (Button* b : buttons) {
			r.btnList.emplace_back(b);
		}
	});
	step();
	const auto width = [](const Button* b) { return b->getComponent<RectTransform>()->size().x; };
	// Before any click, the row has already selected the button at index 2.
	EXPECT_EQ(width(buttons[2]), 300.0f);
	row.OnButtonClick(0);
	EXPECT_EQ(width(buttons[0]), 300.0f);
	EXPECT_EQ(width(buttons[2]), 195.0f);

	// With a single button, neither the starting index 2 nor the later 7 exists, so the button
	// must keep its 195.
	ButtonDownClick& shortRow =
		widget<ButtonDownClick>("Short", [&buttons](ButtonDownClick& r) { r.btnList.emplace_back(buttons[3]); });
	step();
	EXPECT_EQ(width(buttons[3]), 195.0f);
	shortRow.OnButtonClick(7);
	EXPECT_EQ(width(buttons[3]), 195.0f);
}

TEST_F(WidgetsTest, AToastFromAnyThreadShowsOnTheMainThreadAndHidesAtItsClipsEnd) {
	RectTransform& holder = createUiObject(world(), "Toast", canvasRect(), Vec2(900, 160));
	RectTransform& panel = createUiObject(world(), "Panel", holder, Vec2(900, 160));
	Text& text = createUiObject(world(), "Text", panel, Vec2(800, 120)).gameObject().addComponent<Text>();
	ClipPlayer& clip = panel.gameObject().addComponent<ClipPlayer>();
	clip.addClip(AnimationClip{"Toast", 1.0f, false, {}});
	panel.gameObject().addComponent<HideToast>();
	panel.gameObject().setActive(false);
	// The holder stays off until the panel and text are assigned below, so the toast manager wakes
	// with both in place.
	holder.gameObject().setActive(false);
	ToastMgr& toast = holder.gameObject().addComponent<ToastMgr>();
	toast.panel = &panel.gameObject();
	toast.toastText = &text;
	holder.gameObject().setActive(true);

	std::thread other([] { ShowServiceToast("Video Reward Not Completed"); });
	// Joining first means the request has fully returned, so the hidden panel shows that it was
	// held for the main thread and not merely late.
	other.join();
	EXPECT_FALSE(panel.gameObject().activeSelf()) << "nothing is shown off the main thread";
	step();
	EXPECT_TRUE(panel.gameObject().activeSelf());
	EXPECT_EQ(text.text(), "Video Reward Not Completed");
	// 1.2 seconds runs past the one-second clip, whose end hides the panel.
	advance(1.2);
	EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST_F(WidgetsTest, TheAdvertCoverIsFoundWhileHiddenAndShowsOnAsk) {
	RectTransform& cover = createUiObject(world(), "Cover", canvasRect(), Vec2(1080, 1920));
	cover.gameObject().addComponent<LoadingCover>();
	cover.gameObject().setActive(false);
	// The true argument includes inactive objects; the cover is switched off at this point and
	// would be missed without it.
	const auto covers = world().findObjectsOfType<LoadingCoverLink>(true);
	// Stops the test here when the search finds nothing, since front() on an empty vector is
	// undefined.
	ASSERT_EQ(covers.size(), 1u);
	covers.front()->SetLoadingCoverShown(true);
	EXPECT_TRUE(cover.gameObject().activeSelf());
	covers.front()->SetLoadingCoverShown(false);
	EXPECT_FALSE(cover.gameObject().activeSelf());
}

} // namespace
