/*
 * Drives a scrolling list with drags, taps, wheel turns and direct calls, and reads the result
 * from the content's vertical offset. The constructor hides 1000 - 600 = 400 units, so that offset
 * runs from 0 at the top to 400 at the bottom, while the normalized position runs from 1 down to
 * 0. Window and canvas units match here, so a drag of 150 px moves the content by 150.
 */
#include "ui_fixture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

/// A vertical list: a 400 x 600 view port at the canvas centre, content anchored at its top, 1000 high.
class UiScrollTest : public testing_support::UiTest {
protected:
	UiScrollTest() {
		Image& view = addImage("List", Vec2(0), Vec2(400, 600));
		view.gameObject().addComponent<RectMask>();
		scroll = &view.gameObject().addComponent<ScrollRect>();
		content = &createUiObject(world(), "Content", view.rectTransform(), Vec2(400, 1000));
		content->setAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
		content->setPivot(Vec2(0.5f, 1.0f));
		scroll->setContent(content);
		addButton("Cell", Vec2(0, -50), Vec2(400, 100), clicks, content);
		// The cell is the content's first child. Anchored to the top centre, its offset of -50
		// puts it in the content's first 100 units, which is window y 660 to 760 at rest.
		content->transform().child(0).gameObject().getComponent<RectTransform>()->setAnchors(Vec2(0.5f, 1.0f),
																							 Vec2(0.5f, 1.0f));
	}
	float y() const { return content->anchoredPosition().y; }

	ScrollRect* scroll = nullptr;
	RectTransform* content = nullptr;
	int clicks = 0;
};

TEST_F(UiScrollTest, DraggingMovesTheContentAlongItsAxisOnlyAndNeverPastItsEnds) {
	driver.dragAt(Vec2(540, 960), Vec2(600, 960 - 150)); // up by 150 px: content follows, x ignored
	EXPECT_NEAR(y(), 150.0f, 1e-3f);
	EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);
	driver.dragAt(Vec2(540, 960), Vec2(540, 960 - 5000));
	EXPECT_NEAR(y(), 400.0f, 1e-3f); // 1000 - 600 hidden
	EXPECT_NEAR(scroll->normalizedPosition(), 0.0f, 1e-4f);
	driver.dragAt(Vec2(540, 960), Vec2(540, 960 + 5000));
	EXPECT_NEAR(y(), 0.0f, 1e-3f);
	EXPECT_NEAR(scroll->normalizedPosition(), 1.0f, 1e-4f); // 1 is the top
}

TEST_F(UiScrollTest, ADragOverACellScrollsInsteadOfClickingIt) {
	driver.dragAt(Vec2(540, 960 - 250), Vec2(540, 960 - 350));
	EXPECT_EQ(clicks, 0);
	EXPECT_NEAR(y(), 100.0f, 1e-3f);
	// Brings the cell back under the tap at y 710, since the drag left it 100 higher.
	scroll->setNormalizedPosition(1.0f);
	driver.clickAt(Vec2(540, 960 - 250)); // a tap still clicks
	EXPECT_EQ(clicks, 1);
}

TEST_F(UiScrollTest, ACellScrolledOutOfTheViewPortCannotBeClicked) {
	scroll->setNormalizedPosition(0.0f); // the cell is 400 units above the view port now
	EXPECT_EQ(ui.raycast(Vec2(540, 960 - 250 - 400)), nullptr);
}

TEST_F(UiScrollTest, CodeCanSetThePositionButTheViewClampsItAndALockStopsOnlyThePlayer) {
	scroll->setNormalizedPosition(0.25f);
	// (1 - 0.25) x 400 hidden units = 300.
	EXPECT_NEAR(y(), 300.0f, 1e-3f);
	content->setAnchoredPosition(Vec2(0, 900));
	// An offset set directly on the content is pulled back into range during the frame step.
	step();
	EXPECT_NEAR(y(), 400.0f, 1e-3f);

	// Starts from the bottom, where the downward drag and the wheel turn would both move the
	// content if the lock failed.
	scroll->setUserScrollEnabled(false);
	driver.dragAt(Vec2(540, 960), Vec2(540, 1200));
	driver.scrollAt(Vec2(540, 960), 3.0f);
	EXPECT_NEAR(y(), 400.0f, 1e-3f);
	scroll->setNormalizedPosition(1.0f);
	EXPECT_NEAR(y(), 0.0f, 1e-3f);
}

TEST_F(UiScrollTest, TheWheelMovesByItsStepTowardTheTopWhenTurnedAway) {
	// Turning away lowers the offset, so the test must not start at the top, where clamping would
	// hide the move. The expected value holds while the wheel step is at most 400.
	scroll->setNormalizedPosition(0.0f);
	driver.scrollAt(Vec2(540, 960), 1.0f);
	EXPECT_NEAR(y(), 400.0f - uiSettings().scrollWheelUnits, 1e-3f);
	driver.scrollAt(Vec2(540, 960), -100.0f);
	EXPECT_NEAR(y(), 400.0f, 1e-3f);
}

TEST_F(UiScrollTest, AContentShorterThanTheViewOrWithANegativeSizeRestsAtItsTop) {
	for (const float height : {200.0f, -40.0f}) {
		SCOPED_TRACE(height);
		content->setSizeDelta(Vec2(400, height));
		// Displaced anew for each height, so the return to 0 is earned each time. Both heights are
		// below 600, so there is nothing to scroll.
		content->setAnchoredPosition(Vec2(0, 250));
		step();
		EXPECT_NEAR(y(), 0.0f, 1e-3f);
		driver.dragAt(Vec2(540, 960), Vec2(540, 700));
		EXPECT_NEAR(y(), 0.0f, 1e-3f);
	}
}

} // namespace
