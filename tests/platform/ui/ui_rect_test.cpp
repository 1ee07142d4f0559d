#include "ui_fixture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
	EXPECT_NEAR(actual.x, expected.x, tolerance);
	EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct LetterboxCase {
	Vec2 window;
	float scale;
	Vec2 offset;
};

TEST(CanvasMappingTest, TheCanvasFitsTheWindowUniformlyWithBarsOnTheSpareSides) {
	const LetterboxCase cases[] = {
		{{1080, 1920}, 1.0f, {0, 0}}, // the reference window
		{{540, 960}, 0.5f, {0, 0}}, // the default window: same shape
		{{1000, 960}, 0.5f, {230, 0}}, // too wide: bars left and right
		{{540, 1200}, 0.5f, {0, 120}}, // too tall: bars above and below
		{{1920, 1080}, 0.5625f, {656.25f, 0}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
		const CanvasMapping m = CanvasMapping::letterbox(c.window);
		EXPECT_FLOAT_EQ(m.scale, c.scale);
		expectNear(m.offset, c.offset);
		// The canvas's upper-left and lower-right corners land on the inner edges of the bars.
		expectNear(m.toScreen(Vec2(0, 1920)), c.offset);
		expectNear(m.toScreen(Vec2(1080, 0)), c.offset + Vec2(1080, 1920) * c.scale);
		expectNear(m.toCanvas(m.toScreen(Vec2(123, 456))), Vec2(123, 456));
	}
}

class RectTransformTest : public testing_support::UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetPlaceTheRectangleInItsParent) {
	RectTransform& panel = createUiObject(world(), "Panel", canvasRect(), Vec2(400, 200));
	panel.setAnchors(Vec2(0, 1), Vec2(0, 1)); // upper-left corner of the canvas
	panel.setPivot(Vec2(0, 1));
	panel.setAnchoredPosition(Vec2(10, -20));
	const auto c = panel.canvasCorners();
	expectNear(c[0], Vec2(10, 1920 - 20 - 200)); // lower-left
	expectNear(c[2], Vec2(410, 1900)); // upper-right

	// Stretched anchors: the size follows the parent, sizeDelta adds to it.
	RectTransform& bar = createUiObject(world(), "Bar", panel, Vec2(-20, 0));
	bar.setAnchors(Vec2(0, 0), Vec2(1, 1));
	expectNear(bar.size(), Vec2(380, 200));
	bar.setWidth(100);
	expectNear(bar.size(), Vec2(100, 200));
	expectNear(bar.rect().position, Vec2(-50, -100));
}

TEST_F(RectTransformTest, ScreenPointsMapIntoLocalSpaceThroughScaleRotationAndLetterbox) {
	ui.setScreenSize(Vec2(1000, 960)); // scale 0.5, bars of 230 px left and right
	RectTransform& parent = createUiObject(world(), "Parent", canvasRect(), Vec2(400, 400));
	parent.setScale(Vec2(2, 2));
	RectTransform& child = createUiObject(world(), "Child", parent, Vec2(100, 50));
	child.setAnchoredPosition(Vec2(50, 0));
	child.setRotationDegrees(90);
	// The child's centre: canvas (540 + 100, 960) -> window (230 + 320, 480).
	expectNear(child.screenCentre(), Vec2(550, 480));
	// One window pixel up is one canvas unit up, half a parent unit; rotated 90 degrees it is the child's -x.
	const auto local = child.screenPointToLocalPoint(Vec2(550, 479));
	ASSERT_TRUE(local.has_value());
	expectNear(*local, Vec2(1, 0));
	EXPECT_TRUE(child.containsScreenPoint(Vec2(550, 480 - 40))); // 40 px = 80 canvas = 40 parent units along x
	EXPECT_FALSE(child.containsScreenPoint(Vec2(550 + 30, 480)));
}

TEST_F(RectTransformTest, ChangingThePivotKeepsTheRectangleInPlace) {
	RectTransform& cell = createUiObject(world(), "Cell", canvasRect(), Vec2(200, 100));
	cell.setAnchoredPosition(Vec2(30, 40));
	cell.setScale(Vec2(1.5f, 1.5f));
	const auto before = cell.canvasCorners();
	cell.setPivotKeepingPlace(Vec2(0, 1));
	const auto after = cell.canvasCorners();
	for (int i = 0; i < 4; ++i) {
		expectNear(after[i], before[i]);
	}
	EXPECT_EQ(cell.pivot(), Vec2(0, 1));
}

TEST_F(RectTransformTest, SiblingOrderDecidesDrawOrder) {
	addImage("A", Vec2(0), Vec2(10));
	Image& b = addImage("B", Vec2(0), Vec2(10));
	b.setColour(Colour{1, 0, 0, 1});
	b.transform().setAsFirstSibling();
	const UiDrawList list = ui.buildDrawList();
	ASSERT_EQ(list.commands.size(), 2u);
	EXPECT_EQ(std::get<UiQuad>(list.commands[0]).colour, (Colour{1, 0, 0, 1}));
}

} // namespace
