/*
 * Builds scroll lists from a template cell and checks where the copies land, how long the content
 * becomes and what each cell is filled with. The fixture supplies a scroll view, its content and
 * the template; a test adjusts the template first, since the copies take over its pivot, position
 * and scale. Some tests call CreareScrollContent directly with border, spacing and direction,
 * others go through a list panel's CreateCells, which also hides the template. The last two leave
 * lists aside and check a pivot change and the pop-in scaling.
 */
#include "ui/list/ui_base_scroll_panel.h"
#include "ui/list/ui_controller.h"
#include "ui/list/ui_scroll_cell.h"

#include "../../platform/ui/ui_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Counts its fillings, so a test can tell a cell filled once from one filled again; the base call
// stays in because the index is kept there.
class TestCell : public UIScrollCell {
public:
	// Copies as the concrete type, so that a cell made from the template is again a TestCell with
	// its own counter.
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void SetContent(std::int32_t index) override {
		UIScrollCell::SetContent(index);
		++contentSets;
	}
	int contentSets = 0;
};

// The smallest concrete list. It reports `count` when asked for its size, so a test has to set
// that before CreateCells().
class TestList : public UIBaseScrollPanel<TestCell> {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void UpdateAllContent() override {}
	std::int32_t GetCellCount() override { return count; }
	std::int32_t count = 3;
};

/// A scroll view with a content rectangle and a cell template inside it, and the menu root.
class ListTest : public testing_support::UiTest {
protected:
	// Content and cell are anchored to the top left corner, so anchored positions count from
	// there: x grows to the right and y gets more negative downward. The expected positions below
	// rest on this.
	ListTest() {
		RectTransform& view = createUiObject(world(), "View", canvasRect(), Vec2(800, 1000));
		scroll = &view.gameObject().addComponent<ScrollRect>();
		content = &createUiObject(world(), "Content", view, Vec2(800, 1000));
		content->setAnchors(Vec2(0, 1), Vec2(0, 1));
		content->setPivot(Vec2(0, 1));
		scroll->setContent(content);
		cell = &createUiObject(world(), "Cell", *content, Vec2(200, 100));
		cell->setAnchors(Vec2(0, 1), Vec2(0, 1));
		// The template refers to its own rectangle; a copy that kept this reference would move the
		// template instead of itself.
		cell->gameObject().addComponent<TestCell>().rectTransform = cell;
		controller = &world().createObject("Menu").addComponent<UIController>();
	}

	ScrollRect* scroll = nullptr;
	RectTransform* content = nullptr;
	RectTransform* cell = nullptr;
	UIController* controller = nullptr;
};

TEST_F(ListTest, AVerticalListStacksItsCellsDownwardAfterTheBorderAndSizesItsContent) {
	cell->setPivot(Vec2(0.5f, 0.5f));
	cell->setAnchoredPosition(Vec2(150, 0));
	// Three cells, a border of 20, a spacing of 10, and false for vertical.
	const auto cells = controller->CreareScrollContent<TestCell>(*cell, *scroll, 3, 20.0f, 10.0f, false);
	ASSERT_EQ(cells.size(), 3u);
	EXPECT_EQ(scroll->axis(), ScrollAxis::Vertical);
	for (std::size_t i = 0; i < cells.size(); ++i) {
		const RectTransform& placed = *cells[i]->rectTransform.get();
		// With a centred pivot the first cell sits half its height below the border, at -50 - 20 =
		// -70; the next follow at -180 and -290. The x of 150 comes unchanged from the template.
		EXPECT_EQ(placed.anchoredPosition(), Vec2(150, -50.0f - 20.0f - 110.0f * static_cast<float>(i))) << i;
	}
	// The copies are their own cells: each points at its own rectangle.
	EXPECT_NE(cells[1]->rectTransform.get(), cell);
	// 110 for each of three cells, less the spacing after the last, plus the border: 330 - 10 + 20
	// = 340. The width across the list stays as it was.
	EXPECT_EQ(content->size(), Vec2(800, (100 + 10) * 3 - 10 + 20));
}

TEST_F(ListTest, AHorizontalListGoesSidewaysByEachCopysScaledWidth) {
	cell->setPivot(Vec2(0, 0.5f));
	cell->setAnchoredPosition(Vec2(0, -60));
	cell->setScale(Vec2(1.5f, 1.5f));
	const auto cells = controller->CreareScrollContent<TestCell>(*cell, *scroll, 3, 40.0f, 10.0f, true);
	ASSERT_EQ(cells.size(), 3u);
	EXPECT_EQ(scroll->axis(), ScrollAxis::Horizontal);
	// The scaled width of 300 plus the spacing gives 310, so the cells stand at 40, 350 and 660.
	const float step = 200.0f * 1.5f + 10.0f;
	for (std::size_t i = 0; i < cells.size(); ++i) {
		EXPECT_EQ(cells[i]->rectTransform->anchoredPosition(), Vec2(40.0f + step * static_cast<float>(i), -60)) << i;
	}
	EXPECT_EQ(content->size(), Vec2((200 + 10) * 3 - 10 + 40, 1000));
}

