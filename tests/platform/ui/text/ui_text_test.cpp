/*
 * Checks text on its way from markup to draw commands: parsing colour tags into runs, laying the
 * runs out in a rectangle, turning a label into draw commands, and measuring with real fonts. The
 * layout tests use a measurer with fixed character widths, so each expected position and size can
 * be worked out by hand. The label and font tests measure real glyphs, so for widths they check
 * bounds, order or exact repeats instead of fixed numbers.
 */
#include "../ui_fixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform;

namespace {

const Colour kRed{1, 0, 0, 1};
const Colour kGreen{0, 1, 0, 1};
// The alpha byte 80 in the tag is hexadecimal, so it gives 128 / 255, about 0.502, and not exactly
// one half.
const Colour kHalfBlue{0, 0, 1, 128.0f / 255.0f};

struct RichCase {
	const char* what;
	const char* text;
	std::vector<RichTextRun> runs;
};

// A malformed tag is kept as literal text instead of being an error, and a tag left open colours
// the rest of the text. A closing tag brings back the enclosing colour, so the nested case gives
// red, green and red again, and a tag pair with nothing inside leaves no empty run.
TEST(RichTextTest, ColourTagsSplitTextIntoRunsAndAnythingElseStaysPlain) {
	const RichCase cases[] = {
		{"plain", "Gold 100", {{"Gold 100", std::nullopt}}},
		{"one tag", "a<color=#ff0000>b</color>c", {{"a", std::nullopt}, {"b", kRed}, {"c", std::nullopt}}},
		{"in a row", "<color=#ff0000>B</color><color=#00ff00> + 5</color>", {{"B", kRed}, {" + 5", kGreen}}},
		{"nested", "<color=#ff0000>a<color=#00ff00>b</color>c</color>", {{"a", kRed}, {"b", kGreen}, {"c", kRed}}},
		{"with alpha", "<color=#0000ff80>x</color>", {{"x", kHalfBlue}}},
		{"left open", "<color=#ff0000>rest of it", {{"rest of it", kRed}}},
		{"a less-than sign", "1 < 2 <3", {{"1 < 2 <3", std::nullopt}}},
		{"not a colour", "<color=#zz0000>x</color>", {{"<color=#zz0000>x</color>", std::nullopt}}},
		{"no hash", "<color=red>x", {{"<color=red>x", std::nullopt}}},
		{"unclosed bracket", "<color=#ff0000 x", {{"<color=#ff0000 x", std::nullopt}}},
		{"stray close", "a</color>b", {{"a</color>b", std::nullopt}}},
		{"empty tag body", "<color=#ff0000></color>z", {{"z", std::nullopt}}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(parseRichText(c.text), c.runs);
	}
}

/// Every character is 10 units wide and lines are 12 high at size 10, scaling with the size.
class FixedMeasurer final : public TextMeasurer {
public:
	// Counts code points, not bytes, so a two-byte character is as wide as a letter. Nine
	// characters at size 10 give 90.
	float width(const std::string&, int size, std::string_view text) override {
		return static_cast<float>(codePointCount(text)) * static_cast<float>(size);
	}
	float lineHeight(const std::string&, int size) override { return 1.2f * static_cast<float>(size); }
};

TEST(TextLayoutTest, WrappingBreaksAtSpacesAndInsideWordsTooLongForALine) {
	FixedMeasurer m;
	TextLayoutSettings s;
	s.fontSize = 10;
	s.extents = Vec2(100, 200);
	const TextLayout words = layoutText("aaaa bbbb cccc", s, m); // "aaaa bbbb" is 90 wide
	ASSERT_EQ(words.lineCount, 2);
	EXPECT_EQ(words.runs[0].text, "aaaa bbbb");
	EXPECT_EQ(words.runs[1].text, "cccc");
	EXPECT_FLOAT_EQ(words.runs[1].offset.y, 12.0f);

	// Fifteen characters need 150, so the word is cut after ten. Those ten are exactly 100 wide,
	// which shows that a line equal to the extent still fits.
	const TextLayout longWord = layoutText("abcdefghijklmno", s, m);
	ASSERT_EQ(longWord.lineCount, 2);
	EXPECT_EQ(longWord.runs[0].text, "abcdefghij");

	// Without wrapping the line keeps its full 140 units, so it overflows the 100 wide extent and
	// fits turns false.
	s.wrap = false;
	const TextLayout single = layoutText("aaaa bbbb cccc", s, m);
	EXPECT_EQ(single.lineCount, 1);
	EXPECT_FALSE(single.fits);
}

TEST(TextLayoutTest, ColourRunsKeepTheirPlaceOnTheLineAndAlignmentMovesThemTogether) {
	FixedMeasurer m;
	TextLayoutSettings s;
	s.fontSize = 10;
	s.extents = Vec2(200, 100);
	s.alignment = TextAnchor::MiddleCentre;
	const TextLayout l = layoutText("<color=#ff0000>ab</color>cd", s, m);
	ASSERT_EQ(l.runs.size(), 2u);
	EXPECT_FLOAT_EQ(l.runs[0].offset.x, 80.0f); // 40 wide, centred in 200
	// The second run starts where the first ends, at 80 plus two characters of 10. Centring each
	// run by itself would put both at 90.
	EXPECT_FLOAT_EQ(l.runs[1].offset.x, 100.0f);
	EXPECT_FLOAT_EQ(l.runs[0].offset.y, 44.0f); // 12 high, centred in 100
	EXPECT_EQ(l.runs[0].colour, kRed);

	s.richText = false;
	// With the tags kept as plain text the line has 27 characters and is 270 wide. At the earlier
	// 200 it would wrap into more than one run.
	s.extents.x = 400;
	const TextLayout plain = layoutText("<color=#ff0000>ab</color>cd", s, m);
	ASSERT_EQ(plain.runs.size(), 1u);
	EXPECT_EQ(plain.runs[0].text, "<color=#ff0000>ab</color>cd");
}

TEST(TextLayoutTest, BestFitPicksTheLargestSizeThatFitsWithinItsRange) {
	FixedMeasurer m;
	TextLayoutSettings s;
	s.bestFit = true;
	s.minSize = 10;
	s.maxSize = 100;
	s.wrap = false;
	s.extents = Vec2(300, 1000);
	struct Case {
		const char* text;
		int size;
	};
	const Case cases[] = {
		{"12345", 60}, // 5 characters in 300: 60 each
		{"1234567", 42}, // 300 / 7 = 42.8: rounds down
		{"1", 100}, // capped by the maximum
		{"1234567890123456789012345678901234567890", 10}, // does not fit even at the minimum
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(layoutText(c.text, s, m).fontSize, c.size);
	}
	// Height limits too: two lines of size s need 2.4 s.
	s.extents = Vec2(1000, 120);
	// Two lines at size 50 take 2 * 1.2 * 50 = 120, exactly the height, while 51 would take 122.4.
	// The width of 1000 does not limit a single character.
	EXPECT_EQ(layoutText("a\nb", s, m).fontSize, 50);
}

class TextDrawTest : public testing_support::UiTest {};

TEST_F(TextDrawTest, ALabelDrawsOneRunPerColourInTheRealFontScaledToTheWindow) {
	// Half the reference size in both directions, so font size 40 becomes 20 pixels below.
	ui.setScreenSize(Vec2(540, 960));
	Text& label = createUiObject(world(), "Label", canvasRect(), Vec2(600, 100)).gameObject().addComponent<Text>();
	label.setFontSize(40);
	label.setText("<color=#ff0000>Boss</color> kills: 3");
	label.setAlpha(0.5f);
	const UiDrawList list = ui.buildDrawList();
	ASSERT_EQ(list.commands.size(), 2u);
	const auto& first = std::get<UiTextRun>(list.commands[0]);
	const auto& second = std::get<UiTextRun>(list.commands[1]);
	EXPECT_EQ(first.text, "Boss");
	EXPECT_EQ(first.pixelSize, 20);
	EXPECT_EQ(first.colour, (Colour{1, 0, 0, 0.5f}));
	EXPECT_EQ(second.text, " kills: 3");
	EXPECT_GT(second.topLeft.x, first.topLeft.x);
	EXPECT_EQ(first.fontPath, defaultFontPath());
}

TEST_F(TextDrawTest, AShadowIsDrawnFirstMovedByItsOffsetAndFadesWithItsLabel) {
	Text& label = createUiObject(world(), "Label", canvasRect(), Vec2(600, 100)).gameObject().addComponent<Text>();
	label.setText("<color=#ff0000>Boss</color>");
	label.setShadowColour(Colour{0, 0, 0, 0.5f});
	label.setShadowOffset(Vec2(4, -6));
	label.setAlpha(0.5f);
	const UiDrawList list = ui.buildDrawList();
	ASSERT_EQ(list.commands.size(), 2u);
	const auto& shadow = std::get<UiTextRun>(list.commands[0]);
	const auto& text = std::get<UiTextRun>(list.commands[1]);
	// The shadow's alpha of 0.5 times the label's 0.5 gives 0.25.
	EXPECT_EQ(shadow.colour, (Colour{0, 0, 0, 0.25f})) << "its own colour, not the tag's, at the label's alpha";
	EXPECT_EQ(text.colour, (Colour{1, 0, 0, 0.5f}));
	// y down on the window: the shadow sits right of and below the text.
	EXPECT_EQ(shadow.topLeft - text.topLeft, Vec2(4, 6));
	label.setShadowColour(Colour{0, 0, 0, 0});
	EXPECT_EQ(ui.buildDrawList().commands.size(), 1u) << "a clear shadow draws nothing";
}

TEST_F(TextDrawTest, BestFitWithTheRealFontShrinksLongTextAndKeepsShortTextAtTheMaximum) {
	Text& label = createUiObject(world(), "Level", canvasRect(), Vec2(200, 60)).gameObject().addComponent<Text>();
	label.setBestFit(true);
	label.setBestFitRange(10, 50);
	label.setWrap(false);
	label.setText("7");
	EXPECT_EQ(label.layout().fontSize, 50);
	label.setText("Level 12345678");
	const TextLayout l = label.layout();
	EXPECT_LT(l.fontSize, 50);
	EXPECT_TRUE(l.fits);
	EXPECT_LE(l.size.x, 200.5f);
}

TEST(FontTest, EachLanguageHasAFontAndCjkTextMeasuresInIt) {
	const std::string cjk = fontForLanguage("Japanese");
	EXPECT_NE(cjk, defaultFontPath());
	EXPECT_EQ(fontForLanguage("Klingon"), defaultFontPath());
	// The escapes are UTF-8, three bytes for each character. Full-width glyphs at size 32 take
	// about 64 together, so a bound of 50 leaves a margin but is still more than one of them would
	// take.
	EXPECT_GT(textMeasurer().width(cjk, 32, "\xe6\x97\xa5\xe6\x9c\xac"), 50.0f); // two ideographs
}

TEST(FontTest, MeasuringStillWorksAfterARendererCameAndWent) {
	// The renderer starts and stops the font library too: faces opened while one lived must outlive it.
	auto renderer = Renderer::createOffscreen(64, 64);
	ASSERT_NE(renderer, nullptr);
	const float before = textMeasurer().width(defaultFontPath(), 23, "Gold 100");
	renderer.reset();
	// Compared exactly, since the same font, size and text must give the same width whether or not
	// a renderer lives.
	EXPECT_EQ(textMeasurer().width(defaultFontPath(), 23, "Gold 100"), before);
	EXPECT_GT(before, 0.0f);
}

} // namespace
