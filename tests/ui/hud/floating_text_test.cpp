// The reward texts rise, fade and remove themselves: the world one in its base and boss looks, the
// HUD one from its first frame.
#include "platform/render/render_components.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "support/headless_world.h"
#include "ui/hud/floating_text.h"
#include "ui/hud/floating_text_ui.h"

#include <gtest/gtest.h>

namespace {

// Builds the texts in a live world and holds the root through a Ref, because the object under test
// destroys itself while the test still looks at it.
class FloatingTextTest : public testing_support::HeadlessWorldTest {
protected:
	// Builds the root at height 0 with the text and the coin as children, so local heights count
	// from the root. The alpha goes in before a Start call is made. A second call points `object`
	// at the newest root.
	FloatingText& worldText(float alpha = 1.0f) {
		platform::GameObject& root = world().createObject("FloatingText");
		root.transform().setPosition({2, 0, 3});
		FloatingText& floating = root.addComponent<FloatingText>();
		platform::GameObject& text = world().createObject("Text", &root.transform());
		floating.textMesh = &text.addComponent<platform::TextMesh>();
		floating.coinSprite = &world().createObject("Coin", &root.transform()).addComponent<platform::PrismRenderer>();
		floating.color.a = alpha;
		object = platform::Ref<platform::GameObject>(&root);
		return floating;
	}
	// A Ref turns false once its object is destroyed, so this may be asked after the end, when the
	// reference from worldText() must no longer be used.
	bool gone() const { return !object; }

	platform::Ref<platform::GameObject> object;
};

TEST_F(FloatingTextTest, TheBaseTextRisesAboveItsPlaceAndIsGoneAfterASecond) {
	FloatingText& floating = worldText();
	floating.StartBaseAnimation("+25");
	const platform::TextMesh& mesh = *floating.textMesh.get();
	EXPECT_EQ(mesh.text, "+25");
	EXPECT_FLOAT_EQ(mesh.transform().localPosition().y, 1.5f);
	EXPECT_NEAR(mesh.transform().localEulerAngles().x, 57.0f, 0.01f);
	advance(0.5);
	EXPECT_NEAR(object->transform().position().y, 1.5f, 0.1f) << "3 units per second";
	EXPECT_NEAR(mesh.alpha, 0.5f, 0.05f);
	EXPECT_NEAR(floating.coinSprite->colour.a, 0.5f, 0.05f);
	// 0.95 s in all and still there; the next 0.1 s passes the one-second end, so the two checks
	// bracket it.
	advance(0.45);
	EXPECT_FALSE(gone());
	advance(0.1);
	EXPECT_TRUE(gone());
}

TEST_F(FloatingTextTest, TheBossTextPopsInHoldsAndFadesOverTwoSeconds) {
	FloatingText& floating = worldText();
	// Read before the start, which sets the scale to zero; the pop-in has to come back to exactly
	// this value.
	const platform::Vec3 scale = object->transform().localScale();
	floating.StartBossAnimation("+1.5K");
	EXPECT_FLOAT_EQ(floating.textMesh->transform().localPosition().y, 2.3f);
	EXPECT_EQ(object->transform().localScale(), platform::Vec3(0.0f));
	advance(0.5);
	EXPECT_EQ(object->transform().localScale(), scale);
	// Now at 1.6 s, just short of the end of the hold at 0.45 + 1.2 = 1.65 s.
	advance(1.1);
	EXPECT_FLOAT_EQ(floating.textMesh->alpha, 1.0f) << "still holding";
	// 2.6 s is 0.95 s into the two-second fade: 1 - 0.95 / 2 = 0.525, inside the tolerance around
	// 0.5.
	advance(1.0);
	EXPECT_NEAR(floating.textMesh->alpha, 0.5f, 0.06f);
	EXPECT_NEAR(floating.coinSprite->colour.a, floating.textMesh->alpha, 0.01f) << "the coin fades with the text";
	advance(0.9);
	EXPECT_FALSE(gone());
	advance(0.2);
	EXPECT_TRUE(gone()) << "0.45 + 1.2 + 2 s in all";
}

TEST_F(FloatingTextTest, ATextWithoutAlphaGoesOnItsFirstFrameInBothLooks) {
	for (const bool boss : {false, true}) {
		FloatingText& floating = worldText(0.0f);
		boss ? floating.StartBossAnimation("x") : floating.StartBaseAnimation("x");
		step();
		EXPECT_TRUE(gone()) << (boss ? "boss" : "base");
	}
}

TEST_F(FloatingTextTest, NothingMovesWhileTheGameStandsStill) {
	FloatingText& floating = worldText();
	floating.StartBaseAnimation("+1");
	// Two seconds is twice the life of a base text, so one that ran on real time would be gone by
	// the check.
	world().time().setTimeScale(0.0f);
	advance(2.0);
	EXPECT_FALSE(gone());
	EXPECT_FLOAT_EQ(object->transform().position().y, 0.0f);
}

TEST_F(FloatingTextTest, TheHudTextRisesAndFadesFromItsFirstFrame) {
	platform::GameObject& root = world().createObject("FloatingTextUI");
	// Kept inactive until the label and the coin are assigned, so the component first runs with
	// both in place.
	root.setActive(false);
	FloatingTextUI& floating = root.addComponent<FloatingTextUI>();
	platform::GameObject& textObject = world().createObject("Text", &root.transform());
	textObject.addComponent<platform::RectTransform>();
	platform::Text& label = textObject.addComponent<platform::Text>();
	platform::GameObject& coinObject = world().createObject("Coin", &root.transform());
	coinObject.addComponent<platform::RectTransform>();
	platform::Image& coin = coinObject.addComponent<platform::Image>();
	floating.text = &label;
	floating.coinImage = &coin;
	root.setActive(true);
	advance(0.5);
	EXPECT_NEAR(label.rectTransform().anchoredPosition().y, 80.0f, 4.0f) << "160 units per second";
	EXPECT_NEAR(label.alpha(), 0.5f, 0.05f);
	EXPECT_NEAR(coin.alpha(), 0.5f, 0.05f);
	// Taken while the root still lives. After 0.5 + 0.6 = 1.1 s only this Ref may be asked, not
	// the label or the coin.
	const platform::Ref<platform::GameObject> held(&root);
	EXPECT_TRUE(held);
	advance(0.6);
	EXPECT_FALSE(held);
}

} // namespace
