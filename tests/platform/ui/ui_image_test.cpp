/*
 * Checks what an image turns into when the interface is drawn: partly filled, swept radially or
 * cut into nine slices. The fixture supplies a bar with a hand-made 64 x 32 sprite, so the
 * expected source rectangles do not depend on shipped art. Each call to quads() builds a fresh
 * draw list, so it reflects the setters called just before it. The radial coverage rule is also
 * tested alone as a plain function, and the last test reads the real sprite manifest.
 */
#include "ui_fixture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class UiImageTest : public testing_support::UiTest {
protected:
	Image& picture() {
		Image& image = addImage("Bar", Vec2(0), Vec2(200, 100));
		image.setSprite(Sprite{"bar", "bar.png", 64, 32, {}});
		return image;
	}
	// Commands of other kinds are dropped, so the sizes checked below count quads alone. The quads
	// are copied out because the draw list lives only as long as the loop.
	std::vector<UiQuad> quads() {
		std::vector<UiQuad> out;
		for (const auto& c : ui.buildDrawList().commands) {
			if (const auto* q = std::get_if<UiQuad>(&c)) {
				out.push_back(*q);
			}
		}
		return out;
	}
};

TEST_F(UiImageTest, ALinearFillShowsTheMatchingShareOfTheRectangleAndThePicture) {
	struct Case {
		FillMethod method;
		FillOrigin origin;
		Vec2 centre;
		Vec2 size;
		RectF source;
	};
	// Fill 0.25 of a 200 x 100 bar centred at window (540, 960), picture 64 x 32.
	const Case cases[] = {
		{FillMethod::Horizontal, FillOrigin::Left, {465, 960}, {50, 100}, {0, 0, 16, 32}},
		{FillMethod::Horizontal, FillOrigin::Right, {615, 960}, {50, 100}, {48, 0, 16, 32}},
		{FillMethod::Vertical, FillOrigin::Bottom, {540, 997.5f}, {200, 25}, {0, 24, 64, 8}},
		{FillMethod::Vertical, FillOrigin::Top, {540, 922.5f}, {200, 25}, {0, 0, 64, 8}},
	};
	Image& bar = picture();
	bar.setType(ImageType::Filled);
	bar.setFillAmount(0.25f);
	// Worked for the first and third rows: the bar spans x 440 to 640, so its left quarter is 440
	// to 490 with centre 465. Window y grows downward, so the bottom quarter of 910 to 1010 is 985
	// to 1010, centre 997.5, and it shows picture rows 24 to 32.
	for (const auto& c : cases) {
		bar.setFillMethod(c.method);
		bar.setFillOrigin(c.origin);
		const auto q = quads();
		ASSERT_EQ(q.size(), 1u);
		EXPECT_NEAR(q[0].centre.x, c.centre.x, 1e-3f);
		EXPECT_NEAR(q[0].centre.y, c.centre.y, 1e-3f);
		EXPECT_NEAR(q[0].size.x, c.size.x, 1e-3f);
		EXPECT_NEAR(q[0].size.y, c.size.y, 1e-3f);
		ASSERT_TRUE(q[0].source.has_value());
		EXPECT_NEAR(q[0].source->x, c.source.x, 1e-3f);
		EXPECT_NEAR(q[0].source->y, c.source.y, 1e-3f);
		EXPECT_NEAR(q[0].source->w, c.source.w, 1e-3f);
		EXPECT_NEAR(q[0].source->h, c.source.h, 1e-3f);
	}
}

TEST_F(UiImageTest, TheFillAmountIsClampedAndAnEmptyFillDrawsNothing) {
	Image& bar = picture();
	bar.setType(ImageType::Filled);
	bar.setFillAmount(-0.5f);
	EXPECT_FLOAT_EQ(bar.fillAmount(), 0.0f);
	EXPECT_TRUE(quads().empty());
	bar.setFillAmount(7.0f);
	EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
	// at() throws on an empty list, which fails the test instead of reading past the end.
	EXPECT_NEAR(quads().at(0).size.x, 200.0f, 1e-3f);
}