TEST_F(ListTest, AHorizontalListStartsItsFirstCellAtTheBorderWhateverThePivot) {
	for (const float pivot : {0.0f, 0.5f, 1.0f}) {
		SCOPED_TRACE(pivot);
		cell->setPivot(Vec2(pivot, 0.5f));
		const auto cells = controller->CreareScrollContent<TestCell>(*cell, *scroll, 2, 14.0f, 10.0f, true);
		ASSERT_EQ(cells.size(), 2u);
		for (std::size_t i = 0; i < cells.size(); ++i) {
			const RectTransform& placed = *cells[i]->rectTransform.get();
			// The anchored position is that of the pivot, so the edge lies pivot times width to
			// its left. With pivot 1 the first cell is at x = 214 and its edge at 214 - 200 = 14.
			const float leftEdge = placed.anchoredPosition().x - pivot * placed.size().x;
			EXPECT_FLOAT_EQ(leftEdge, 14.0f + 210.0f * static_cast<float>(i)) << i;
		}
		// Clears this round's copies from the content. The template is not among them and serves
		// the next round.
		for (const auto& made : cells) {
			world().destroy(made->gameObject());
		}
	}
}

TEST_F(ListTest, AListOfNoCellsHidesItsTemplateAndLeavesTheViewEmpty) {
	TestList& list = world().createObject("List").addComponent<TestList>();
	list.scrollRect = scroll;
	list.cellTemplate = cell;
	list.startBorder = 4.0f;
	list.count = 0;
	list.CreateCells();
	EXPECT_TRUE(list.cellsCreated);
	EXPECT_TRUE(list.dataArray.empty());
	EXPECT_FALSE(cell->gameObject().activeSelf());
	// The length formula with no cells: 110 * 0 - 10 + 4 = -6, the 10 being the panel's spacing.
	EXPECT_EQ(content->size().y, 4.0f - 10.0f);
	// The view takes the negative length as none: the content rests where it was.
	scroll->clampContent();
	EXPECT_EQ(content->anchoredPosition(), Vec2(0.0f));
}

TEST_F(ListTest, BuildingAListFillsEachCellOnceWithItsIndex) {
	TestList& list = world().createObject("List").addComponent<TestList>();
	list.scrollRect = scroll;
	list.cellTemplate = cell;
	list.CreateCells();
	ASSERT_EQ(list.dataArray.size(), 3u);
	for (std::size_t i = 0; i < 3; ++i) {
		EXPECT_EQ(list.dataArray[i]->cellIndex(), static_cast<std::int32_t>(i));
		EXPECT_EQ(list.dataArray[i]->contentSets, 1);
	}
	EXPECT_FALSE(cell->gameObject().activeSelf());
}

TEST_F(ListTest, ACellChangingItsPivotStaysWhereItIs) {
	cell->setAnchoredPosition(Vec2(300, -200));
	const auto before = cell->screenCorners();
	TestCell& own = *cell->gameObject().getComponent<TestCell>();
	// The corners are compared rather than the anchored position, which has to shift to make up
	// for the new pivot.
	own.SetPivot(0.0f, 1.0f);
	EXPECT_EQ(cell->pivot(), Vec2(0.0f, 1.0f));
	const auto after = cell->screenCorners();
	for (std::size_t i = 0; i < 4; ++i) {
		EXPECT_NEAR(after[i].x, before[i].x, 1e-3f);
		EXPECT_NEAR(after[i].y, before[i].y, 1e-3f);
	}
}

TEST_F(ListTest, APopInOvershootsAndSettlesAtExactlyItsSize) {
	RectTransform& popup = createUiObject(world(), "Popup", canvasRect(), Vec2(400));
	popup.setScale(Vec2(0.5f));
	controller->Scale(popup.transform());
	float largest = 0.0f;
	for (int i = 0; i < 120; ++i) {
		step();
		largest = std::max(largest, popup.scale().x);
	}
	// The peak is tracked on every frame because the overshoot to 1.05 is over well before the
	// loop ends.
	EXPECT_FLOAT_EQ(largest, 1.05f);
	EXPECT_EQ(popup.scale(), Vec2(1.0f));
	// It grows at most four units a second: a frame of 1/60 s at a time.
	popup.setScale(Vec2(0.0f));
	controller->Scale(popup.transform());
	step(10);
	// Ten frames would give 40 / 60, about 0.67; the bound allows one frame more, about 0.73.
	EXPECT_LE(popup.scale().x, 11 * 4.0f / 60.0f + 1e-4f);
}

} // namespace
