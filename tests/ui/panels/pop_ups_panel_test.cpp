/*
 * Exercises the menu's popup layer: its dim, its opening and closing, and how the back key and
 * presses behave while it is up. The menu tests call startMenu first, raise the layer, activate a
 * panel's object directly, and read the outcome through isOpen and shown. Two fakes answer in
 * place of the hero list and the ranked modes, so a test can count calls or flip an answer. Sprite
 * index lookup is checked at the end without a menu.
 */
#include "../menu/menu_fixture.h"

#include "core/data/time_manager.h"
#include "platform/animation/animator.h"
#include "platform/ui/ui_image.h"
#include "ui/heroes/hero_screen_parts.h"
#include "ui/list/multiply_images.h"

namespace {

using menu_test::MenuTest;

/// The hero list as the popups layer sees it: counts the unlock animations it is asked for.
class FakeHeroList : public platform::Component, public HeroListLink {
public:
	void UpdateAllContent() override {}
	void UpdateInactiveButton() override {}
	void ActivateHeroCams(bool) override {}
	void SetOpenedheroIcon(const Survivors&) override {}
	bool animationCompleted() const override { return false; }
	void AnimateLastheroOpened() override { ++animations; }
	void SetScrollLocked(bool) override {}
	void SetRandomVideo() override {}
	int animations = 0;
};

// Ranked modes whose tutorial answer a test can change; it starts true, the state in which the
// back key must leave the panel up.
class LeagueTutorial : public platform::Component, public RankedModesLink {
public:
	bool IsTutorial() const override { return tutorial; }
	bool tutorial = true;
};

TEST_F(MenuTest, TheDimFadesInInRealTimeToItsFullAlphaWhileTheGameIsStopped) {
	startMenu();
	// With game time stopped, any fade seen below has to be driven by unscaled time.
	world().time().setTimeScale(0.0f);
	popups().OpenPopup();
	platform::Image& dim = *popups().background.get();
	EXPECT_LT(dim.alpha(), 0.1f) << "it starts from clear";
	// Four frames must land partway through the fade, strictly between clear and 215/255, about
	// 0.843; a dim that jumped to its end would fail here.
	step(4);
	EXPECT_GT(dim.alpha(), 0.0f);
	EXPECT_LT(dim.alpha(), 215.0f / 255.0f);
	advance(1.0);
	EXPECT_FLOAT_EQ(dim.alpha(), 215.0f / 255.0f);
	EXPECT_EQ(dim.colour().r, 0.0f);
}

TEST_F(MenuTest, ClosingThePopupsEitherTakesTheLayerDownOrLeavesItsDim) {
	startMenu();
	popups().OpenPopup();
	popups().exitPanel->setActive(true);
	// This variant hides the panels but keeps the layer open with its background, unlike
	// DisablePopups below.
	popups().DisablePopupsWithoutBg();
	EXPECT_TRUE(popups().isOpen());
	EXPECT_TRUE(shown("Canvas/Popups/Background"));
	EXPECT_FALSE(shown("Canvas/Popups/Exit"));
	popups().exitPanel->setActive(true);
	popups().DisablePopups();
	EXPECT_FALSE(popups().isOpen());
	// A child of a closed layer looks hidden whatever its own flag says, so the layer is reopened
	// to show that the Exit panel itself was switched off.
	popups().OpenPopup();
	EXPECT_FALSE(shown("Canvas/Popups/Exit")) << "hiding the layer hid its popups";
}

TEST_F(MenuTest, TheDailyPanelNeedsTheGameClock) {
	startMenu();
	platform::Animator& daily = *popups().dailyPanel->getComponent<platform::Animator>();
	// Set beforehand so that reading false afterwards proves the refused call cleared it.
	daily.setBool("IsOpened", true);
	TimeManager::gotDateTime = false;
	popups().OpenDaily();
	EXPECT_FALSE(popups().isOpen());
	EXPECT_FALSE(daily.getBool("IsOpened"));
	TimeManager::gotDateTime = true;
	popups().OpenDaily();
	EXPECT_TRUE(popups().isOpen());
	EXPECT_TRUE(shown("Canvas/Popups/Daily"));
}

TEST_F(MenuTest, TheBackKeyClosesTheLayerExceptWhileAPanelThatMustBeAnsweredShows) {
	startMenu();
	// The counting list stands in for the menu's own; only the layer's own call is counted (the popup's
	// hiding asks the list again, which the real list ignores while its unlock runs).
	for (HeroListLink* own : findLinks<HeroListLink>(true)) {
		// The link and Component are separate bases, so the cast crosses from one to the other; it
		// relies on each link found being a component.
		platform::destroy(*dynamic_cast<platform::Component*>(own));
	}
	for (UINewHeroOpened* hook : canvas->getComponentsInChildren<UINewHeroOpened>(true)) {
		platform::destroy(*hook);
	}
	step();
	FakeHeroList& heroes = add<FakeHeroList>("HeroList");
	LeagueTutorial& league = popups().ratingGames->addComponent<LeagueTutorial>();
	// One row per popup: open shows it on the raised layer, staysOpen is the layer's state after
	// one back press, and heroAnimations is how many unlock animations that press must ask for.
	struct Case {
		const char* name;
		std::function<void()> open;
		bool staysOpen;
		int heroAnimations;
	};
	const Case cases[] = {
		{"a plain popup", [this] { popups().exitPanel->setActive(true); }, false, 0},
		{"the new hero", [this] { popups().openHeroPanel->setActive(true); }, false, 1},
		{"no connection", [this] { gui->noInternetPanel->setActive(true); }, true, 0},
		{"the league tutorial", [this] { popups().ratingGames->setActive(true); }, true, 0},
		{"the PvP lobby", [this] { popups().connectBattlePanel->setActive(true); }, true, 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The count is reset for each row, otherwise the new hero's 1 would carry into the rows
		// after it.
		heroes.animations = 0;
		popups().OpenPopup();
		c.open();
		pressBack();
		EXPECT_EQ(popups().isOpen(), c.staysOpen);
		EXPECT_EQ(heroes.animations, c.heroAnimations);
		// This only bites for rows that stay open; where the layer closes, the condition is
		// already false.
		EXPECT_FALSE(shown("Canvas/Popups/Exit") && c.staysOpen) << "no exit question over it";
		// Takes down panels that refused the back key, so they cannot hold the layer open in the
		// next row.
		popups().DisablePopups();
	}
	// Same panel and key as in the table; only the tutorial answer differs, so it alone accounts
	// for the layer closing.
	league.tutorial = false;
	popups().OpenPopup();
	popups().ratingGames->setActive(true);
	pressBack();
	EXPECT_FALSE(popups().isOpen()) << "the ranked modes without their tutorial close";
}

TEST_F(MenuTest, APopupOverTheMenuTakesEveryPressBeneathIt) {
	startMenu();
	// With no popup up, the back key raises the layer itself.
	pressBack();
	ASSERT_TRUE(popups().isOpen());
	std::string problem;
	EXPECT_FALSE(platform::tapPoint(world(), ui, "Canvas/MainMenu/Panels/PvP/PlayButton", problem));
	EXPECT_EQ(problem, "is covered by Background");
}

TEST(MultiplyImagesTest, SpriteIndicesAndTheirWarnings) {
	testing_support::LogRecorder log;
	// Multipliers 1 and 2 share index 0, and from 3 to 5 the index is the multiplier less two, so
	// 5 gives 3. Both 0 and 6 fall outside that range and yield 0 with a warning.
	const std::pair<int, int> multipliers[] = {{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {0, 0}, {6, 0}};
	for (const auto& [multiplier, index] : multipliers) {
		EXPECT_EQ(MultiplyImages::GetMultiplierSpriteID(multiplier), index) << multiplier;
	}
	EXPECT_TRUE(log.contains("Something wrong in multiplier sprites. Multiplier: 0"));
	EXPECT_TRUE(log.contains("Something wrong in multiplier sprites. Multiplier: 6"));
	EXPECT_EQ(MultiplyImages::GetDailyPresentSpriteIndex(DailyBonusData::RewardType::Booster), 2);
	EXPECT_EQ(MultiplyImages::GetDailyPresentSpriteIndex(static_cast<DailyBonusData::RewardType>(7)), 0);
	EXPECT_TRUE(log.contains("Something wrong with daily present Sprites. Type: 7"));
}

} // namespace
