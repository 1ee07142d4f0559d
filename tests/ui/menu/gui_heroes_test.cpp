/*
 * Follows newly opened heroes from the level that opens them to the popup that presents them.
 * Raising the hub's level makes heroes due; a check, run at launch or through CheckOpenedHeroes(),
 * logs the unlock and puts them in the menu's queue. The popups then come one at a time, each
 * waiting for the idle world and a free popup layer. The tests read the queue, the analytics log
 * and the name on the popup to see that a hero goes through this once.
 */
#include "menu_fixture.h"

namespace {

using menu_test::MenuTest;
using HeroType = SaveData::HeroData::HeroType;
using testing_support::AnalyticsRecorder;

class NewHeroTest : public MenuTest {
protected:
	void reachLevel(std::int32_t level) { hub->SetPlayerLevel(level); }
	// Makes the hero look unopened, so that the next check reports it again. The hero table is
	// indexed by the enum's value, so its order has to match the enum.
	void closeTheLock(HeroType kind) {
		(*DataLoader::playerData->heroData)[static_cast<std::size_t>(kind)].isOpened = false;
	}
	/// Frames until the new-hero popup is up (at most a few seconds); its hero's name, or empty.
	std::string nextPopup() {
		for (int i = 0; i < 300 && !shown("Canvas/Popups/NewHero"); ++i) {
			step();
		}
		// The loop also ends when its frames run out, hence the second look. The empty name tells
		// callers that no popup is left.
		if (!shown("Canvas/Popups/NewHero")) {
			return {};
		}
		const std::string name = textOf("Canvas/Popups/NewHero/Name");
		step(30); // the popup pops in before it is pressed
		return name;
	}
	std::string nameOf(LanguageKeysEnum key) const { return LanguageManager::instance->GetLocalizedText(key); }
};

TEST_F(NewHeroTest, HeroesOpenedTogetherGetOnePopupEachInTheirTableOrder) {
	// Set before the launch, so the menu's own first check finds both heroes together.
	reachLevel(3);
	startMenu();
	const auto unlocks = analytics.events();
	std::vector<std::string> order;
	for (const auto& e : unlocks) {
		if (e.name.starts_with("Unlock_")) {
			order.push_back(e.name);
		}
	}
	EXPECT_EQ(order, (std::vector<std::string>{"Unlock_SHOTGUN", "Unlock_MEDIC"}));
	EXPECT_EQ(nextPopup(), nameOf(LanguageKeysEnum::Lonely_Max));
	// The hero on screen has already left the queue; only the waiting one is in it.
	EXPECT_EQ(gui->heroesInQueue, std::vector<HeroType>{HeroType::MEDIC});
	EXPECT_TRUE(shown("Canvas/Popups/NewHero/Portrait"));
	ASSERT_TRUE(tap("Canvas/Popups/NewHero/Ok"));
	EXPECT_EQ(nextPopup(), nameOf(LanguageKeysEnum::Carrie_the_Nurse));
	ASSERT_TRUE(tap("Canvas/Popups/NewHero/Ok"));
	step(120);
	EXPECT_FALSE(popups().isOpen()) << "no third popup";
	EXPECT_TRUE(gui->heroesInQueue.empty());
	EXPECT_EQ(analytics.count(AnalyticsRecorder::Channel::Facade, "Unlock_SHOTGUN"), 1u);
	EXPECT_EQ(analytics.count(AnalyticsRecorder::Channel::Facade, "Unlock_MEDIC"), 1u);
}

TEST_F(NewHeroTest, APopupWaitsForTheIdleWorldAndForTheLayerToBeFree) {
	startMenu();
	ASSERT_TRUE(tap("Canvas/MainMenu/Panels/PvP/PlayButton"));
	// The level rises after the run has begun, so the hero falls due while no popup may open.
	reachLevel(2);
	gui->CheckOpenedHeroes();
	step(120);
	EXPECT_FALSE(shown("Canvas/Popups/NewHero")) << "not during a run";
	flow->Reset();
	settle();
	// The exit question has to take the layer before the waiting popup does, so no frames are
	// stepped in between.
	pressBack();
	ASSERT_TRUE(shown("Canvas/Popups/Exit"));
	step(120);
	EXPECT_FALSE(shown("Canvas/Popups/NewHero")) << "not over another popup";
	ASSERT_TRUE(tap("Canvas/Popups/Exit/No"));
	EXPECT_EQ(nextPopup(), nameOf(LanguageKeysEnum::Lonely_Max));
}

TEST_F(NewHeroTest, AHeroReportedTwiceIsQueuedOnceAndAShownOneIsNotShownAgain) {
	reachLevel(2);
	startMenu();
	ASSERT_EQ(nextPopup(), nameOf(LanguageKeysEnum::Lonely_Max));
	// While the first popup is up the same hero is reported again and another one opens.
	closeTheLock(HeroType::SHOTGUN);
	gui->CheckOpenedHeroes();
	closeTheLock(HeroType::SHOTGUN);
	reachLevel(3);
	gui->CheckOpenedHeroes();
	EXPECT_EQ(gui->heroesInQueue, std::vector<HeroType>{HeroType::MEDIC});
	// Reported three times in all, logged once: the lock alone does not decide whether an unlock
	// is new.
	EXPECT_EQ(analytics.count(AnalyticsRecorder::Channel::Facade, "Unlock_SHOTGUN"), 1u);
	ASSERT_TRUE(tap("Canvas/Popups/NewHero/Ok"));
	// The restarted sequence shows what is left; the hero on screen when it restarted counts as shown.
	std::vector<std::string> seen;
	for (std::string name = nextPopup(); !name.empty(); name = nextPopup()) {
		seen.push_back(name);
		ASSERT_TRUE(tap("Canvas/Popups/NewHero/Ok"));
		// Gives the pressed popup a frame to go, so that the next look does not read the same name
		// again.
		step();
	}
	EXPECT_EQ(seen, (std::vector<std::string>{nameOf(LanguageKeysEnum::Carrie_the_Nurse)}));
}

} // namespace
