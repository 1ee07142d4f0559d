/*
 * Drives the Renderer directly, without a world, and checks the picture by reading pixels back.
 * The frames keep one order: beginFrame() with a camera, then boxes, ground, bars or figures, then
 * endWorld(), then flat rectangles and text, and last readPixel() or saveScreenshot(). World
 * drawings are judged against the background, another frame or another channel, not against exact
 * colours.
 */
#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 240;

float difference(const Colour& a, const Colour& b) {
	return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class RenderTest : public ::testing::Test {
protected:
	void SetUp() override {
		renderer = Renderer::createOffscreen(kWidth, kHeight);
		// A fatal failure in SetUp() keeps the test body from running, so the tests can use the
		// renderer unchecked.
		ASSERT_NE(renderer, nullptr);
		camera.lookAtGround(Vec3(0.0f), 55.0f, 10.0f);
	}

	/// The pixel where `world` lands in the current frame.
	Colour pixelAt(Vec3 world) {
		// Takes the camera from the renderer, so the result stays right for a frame begun with
		// another camera than the fixture's.
		const Vec3 s = renderer->camera().worldToScreen(world);
		return renderer->readPixel(static_cast<int>(s.x), static_cast<int>(s.y));
	}

	Colour background() const { return renderer->style().lighting.background; }

	std::unique_ptr<Renderer> renderer;
	Camera camera;
};

TEST_F(RenderTest, PixelUnderADrawnBoxDiffersFromTheBackground) {
	renderer->beginFrame(camera);
	renderer->endWorld();
	const Colour empty = pixelAt(Vec3(0.0f, 0.5f, 0.0f));
	EXPECT_LT(difference(empty, background()), 0.02f);

	renderer->beginFrame(camera);
	renderer->drawBox({Vec3(0.0f), Vec3(1.0f), 0.0f, Colour{0.9f, 0.8f, 0.1f, 1.0f}});
	renderer->endWorld();
	EXPECT_GT(difference(pixelAt(Vec3(0.0f, 0.5f, 0.0f)), empty), 0.3f);
}

TEST_F(RenderTest, NearBoxCoversFarBoxWhateverTheDrawOrder) {
	const BoxDesc nearBox{Vec3(0.0f, 0.0f, -1.0f), Vec3(1.5f), 0.0f, Colour{0.9f, 0.1f, 0.1f, 1.0f}};
	const BoxDesc farBox{Vec3(0.0f, 0.0f, 2.0f), Vec3(3.0f), 0.0f, Colour{0.1f, 0.1f, 0.9f, 1.0f}};
	// Both orders are needed: if later drawing simply covered earlier, one of the two passes would
	// still succeed. The checks ask which channel leads, so they hold even if lighting dims the
	// colours.
	for (const bool nearFirst : {true, false}) {
		SCOPED_TRACE(nearFirst ? "near drawn first" : "far drawn first");
		renderer->beginFrame(camera);
		renderer->drawBox(nearFirst ? nearBox : farBox);
		renderer->drawBox(nearFirst ? farBox : nearBox);
		renderer->endWorld();
		const Colour seen = pixelAt(Vec3(0.0f, 1.2f, -1.0f));
		EXPECT_GT(seen.r, seen.b + 0.2f);
		const Colour farTop = pixelAt(Vec3(0.0f, 3.0f, 2.5f));
		EXPECT_GT(farTop.b, farTop.r + 0.2f) << "the far box still shows above the near one";
	}
}

TEST_F(RenderTest, GroundReachingBehindTheCameraIsClippedNotDropped) {
	GroundDesc ground;
	ground.tileSize = 20.0f;
	ground.variation = 0.0f;
	Camera low;
	// From 2 up at 30° the camera stands about 3.5 back from the origin, so a tile of 20 can reach
	// from the view to behind it. Were such a tile dropped whole, the bottom row, which sees the
	// nearest ground, would show background.
	low.lookAtGround(Vec3(0.0f), 30.0f, 2.0f);
	renderer->beginFrame(low);
	renderer->drawGround(ground);
	renderer->endWorld();
	for (const int x : {0, kWidth / 2, kWidth - 1}) {
		SCOPED_TRACE(x);
		EXPECT_GT(difference(renderer->readPixel(x, kHeight - 1), background()), 0.1f);
	}
}

TEST_F(RenderTest, HealthBarNeverFillsBelowEmpty) {
	const auto leftOfBar = [&](float fraction) {
		renderer->beginFrame(camera);
		BarDesc bar;
		bar.position = Vec3(0.0f, 1.0f, 0.0f);
		bar.width = 3.0f;
		bar.height = 0.6f;
		bar.fraction = fraction;
		renderer->drawBar(bar);
		renderer->endWorld();
		// The bar is 3 wide and ends 1.5 from its centre, so a point 1.1 to the left is inside it:
		// filled at fraction 1, unfilled at 0. Fractions out of range must match these two, -0.5
		// the empty and 7 the full.
		return pixelAt(Vec3(0.0f, 1.0f, 0.0f) - renderer->camera().right() * 1.1f);
	};
	const Colour empty = leftOfBar(0.0f);
	EXPECT_LT(difference(leftOfBar(-0.5f), empty), 0.01f) << "overkill must not draw a flipped fill";
	EXPECT_GT(difference(leftOfBar(1.0f), empty), 0.2f);
	EXPECT_LT(difference(leftOfBar(7.0f), leftOfBar(1.0f)), 0.01f);
}

TEST_F(RenderTest, AFigureLeansFromItsHipsAndHoldsItsBannerOverItsHead) {
	FigureStyle style = renderer->style().figure("zombie");
	style.height = 2.0f;
	const Vec3 uprightHead(0.0f, 1.85f, 0.0f);
	const auto seenAt = [&](const FigureStyle& drawn, Vec3 point) {
		renderer->beginFrame(camera);
		renderer->drawFigure({.position = Vec3(0.0f), .style = drawn});
		renderer->endWorld();
		return pixelAt(point);
	};
	const Colour upright = seenAt(style, uprightHead);
	EXPECT_GT(difference(upright, background()), 0.05f);
	FigureStyle hunched = style;
	hunched.lean = 70.0f;
	EXPECT_GT(difference(seenAt(hunched, uprightHead), upright), 0.05f) << "bent forward, the head is not up there";

	FigureStyle protester = style;
	protester.armsRaised = true;
	protester.banner = Colour{1.0f, 0.0f, 0.0f, 1.0f};
	// The board stands above the raised hands: shoulders at 0.8 of the height, arms 0.34 long.
	const Vec3 board(0.0f, 2.0f * (0.8f + 0.34f) + 0.15f, 0.0f);
	renderer->beginFrame(camera);
	renderer->drawFigure({.position = Vec3(0.0f), .style = protester});
	renderer->endWorld();
	// The point is at 2 x 1.14 + 0.15 = 2.43, well above the head at 1.85, so red there comes from
	// the banner.
	const Colour seen = pixelAt(board);
	EXPECT_GT(seen.r, seen.g + 0.2f);
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheOutputSize) {
	renderer->beginFrame(camera);
	renderer->drawGround(renderer->style().ground);
	renderer->drawFigure({.position = Vec3(0.0f), .style = renderer->style().figure("survivor")});
	renderer->endWorld();
	renderer->drawText("Hi", Vec2(4, 4), TextStyle{.sizePixels = 14.0f});
	const auto path =
		std::filesystem::temp_directory_path() / ("zg_render_test_" + std::to_string(::getpid()) + ".png");
	ASSERT_TRUE(renderer->saveScreenshot(path));
	std::ifstream file(path, std::ios::binary);
	std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	// Removed before the checks, so that a failed one leaves no file behind; the bytes are already
	// in memory.
	std::filesystem::remove(path);
	ASSERT_GT(bytes.size(), 24u);
	const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
	EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
	// PNG stores numbers with the highest byte first, so 160 is 0, 0, 0, 160. After 8 signature
	// bytes and 8 for the chunk's length and type, the width starts at 16 and the height at 20,
	// which needs 24 bytes in all.
	const auto be32 = [&](std::size_t at) {
		return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
	};
	EXPECT_EQ(be32(16), kWidth);
	EXPECT_EQ(be32(20), kHeight);
}

TEST_F(RenderTest, TextIsMeasuredAndDrawn) {
	const TextStyle style{.sizePixels = 20.0f, .colour = Colour{1.0f, 1.0f, 1.0f, 1.0f}};
	const Vec2 size = renderer->measureText("Zombies", style);
	EXPECT_GT(size.x, 20.0f);
	EXPECT_GT(size.y, 10.0f);
	renderer->beginFrame(camera);
	renderer->endWorld();
	// Black under the text, so that a bright pixel has to come from the letters.
	renderer->drawRect({0, 0, static_cast<float>(kWidth), 40}, Colour{0, 0, 0, 1});
	renderer->drawText("IIIIIIII", Vec2(2, 2), style);
	bool lit = false;
	// A row at half the text height crosses the upright strokes of the letters wherever the font
	// puts them, so the scan can stop at the first bright pixel.
	for (int x = 2; x < 2 + static_cast<int>(size.x) && !lit; ++x) {
		lit = renderer->readPixel(x, 2 + static_cast<int>(size.y) / 2).r > 0.5f;
	}
	EXPECT_TRUE(lit);
}

TEST_F(RenderTest, MissingPictureIsReportedOnceAndGivesAnInvalidId) {
	std::vector<std::string> errors;
	const int sink = addLogSink([&](LogLevel level, std::string_view line) {
		if (level == LogLevel::Error) {
			errors.emplace_back(line);
		}
	});
	const TextureId first = renderer->loadTexture("/nonexistent/picture.png");
	const TextureId second = renderer->loadTexture("/nonexistent/picture.png");
	// The sink writes to the vector by reference, so it has to go before the vector does.
	removeLogSink(sink);
	EXPECT_FALSE(first.valid());
	EXPECT_FALSE(second.valid());
	EXPECT_EQ(renderer->textureSize(first), Vec2(0.0f));
	EXPECT_FALSE(errors.empty());
	// Counts just the lines with both texts, as a failed load may log other errors too. One match
	// for two calls shows that the failure is remembered.
	const auto mentions = std::count_if(errors.begin(), errors.end(), [](const std::string& line) {
		return line.find("picture.png") != std::string::npos && line.find("cannot load") != std::string::npos;
	});
	EXPECT_EQ(mentions, 1);
	// Drawing with an invalid id has to be harmless; the test passes by getting beyond this call.
	renderer->drawTexture(first, std::nullopt, {0, 0, 10, 10}, Colour{});
}

TEST_F(RenderTest, SavedScreenshotLoadsBackAsATexture) {
	renderer->beginFrame(camera);
	renderer->endWorld();
	const auto path = std::filesystem::temp_directory_path() / ("zg_render_tex_" + std::to_string(::getpid()) + ".png");
	ASSERT_TRUE(renderer->saveScreenshot(path));
	const TextureId texture = renderer->loadTexture(path);
	std::filesystem::remove(path);
	ASSERT_TRUE(texture.valid());
	EXPECT_EQ(renderer->textureSize(texture), Vec2(kWidth, kHeight));
	// The file is already deleted, so the same id has to come from what the first load kept.
	EXPECT_EQ(renderer->loadTexture(path), texture) << "cached by path";
}

} // namespace
} // namespace platform