TEST(RadialFillTest, TheFillSweepsFromItsOriginInItsDirection) {
	struct Case {
		FillOrigin origin;
		bool clockwise;
		float amount;
		Vec2 point;
		bool covered;
	};
	// Points are relative to the centre with y up. Clockwise from the left, 0.75 passes top, right
	// and bottom, leaving just the lower-left quadrant bare. The last two rows sit right beside
	// the origin: amount 0 must not cover even the start of the sweep, and amount 1 must reach its
	// very end.
	const Case cases[] = {
		// From the top, clockwise on screen: a quarter covers the upper-right quadrant only.
		{FillOrigin::Top, true, 0.25f, {0.5f, 0.5f}, true},		{FillOrigin::Top, true, 0.25f, {-0.5f, 0.5f}, false},
		{FillOrigin::Top, true, 0.25f, {0.5f, -0.5f}, false},	{FillOrigin::Top, false, 0.25f, {-0.5f, 0.5f}, true},
		{FillOrigin::Bottom, true, 0.5f, {-0.5f, 0.1f}, true}, // bottom, then left going clockwise
		{FillOrigin::Bottom, true, 0.5f, {0.5f, 0.1f}, false},	{FillOrigin::Right, true, 0.25f, {0.5f, -0.5f}, true},
		{FillOrigin::Left, true, 0.75f, {-0.5f, -0.5f}, false}, {FillOrigin::Top, true, 0.0f, {0.1f, 0.9f}, false},
		{FillOrigin::Top, true, 1.0f, {-0.1f, 0.9f}, true},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << static_cast<int>(c.origin) << " " << c.amount << " (" << c.point.x << ","
										<< c.point.y << ")");
		EXPECT_EQ(radialFillCovers(c.point, c.origin, c.clockwise, c.amount), c.covered);
	}
}

TEST_F(UiImageTest, ARadialFillCoversTheRightShareOfTheArea) {
	Image& ring = picture();
	ring.setType(ImageType::Filled);
	ring.setFillMethod(FillMethod::Radial360);
	ring.setFillOrigin(FillOrigin::Top);
	for (const float amount : {0.1f, 0.5f, 0.8f}) {
		ring.setFillAmount(amount);
		float area = 0.0f;
		// Summing areas gives the covered share only while the quads do not overlap. The tolerance
		// is absolute: 0.1 of 20000 is 2000, give or take 600.
		for (const UiQuad& q : quads()) {
			area += q.size.x * q.size.y;
		}
		EXPECT_NEAR(area / (200.0f * 100.0f), amount, 0.03f);
	}
}

TEST_F(UiImageTest, ASlicedImageKeepsItsBordersAndStretchesItsMiddle) {
	Image& panel = addImage("Panel", Vec2(0), Vec2(300, 200));
	panel.setSprite(Sprite{"panel", "panel.png", 64, 64, SpriteBorder{10, 20, 10, 20}});
	panel.setType(ImageType::Sliced);
	const auto q = quads();
	ASSERT_EQ(q.size(), 9u);
	EXPECT_NEAR(q[0].size.x, 10.0f, 1e-3f); // lower-left corner keeps its size
	EXPECT_NEAR(q[0].size.y, 20.0f, 1e-3f);
	// 300 less two borders of 10 leaves 280, and 200 less two of 20 leaves 160. The source loses
	// the same borders: 64 - 20 = 44.
	EXPECT_NEAR(q[4].size.x, 280.0f, 1e-3f); // the middle stretches both ways
	EXPECT_NEAR(q[4].size.y, 160.0f, 1e-3f);
	EXPECT_NEAR(q[4].source->w, 44.0f, 1e-3f);
}

TEST(SpriteLibraryTest, TheManifestListsSpritesWithTheirSlices) {
	// Recording starts before the lookups, so the message about the missing sprite is caught.
	testing_support::LogRecorder log;
	const SpriteLibrary library = SpriteLibrary::load();
	if (library.size() == 0) {
		GTEST_SKIP() << "content/sprites/sprites.json is not generated yet";
	}
	const auto coin = library.find("coin");
	ASSERT_TRUE(coin.has_value());
	EXPECT_GT(coin->width, 0.0f);
	EXPECT_TRUE(std::filesystem::exists(coin->file));
	EXPECT_FALSE(library.find("no_such_sprite").has_value());
	EXPECT_TRUE(log.contains("no_such_sprite"));
}

} // namespace
