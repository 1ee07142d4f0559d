/*
 * Checks the helpers for image indexes and tips, the boot from the splash to the main scene, and
 * the overlay shown while a match loads. The boot tests run the registered scenes and wait on
 * conditions with a time limit, because the loading scene may go only when the data hub is ready.
 * The overlay tests build a small canvas over the flow's fakes and follow one path: `StartLoading`
 * shows it, `EndLoading` fades it, and the end of the fade starts the waiting match.
 */
#include "app/game_scenes.h"
#include "battle/flow/game_manager.h"
#include "battle/loading/image_cycle.h"
#include "battle/loading/loading.h"
#include "battle/loading/loading_scene.h"
#include "core/data/data_loader.h"
#include "platform/render/camera_components.h"
#include "platform/scenefile/template_library.h"
#include "platform/ui/ui.h"

#include "../flow/flow_fixture.h"

#include <gtest/gtest.h>

namespace {

using flow_test::FlowTest;
using GameModes = GameManager::GameModes;

// With six images the valid indexes are 0 to 5. An index of -1 becomes 5, 6 becomes 0 and 7
// becomes 1, so callers can step past either end without checking.
TEST(ImageIndex, WrapsOneStepOutsideTheListBackIntoIt) {
	const std::pair<std::int32_t, std::int32_t> cases[] = {{-1, 5}, {0, 0}, {3, 3}, {5, 5}, {6, 0}, {7, 1}};
	for (const auto& [index, expected] : cases) {
		EXPECT_EQ(GetCorrectID(6, index), expected) << index;
	}
}

// Windows line ends must not leave a carriage return in the tip, and a blank line must not become
// an empty tip that could be shown.
TEST(Tips, OneTipPerLineWithoutEmptyLinesOrCarriageReturns) {
	EXPECT_EQ(readTips("Keep moving\nShoot\n"), (std::vector<std::string>{"Keep moving", "Shoot"}));
	EXPECT_EQ(readTips("One\r\n\r\nTwo"), (std::vector<std::string>{"One", "Two"}));
	EXPECT_TRUE(readTips("\n\n").empty());
}

/// The whole boot on the shipped scenes: splash, the loading scene with a tip, the main scene and its
/// world, then the loading scene fades and goes.
class Boot : public hub_test::HubTest {
protected:
	void SetUp() override {
		platform::ContentLibrary::instance().clear();
		// A result that converts to true would mean registration failed, so the test stops before
		// it loads scene 0.
		ASSERT_FALSE(app::registerGameScenes(world().scenes()));
		world().scenes().loadScene(0);
	}

	bool loaded(const std::string& name) { return world().scenes().sceneByName(name) != nullptr; }

	/// Frames until `done` holds, at most `seconds` of real time; whether it held.
	template <class Done> bool runUntil(Done done, double seconds) {
		// Steps are counted at 60 a second, so 0.5 s allows 30 frames. `done` is tested before
		// each step and once more after the last, so a condition met by the final frame still
		// counts.
		for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
			if (done()) {
				return true;
			}
			step();
		}
		return done();
	}
};

TEST_F(Boot, SplashThenLoadingWithATipThenTheMainSceneAndItsWorldThenTheFade) {
	step();
	EXPECT_TRUE(loaded("Splash"));
	advance(0.9);
	EXPECT_FALSE(loaded("Loading")) << "the splash waits 1 s of real time";
	ASSERT_TRUE(runUntil([&] { return loaded("Loading"); }, 0.5));
	EXPECT_FALSE(loaded("Splash"));
	step(2);
	const LoadingScene* screen = world().findObjectOfType<LoadingScene>();
	ASSERT_NE(screen, nullptr);
	ASSERT_FALSE(screen->tips.empty());
	const std::string tip = screen->tipsText->text();
	// Any tip may come up, so the text is looked for in the screen's own list instead of being
	// compared with a fixed one.
	EXPECT_NE(std::find(screen->tips.begin(), screen->tips.end(), tip), screen->tips.end()) << tip;

	ASSERT_TRUE(runUntil([&] { return loaded("MainScene"); }, 3.0));
	ASSERT_TRUE(runUntil([&] { return loaded("World1"); }, 2.0));
	ASSERT_TRUE(runUntil([&] { return !loaded("Loading"); }, 5.0)) << "the loading scene fades and unloads";
	EXPECT_TRUE(DataLoader::initialized);
	const GameManager* flow = GameManager::instance.get();
	ASSERT_NE(flow, nullptr);
	EXPECT_FALSE(flow->survivors.empty()) << "the squad stands in the world";
	EXPECT_EQ(world().scenes().activeScene()->name(), "MainScene");
}

