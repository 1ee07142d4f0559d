/*
 * Drives a headless interface with pointer, keyboard and back-key input and checks which component
 * receives it. Tests place objects on a canvas, feed input, mainly through the driver, which is
 * given step() to advance the world, and then read back counters or journals filled by handlers.
 * The window centre is (540, 960), where an object at position (0, 0) on the canvas lies; canvas y
 * points up and window y points down. Handlers capture counters by reference, so a counter has to
 * live as long as its button can be clicked.
 */
#include "ui_fixture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class UiEventsTest : public testing_support::UiTest {};

TEST_F(UiEventsTest, TheTopmostTargetTakesTheClickAndNothingBeneathIt) {
	int lower = 0;
	int upper = 0;
	addButton("Lower", Vec2(0), Vec2(300), lower);
	addButton("Upper", Vec2(50, 0), Vec2(100), upper); // drawn later, so above
	EXPECT_TRUE(driver.click("Canvas/Upper"));
	EXPECT_EQ(upper, 1);
	EXPECT_EQ(lower, 0);
	// x = 420 lies inside the lower button, which spans 390 to 690, and left of the upper one,
	// which spans 540 to 640.
	driver.clickAt(Vec2(540 - 120, 960)); // only the lower one is there
	EXPECT_EQ(lower, 1);
}

TEST_F(UiEventsTest, WhatDoesNotBlockTheRayLetsTheClickThrough) {
	struct Case {
		const char* what;
		std::function<void(GameObject&)> makeCoverTransparent;
	};
	const Case cases[] = {
		{"raycast target off", [](GameObject& o) { o.getComponent<Image>()->setRaycastTarget(false); }},
		{"group not blocking", [](GameObject& o) { o.addComponent<CanvasGroup>().setBlocksRaycasts(false); }},
		{"inactive", [](GameObject& o) { o.setActive(false); }},
		{"image disabled", [](GameObject& o) { o.getComponent<Image>()->setEnabled(false); }},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		int clicks = 0;
		Button& button = addButton("Button", Vec2(0), Vec2(100), clicks);
		Image& cover = addImage("Cover", Vec2(0), Vec2(400));
		c.makeCoverTransparent(cover.gameObject());
		driver.clickAt(Vec2(540, 960));
		EXPECT_EQ(clicks, 1);
		// Both objects go before the next case, because the button's handler refers to this
		// round's clicks and the next round reuses the names.
		world().destroy(button.gameObject());
		world().destroy(cover.gameObject());
		step();
	}
}

TEST_F(UiEventsTest, ACanvasWithAHigherSortingOrderIsAboveWhateverTheCreationOrder) {
	int front = 0;
	int back = 0;
	// Both buttons sit at the window centre. The canvas made first has the higher order, so going
	// by creation order would pick the wrong one.
	Canvas& top = createCanvas(world(), "Top", 10);
	addButton("Front", Vec2(0), Vec2(100), front, top.getComponent<RectTransform>());
	Canvas& later = createCanvas(world(), "Later", 5);
	addButton("Back", Vec2(0), Vec2(100), back, later.getComponent<RectTransform>());
	driver.clickAt(Vec2(540, 960));
	EXPECT_EQ(front, 1);
	EXPECT_EQ(back, 0);
}

TEST_F(UiEventsTest, AModalLayerSwallowsClicksBeneathItEvenOutsideItsRectangle) {
	int menu = 0;
	int popup = 0;
	addButton("Menu", Vec2(0, -600), Vec2(200), menu);
	RectTransform& layer = createUiObject(world(), "Popups", canvasRect(), Vec2(10)); // small on purpose
	layer.gameObject().addComponent<ModalBlocker>();
	// This button lies far outside the 10 by 10 layer and is still reachable, because it is the
	// layer's child. What counts is the place in the hierarchy, not the rectangle.
	addButton("Ok", Vec2(0, 300), Vec2(200), popup, &layer);

	EXPECT_FALSE(driver.click("Canvas/Menu"));
	EXPECT_EQ(menu, 0);
	EXPECT_TRUE(driver.click("Canvas/Popups/Ok"));
	EXPECT_EQ(popup, 1);

	layer.gameObject().setActive(false);
	EXPECT_TRUE(driver.click("Canvas/Menu"));
	EXPECT_EQ(menu, 1);
}

