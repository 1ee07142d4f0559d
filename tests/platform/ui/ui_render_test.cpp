/*
 * Builds a sample menu, paints it with the real renderer into an off-screen picture and reads
 * single pixels back. The fixture's helpers add images and labels by canvas position, and
 * buildMenu() combines them into a header, fills, a masked scrolling list and a button. The test
 * then renders one frame, saves it as a PNG and compares chosen points with the colours expected
 * there. Those points go through the same letterbox mapping as the interface, so screen size and
 * picture size have to agree.
 */
#include "ui_fixture.h"

#include "platform/render/camera.h"
#include "platform/render/render.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

/// A sample menu screen drawn through the real renderer into an off-screen window of the default size.
class UiRenderTest : public testing_support::UiTest {
protected:
	static constexpr int kWidth = 540;
	static constexpr int kHeight = 960;

	// At 540 x 960 the canvas scale is 0.5 with no bars. If this differed from the renderer's
	// size, the pixels read back would not lie where the layout puts them.
	UiRenderTest() { ui.setScreenSize(Vec2(kWidth, kHeight)); }

	Image& spriteImage(const std::string& name, const std::string& sprite, Vec2 position, Vec2 size,
					   RectTransform* parent = nullptr) {
		Image& image = addImage(name, position, size, parent);
		// An empty sprite name leaves the image without a sprite, which the background uses to be
		// a plain coloured rectangle.
		if (!sprite.empty()) {
			image.setSprite(sprite);
		}
		return image;
	}

	Text& label(const std::string& name, const std::string& text, int size, RectTransform& parent, Vec2 extent) {
		RectTransform& rect = createUiObject(world(), name, parent, extent);
		Text& t = rect.gameObject().addComponent<Text>();
		t.setText(text);
		t.setFontSize(size);
		t.setAlignment(TextAnchor::MiddleCentre);
		// Labels lie on top of what they name, so they must not take the pointer from a button
		// beneath.
		t.setRaycastTarget(false);
		return t;
	}

	void buildMenu() {
		Image& background = spriteImage("Background", "", Vec2(0), Vec2(1080, 1920));
		background.setColour(Colour{0.17f, 0.2f, 0.17f, 1});
		Image& header = spriteImage("Header", "panel_header", Vec2(0, 860), Vec2(1080, 200));
		header.setType(ImageType::Sliced);
		label("Title", "Zombie <color=#7EEA00>Grumblers</color>", 70, header.rectTransform(), Vec2(1000, 120));
		Image& coin = spriteImage("Coin", "coin", Vec2(-420, 640), Vec2(96, 96));
		label("Gold", "12.5K", 60, coin.rectTransform(), Vec2(300, 96))
			.rectTransform()
			.setAnchoredPosition(Vec2(200, 0));

		Image& bar = spriteImage("Progress", "bar_fill_green", Vec2(0, 500), Vec2(800, 60));
		bar.setType(ImageType::Filled);
		// The bar runs from canvas x 140 to 940, so 0.6 of it ends at 620. The test samples x 240
		// and 840, well to either side of that edge.
		bar.setFillAmount(0.6f);

		spriteImage("CooldownBack", "coin", Vec2(300, 640), Vec2(160, 160)).setColour(Colour{0.3f, 0.3f, 0.3f, 1});
		// Same place and size as the darkened coin added just before. Later siblings draw on top,
		// so the dark one shows where the ring is not filled.
		Image& ring = spriteImage("Cooldown", "coin", Vec2(300, 640), Vec2(160, 160));
		ring.setType(ImageType::Filled);
		ring.setFillMethod(FillMethod::Radial360);
		ring.setFillOrigin(FillOrigin::Top);
		ring.setFillAmount(0.7f);

		Image& panel = spriteImage("List", "panel_popup", Vec2(0, -100), Vec2(900, 900));
		panel.setType(ImageType::Sliced);
		panel.gameObject().addComponent<RectMask>();
		auto& scroll = panel.gameObject().addComponent<ScrollRect>();
		RectTransform& content = createUiObject(world(), "Content", panel.rectTransform(), Vec2(800, 1400));
		content.setAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
		content.setPivot(Vec2(0.5f, 1));
		scroll.setContent(&content);
		for (int i = 0; i < 7; ++i) {
			// Cells are 180 high at a pitch of 200, leaving gaps of 20. The last is centred 1310
			// below the content's top and ends at 1400, exactly the content's height, so a change
			// in count or pitch needs a new content height.
			Image& cell = spriteImage("Cell" + std::to_string(i), "panel_cell", Vec2(0, -110 - 200 * i), Vec2(760, 180),
									  &content);
			cell.setType(ImageType::Sliced);
			cell.rectTransform().setAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
			label("Name", "Hero " + std::to_string(i + 1), 56, cell.rectTransform(), Vec2(700, 160))
				.setColour(Colour{0.29f, 0.22f, 0.43f, 1});
		}
		// 1 is the top and 1400 - 900 = 500 units are hidden, so 0.8 moves the content up by 100.
		scroll.setNormalizedPosition(0.8f);

		Image& play = spriteImage("Play", "button_green", Vec2(0, -760), Vec2(520, 200));
		play.setType(ImageType::Sliced);
		play.gameObject().addComponent<Button>();
		label("Label", "Play", 80, play.rectTransform(), Vec2(500, 180));
	}
};

TEST_F(UiRenderTest, ASampleMenuDrawsItsPanelsTextsAndFillsIntoThePicture) {
	if (sprites().size() == 0) {
		GTEST_SKIP() << "content/sprites/sprites.json is not generated yet";
	}
	buildMenu();
	step();
	auto renderer = Renderer::createOffscreen(kWidth, kHeight);
	Camera camera;
	// The interface is painted after the world pass is closed, even though no world is drawn here.
	renderer->beginFrame(camera);
	renderer->endWorld();
	ui.paint(*renderer);
	// Saved before the pixel checks, so a failed check still leaves the picture to look at.
	const auto path = std::filesystem::path(ZG_BINARY_DIR) / "ui_sample_menu.png";
	ASSERT_TRUE(renderer->saveScreenshot(path));

	// The background fill covers the whole window; the green bar is drawn over 60 % of its length only.
	const Colour corner = renderer->readPixel(2, kHeight - 2);
	EXPECT_NEAR(corner.r, 0.17f, 0.02f);
	const Vec2 barLeft = CanvasMapping::letterbox(Vec2(kWidth, kHeight)).toScreen(Vec2(540 - 300, 960 + 500));
	const Vec2 barRight = CanvasMapping::letterbox(Vec2(kWidth, kHeight)).toScreen(Vec2(540 + 300, 960 + 500));
	const Colour filled = renderer->readPixel(static_cast<int>(barLeft.x), static_cast<int>(barLeft.y));
	const Colour empty = renderer->readPixel(static_cast<int>(barRight.x), static_cast<int>(barRight.y));
	// Compares channels with each other, so the sprite's exact shade of green does not matter.
	EXPECT_GT(filled.g, filled.r + 0.1f);
	EXPECT_NEAR(empty.g, 0.2f, 0.03f);
	// Cells scrolled out of the list's view port are clipped: just below the panel is background again.
	const Vec2 below = CanvasMapping::letterbox(Vec2(kWidth, kHeight)).toScreen(Vec2(540, 960 - 100 - 455));
	EXPECT_NEAR(renderer->readPixel(static_cast<int>(below.x), static_cast<int>(below.y)).r, 0.17f, 0.02f);
}

} // namespace