TEST_F(Boot, TheFadeWaitsForTheDataHubHoweverLongItTakes) {
	ASSERT_TRUE(runUntil([&] { return loaded("MainScene"); }, 4.0));
	// The menu has not registered with the hub: take it away before it starts.
	for (MenuLink* menu : findLinks<MenuLink>()) {
		// `MenuLink` is not itself a platform component, so the cast goes across to the object's
		// component side. The reference form throws if that side is missing, so a null never
		// reaches `destroy`.
		platform::destroy(*dynamic_cast<platform::Component*>(menu));
	}
	DataLoader::initialized = false;
	// Six seconds is longer than the 5 s within which the normal boot loses its loading scene, so
	// a scene still fully opaque here is waiting for the hub and not merely slow.
	advance(6.0);
	EXPECT_TRUE(loaded("Loading"));
	LoadingScene* screen = world().findObjectOfType<LoadingScene>();
	ASSERT_NE(screen, nullptr);
	EXPECT_EQ(screen->backGround->alpha(), 1.0f);

	hub_test::FakeMenu& menu = add<hub_test::FakeMenu>("GUI");
	// Registering a menu supplies what the hub was lacking; from here the fade must finish without
	// any other help.
	DataLoader::SetGui(menu);
	EXPECT_TRUE(runUntil([&] { return !loaded("Loading"); }, 3.0));
}

/// The in-game overlay over the flow's fakes.
class Overlay : public FlowTest {
protected:
	void SetUp() override {
		FlowTest::SetUp();
		platform::Canvas& canvas = platform::createCanvas(world(), "Canvas");
		platform::RectTransform& root = platform::rectOf(canvas.gameObject());
		platform::RectTransform& overlayRect = platform::createUiObject(world(), "Overlay", root);
		platform::GameObject& overlayObject = overlayRect.gameObject();
		// Switched off before the component is added, so the overlay begins hidden and each test
		// decides when to show it.
		overlayObject.setActive(false);
		overlay = &overlayObject.addComponent<Loading>();
		platform::RectTransform& back = platform::createUiObject(world(), "Back", overlayRect);
		overlay->backGround = &back.gameObject().addComponent<platform::Image>();
		for (int i = 0; i < 4; ++i) {
			// The size of 60 is what `startSize` should hold once the overlay has been shown.
			platform::RectTransform& dot = platform::createUiObject(world(), "Dot", overlayRect, platform::Vec2(60.0f));
			overlay->loadingImages.emplace_back(&dot.gameObject().addComponent<platform::Image>());
		}
		startedFlow();
	}

	// Owned by the scene object that carries it.
	Loading* overlay = nullptr;
};

// Game time is stopped while the overlay is up, so both the image cycle and the fade have to run
// on real time. If the fade used game time it would never end, and the match, which starts when
// the fade is over, would hang behind the overlay.
TEST_F(Overlay, ClosingAtTimeScaleZeroStillFadesAndLetsTheCarMatchStart) {
	flow->currentGameMode = GameModes::Arena;
	overlay->StartLoading();
	EXPECT_TRUE(overlay->showing());
	EXPECT_EQ(overlay->backGround->alpha(), 1.0f);
	EXPECT_EQ(overlay->startSize, platform::Vec2(60.0f));
	platform::gameTime().setTimeScale(0.0f);
	advance(0.5);
	const float shown =
		imageSize(*overlay->loadingImages[static_cast<std::size_t>(GetCorrectID(4, overlay->currentImg - 1))]).x;
	EXPECT_GT(shown, 0.0f) << "the image cycle runs on real time";
	overlay->EndLoading();
	advance(3.0);
	EXPECT_FALSE(overlay->showing());
	EXPECT_LE(overlay->backGround->alpha(), 0.0f);
	EXPECT_EQ(parts->calls.count("menu.StartArena"), 1);
	EXPECT_EQ(flow->inGameTime, 1) << "the run clock started (and stands at time scale 0)";
}

// The mode is already PvP, so only the overlay being hidden keeps `EndLoading` from starting a
// match.
TEST_F(Overlay, EndingAnOverlayThatIsNotShowingCallsNoMatchStart) {
	flow->currentGameMode = GameModes::PVP;
	overlay->EndLoading();
	advance(2.0);
	EXPECT_EQ(parts->calls.count("menu.StartPVP"), 0);
	EXPECT_FALSE(overlay->showing());
}

TEST_F(Overlay, ShowingAgainDuringTheFadeKeepsItShown) {
	overlay->StartLoading();
	step();
	overlay->EndLoading();
	// Short enough to land in the middle of the fade. The 3 s wait further down would let that old
	// fade finish, so the overlay staying opaque shows that it was cancelled.
	advance(0.1);
	overlay->StartLoading();
	advance(3.0);
	EXPECT_TRUE(overlay->showing());
	EXPECT_EQ(overlay->backGround->alpha(), 1.0f);
}

TEST_F(Overlay, TheSelfHidingPanelHidesTwentySecondsAfterEachShowing) {
	platform::GameObject& panel = world().createObject("Panel");
	panel.addComponent<LoadingPanel>();
	advance(15.0);
	panel.setActive(false);
	panel.setActive(true);
	// By now 25 s have passed since the first showing but only 10 s since the second. A countdown
	// left over from the first would have hidden the panel already.
	advance(10.0);
	EXPECT_TRUE(panel.activeSelf()) << "the second showing counts its own 20 s";
	advance(11.0);
	EXPECT_FALSE(panel.activeSelf());
}

} // namespace