TEST_F(UiEventsTest, ReplacingTheClickHandlersDropsEveryEarlierOne) {
	std::vector<std::string> calls;
	int unused = 0;
	Button& button = addButton("Button", Vec2(0), Vec2(100), unused);
	button.onClick().addListener([&] { calls.push_back("second"); });
	// Replaces both earlier handlers: the one addButton registered, which counts into unused, and
	// the one added just above.
	button.onClick().setListener([&] { calls.push_back("replacement"); });
	driver.click("Canvas/Button");
	EXPECT_EQ(calls, std::vector<std::string>{"replacement"});
	EXPECT_EQ(unused, 0);

	// From code the handlers run even while the button is not interactable; the pointer cannot.
	button.setInteractable(false);
	button.click();
	driver.click("Canvas/Button");
	EXPECT_EQ(calls.size(), 2u);

	button.onClick().removeAllListeners();
	button.setInteractable(true);
	driver.click("Canvas/Button");
	EXPECT_EQ(calls.size(), 2u);
}

TEST_F(UiEventsTest, AHandlerThatReplacesTheListRunsOnceAndItsReplacementOnlyNextTime) {
	int unused = 0;
	Button& button = addButton("Button", Vec2(0), Vec2(100), unused);
	int first = 0;
	int second = 0;
	// The handler swaps out the list it is being run from. The replacement must wait for the next
	// click, so one click raises first to 1 and leaves second at 0.
	button.onClick().setListener([&] {
		++first;
		button.onClick().setListener([&] { ++second; });
	});
	button.click();
	EXPECT_EQ(first, 1);
	EXPECT_EQ(second, 0);
	button.click();
	EXPECT_EQ(second, 1);
}

TEST_F(UiEventsTest, AGroupThatIsNotInteractableBlocksClicksAndShowsTheDisabledTint) {
	int clicks = 0;
	Button& button = addButton("Button", Vec2(0), Vec2(100), clicks);
	auto& group = button.gameObject().addComponent<CanvasGroup>();
	group.setInteractable(false);
	driver.click("Canvas/Button");
	EXPECT_EQ(clicks, 0);
	EXPECT_EQ(button.getComponent<Image>()->tint(), uiSettings().disabledTint);
	group.setInteractable(true);
	driver.click("Canvas/Button");
	EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, APressedButtonShowsThePressedTintUntilReleased) {
	int clicks = 0;
	Button& button = addButton("Button", Vec2(0), Vec2(100), clicks);
	// Fed by hand instead of through driver.click, so that the state between press and release can
	// be examined. Each half begins a frame, feeds the mouse button and then steps, and the checks
	// come after the step because that is when the interface handles the input.
	input.beginFrame();
	input.feedMouseButton(MouseButton::Left, true, Vec2(540, 960));
	step();
	EXPECT_TRUE(button.isPressed());
	EXPECT_EQ(button.getComponent<Image>()->tint(), uiSettings().pressedTint);
	input.beginFrame();
	input.feedMouseButton(MouseButton::Left, false, Vec2(540, 960));
	step();
	EXPECT_FALSE(button.isPressed());
	EXPECT_EQ(button.getComponent<Image>()->tint(), (Colour{1, 1, 1, 1}));
	EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, PressingAndReleasingElsewhereIsNoClick) {
	int clicks = 0;
	addButton("Button", Vec2(0), Vec2(100), clicks);
	driver.dragAt(Vec2(540, 960), Vec2(540, 700)); // no drag handler: a press that moved off
	EXPECT_EQ(clicks, 0);
}

