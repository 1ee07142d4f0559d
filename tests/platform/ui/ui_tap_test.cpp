/*
 * Plays short input scripts whose taps name an object by its path, and checks both the presses and
 * the error messages. run() parses the text, gives the script a resolver that turns a path into a
 * window point through tapPoint(), then feeds it one frame at a time. In each frame, input is
 * begun first, due events are fed next and the world steps last, so a tap is there when the step
 * handles input. The first tap that cannot be made sets the script's error and ends the loop.
 */
#include "platform/input/input_script.h"
#include "platform/ui/ui_tap.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

/// A menu with a play button and a popup layer that can cover it, tapped through a script.
class UiTapTest : public testing_support::UiTest {
protected:
	UiTapTest() {
		play = &addButton("Play", Vec2(0, -300), Vec2(300, 150), plays);
		addImage("Label", Vec2(0), Vec2(100, 50), play->getComponent<RectTransform>()).setRaycastTarget(false);
		// Created after the button and as large as the canvas, so once active it covers Play. It
		// starts inactive to let taps through.
		RectTransform& layer = createUiObject(world(), "Popups", canvasRect(), Vec2(1080, 1920));
		layer.gameObject().addComponent<Image>();
		layer.gameObject().addComponent<ModalBlocker>();
		popups = &layer.gameObject();
		popups->setActive(false);
	}

	/// Parses `text`, then feeds it frame by frame for `frames` frames.
	InputScript run(const std::string& text, int frames = 90) {
		auto parsed = InputScript::parse(text, "taps.txt");
		EXPECT_TRUE(parsed.script) << parsed.error;
		InputScript script = std::move(*parsed.script);
		// The resolver captures this fixture, so the returned script must not be fed after the
		// test ends.
		script.setTapResolver(
			[this](std::string_view path, std::string& problem) { return tapPoint(world(), ui, path, problem); });
		for (int i = 0; i < frames && !script.error(); ++i) {
			input.beginFrame();
			script.feedDue(world().time().unscaledTime(), input);
			step();
		}
		return script;
	}

	int plays = 0;
	Button* play = nullptr;
	GameObject* popups = nullptr;
};

TEST_F(UiTapTest, ATapPressesTheButtonAtItsCentreLikeAPlayer) {
	const InputScript script = run("0 tap Canvas/Play\n0.1 tap Canvas/Play/Label\n");
	// The message is evaluated only on failure, so the error is dereferenced only when there is
	// one.
	EXPECT_FALSE(script.error()) << *script.error();
	EXPECT_EQ(plays, 2);
	EXPECT_EQ(script.pending(), 0u);
}

TEST_F(UiTapTest, ATapThatCannotBeMadeStopsTheScriptNamingItsLine) {
	struct Case {
		const char* script;
		// Called with true to put the obstacle in place and with false to remove it, which lets
		// the cases share one fixture.
		std::function<void(bool)> arrange;
		const char* error;
	};
	const Case cases[] = {
		{"0 tap Canvas/Nothing\n", [](bool) {}, "taps.txt line 1: tap Canvas/Nothing: names no object"},
		{"# wait\n0 tap Menu/Play\n", [](bool) {}, "taps.txt line 2: tap Menu/Play: names no object"},
		{"0 tap Canvas/Play\n", [this](bool on) { play->gameObject().setActive(!on); },
		 "taps.txt line 1: tap Canvas/Play: is hidden"},
		{"0 tap Canvas/Play\n", [this](bool on) { popups->setActive(on); },
		 "taps.txt line 1: tap Canvas/Play: is covered by Popups"},
		{"0 tap Canvas/Play\n",
		 [this](bool on) {
			 // The group is added on the first call and found again on the second, so undoing
			 // restores the alpha of the same component to 1.
			 auto* group = play->getComponent<CanvasGroup>();
			 (group != nullptr ? *group : play->gameObject().addComponent<CanvasGroup>()).setAlpha(on ? 0.0f : 1.0f);
		 },
		 "taps.txt line 1: tap Canvas/Play: is hidden"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.script);
		c.arrange(true);
		plays = 0;
		const InputScript script = run(std::string(c.script) + "1 tap Canvas/Play\n");
		// Guards the dereference below, as a script without an error holds no message.
		ASSERT_TRUE(script.error());
		EXPECT_EQ(*script.error(), c.error);
		EXPECT_EQ(plays, 0) << "nothing after the failed tap is played";
		c.arrange(false);
	}
}

TEST_F(UiTapTest, ATapIsWrittenAsTimeTapAndOnePath) {
	// The path is the rest of the line: a list's cells are named "Cell 0", "Cell 1", ...
	const auto parsed = InputScript::parse("1 tap Canvas/Play\n2 tap  Canvas/List/Cell 0/Upgrade \n");
	ASSERT_TRUE(parsed.script);
	ASSERT_EQ(parsed.script->events().size(), 2u);
	EXPECT_EQ(parsed.script->events()[0].kind, InputScriptEvent::Kind::Tap);
	EXPECT_EQ(parsed.script->events()[0].path, "Canvas/Play");
	// The extra space before the path and the one after it are trimmed, while the space inside
	// "Cell 0" is kept.
	EXPECT_EQ(parsed.script->events()[1].path, "Canvas/List/Cell 0/Upgrade");
	const auto refused = InputScript::parse("1 tap\n", "taps.txt");
	// One bad line refuses the text as a whole: there is no script, just an error naming the
	// source and line.
	EXPECT_FALSE(refused.script);
	EXPECT_NE(refused.error.find("taps.txt line 1: expected \"<seconds> tap <path>\""), std::string::npos)
		<< refused.error;
}

TEST_F(UiTapTest, ATapReachesAButtonWhoseNameHoldsASpace) {
	int cellPresses = 0;
	addButton("Cell 0", Vec2(0, 300), Vec2(300, 150), cellPresses);
	// "Play now" is looked up as one name, so the second tap fails instead of pressing Play. The
	// first tap has already been played by then and still counts.
	const InputScript script = run("0 tap Canvas/Cell 0\n0.5 tap Canvas/Play now\n");
	EXPECT_EQ(cellPresses, 1);
	ASSERT_TRUE(script.error());
	EXPECT_EQ(*script.error(), "taps.txt line 2: tap Canvas/Play now: names no object") << "a stray word is no name";
}

} // namespace