/// Records the drag interface calls of the joystick kind.
struct DragProbe : Component, PointerDownHandler, BeginDragHandler, DragHandler, EndDragHandler, PointerUpHandler {
	std::vector<std::string> calls;
	Vec2 travelled{0.0f};
	std::optional<Vec2> localAtDown;
	void onPointerDown(const PointerEvent& e) override {
		calls.push_back("down");
		localAtDown = getComponent<RectTransform>()->screenPointToLocalPoint(e.position);
	}
	void onBeginDrag(const PointerEvent&) override { calls.push_back("begin"); }
	void onDrag(const PointerEvent& e) override {
		// Successive drags make one entry, so the journal shows the order and not the number of
		// moves. back() needs a non-empty journal, which holds because the press is recorded
		// first.
		if (calls.back() != "drag") {
			calls.push_back("drag");
		}
		travelled += e.delta;
	}
	void onEndDrag(const PointerEvent&) override { calls.push_back("end"); }
	void onPointerUp(const PointerEvent&) override { calls.push_back("up"); }
};

TEST_F(UiEventsTest, DragHandlersGetDownBeginDragEndAndUpWithTheirDeltas) {
	Image& pad = addImage("Pad", Vec2(0), Vec2(400));
	auto& probe = pad.gameObject().addComponent<DragProbe>();
	driver.dragAt(Vec2(560, 960), Vec2(560 + 120, 960 - 30), 6);
	// The release is reported before the end of the drag. The deltas add up to the whole way,
	// (120, -30) in window pixels, however the drag is split into moves, and the press at x = 560
	// is 20 right of the pad's centre.
	EXPECT_EQ(probe.calls, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
	EXPECT_NEAR(probe.travelled.x, 120.0f, 1e-3f);
	EXPECT_NEAR(probe.travelled.y, -30.0f, 1e-3f);
	ASSERT_TRUE(probe.localAtDown.has_value());
	EXPECT_NEAR(probe.localAtDown->x, 20.0f, 1e-3f);
}

TEST_F(UiEventsTest, ACopiedButtonHasNoHandlersButRefersToItsOwnParts) {
	int clicks = 0;
	Button& original = addButton("Cell", Vec2(0), Vec2(200), clicks);
	Image& icon = addImage("Icon", Vec2(0), Vec2(50), original.getComponent<RectTransform>());
	original.setTargetGraphic(&icon);
	GameObject& copy = world().instantiate(original.gameObject(), &canvasRect().transform());
	auto* copied = copy.getComponent<Button>();
	ASSERT_NE(copied, nullptr);
	EXPECT_EQ(copied->onClick().listenerCount(), 0u);
	ASSERT_NE(copied->targetGraphic(), nullptr);
	// The copy must point at its own icon, which is its first child. Keeping the original's
	// pointer would tie the two buttons together.
	EXPECT_EQ(&copied->targetGraphic()->gameObject(), &copy.transform().child(0).gameObject());
}

// Back key.

struct Taker : Component, BackKeyHandler {
	Taker(std::vector<std::string>& journal, std::string label, int order, bool takes)
		: log(&journal), name(std::move(label)), priority(order), wants(takes) {}
	// Not owned: the journal has to outlive the component.
	std::vector<std::string>* log;
	std::string name;
	int priority;
	bool wants;
	bool onBackKey() override {
		// Written before the answer is given, so the journal also shows takers that were asked and
		// declined.
		log->push_back(name);
		return wants;
	}
	int backKeyPriority() const override { return priority; }
};

TEST_F(UiEventsTest, EachBackPressGoesToExactlyOneTakerTheTopmostThatWantsIt) {
	std::vector<std::string> log;
	RectTransform& menu = createUiObject(world(), "Menu", canvasRect());
	RectTransform& popup = createUiObject(world(), "Popup", canvasRect()); // drawn above the menu
	menu.gameObject().addComponent<Taker>(log, "menu", 0, true);
	auto& popupTaker = popup.gameObject().addComponent<Taker>(log, "popup", 0, true);
	world().createObject("Flow").addComponent<Taker>(log, "flow", -10, true); // not on a canvas, lowest
	auto& lobby = world().createObject("Lobby").addComponent<Taker>(log, "lobby", 10, false);

	// Priority decides first, 10 before 0 before -10, and takers of equal priority are asked from
	// the topmost down. The first that returns true ends the search, so flow is not reached here.
	driver.pressBack();
	EXPECT_EQ(log, (std::vector<std::string>{"lobby", "popup"})); // the lobby declined, the popup took it

	log.clear();
	popupTaker.gameObject().setActive(false);
	driver.pressBack();
	EXPECT_EQ(log, (std::vector<std::string>{"lobby", "menu"}));

	log.clear();
	lobby.wants = true;
	driver.pressBack();
	EXPECT_EQ(log, (std::vector<std::string>{"lobby"}));
}

TEST_F(UiEventsTest, TheBackKeyWhileTypingEndsTheEditAndReachesNoTaker) {
	std::vector<std::string> log;
	world().createObject("Flow").addComponent<Taker>(log, "flow", 0, true);
	Image& box = addImage("Name", Vec2(0), Vec2(400, 80));
	auto& field = box.gameObject().addComponent<InputField>();
	std::string ended;
	field.onEndEdit().addListener([&](const std::string& text) { ended = text; });
	driver.click("Canvas/Name");
	EXPECT_TRUE(field.isFocused());
	driver.type("Ann");
	// The focused field uses up the press: it ends the edit with the text typed so far, and the
	// taker is not asked.
	driver.pressBack();
	EXPECT_FALSE(field.isFocused());
	EXPECT_EQ(ended, "Ann");
	EXPECT_TRUE(log.empty());
}

TEST_F(UiEventsTest, TypedTextKeepsToTheLimitAndToWellFormedCharacters) {
	Image& box = addImage("Name", Vec2(0), Vec2(400, 80));
	auto& field = box.gameObject().addComponent<InputField>();
	Text& label = createUiObject(world(), "Label", box.rectTransform()).gameObject().addComponent<Text>();
	field.setTextComponent(&label);
	field.setCharacterLimit(5);
	driver.click("Canvas/Name");
	// Four ASCII characters and é reach the limit of 5, though they take six bytes, so each z is
	// refused. A hex escape runs on through all hex digits that follow it; z is not one, so \xa9
	// ends there.
	driver.type("<col\xff\x01\xc3\xa9zzz"); // a bad byte and a control character are dropped; é is one character
	EXPECT_EQ(field.text(), "<col\xc3\xa9");
	// With rich text on, a typed < could begin a tag instead of being shown.
	EXPECT_FALSE(label.richText());
	EXPECT_EQ(label.text(), field.text());
	input.beginFrame();
	input.feedKey(Key::Backspace, true);
	step();
	input.feedKey(Key::Backspace, false);
	EXPECT_EQ(field.text(), "<col");
}

TEST_F(UiEventsTest, ATogglesClickFlipsItAndItsCheckmark) {
	Image& box = addImage("Sound", Vec2(0), Vec2(100));
	auto& toggle = box.gameObject().addComponent<Toggle>();
	Image& check = addImage("Check", Vec2(0), Vec2(50), &box.rectTransform());
	check.setRaycastTarget(false);
	toggle.setGraphic(&check);
	std::vector<bool> changes;
	toggle.onValueChanged().addListener([&](bool on) { changes.push_back(on); });
	EXPECT_FALSE(check.enabled());
	driver.click("Canvas/Sound");
	EXPECT_TRUE(toggle.isOn());
	EXPECT_TRUE(check.enabled());
	// The second argument switches off the notification, so changes keeps only the entry from the
	// click.
	toggle.setIsOn(false, false);
	EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(UiEventsTest, ASliderFollowsThePointerAlongItsLength) {
	Image& track = addImage("Volume", Vec2(0), Vec2(400, 40));
	auto& slider = track.gameObject().addComponent<Slider>();
	RectTransform& fill = createUiObject(world(), "Fill", track.rectTransform());
	slider.setFillRect(&fill);
	// The track runs from 340 to 740, so 640 gives (640 - 340) / 400 = 0.75.
	driver.clickAt(Vec2(540 + 100, 960)); // three quarters along
	EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
	EXPECT_NEAR(fill.anchorMax().x, 0.75f, 1e-4f);
	driver.dragAt(Vec2(540, 960), Vec2(540 - 400, 960)); // past the start: clamped
	EXPECT_FLOAT_EQ(slider.value(), 0.0f);
}

} // namespace
