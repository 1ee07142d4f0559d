// The heroes tab of the shipped menu, played through taps: the nine heroes, the first upgrade after a first
// run, the hero card, the gold trade, the day-locked countdown and the unlock of a new hero.
#include "services/sdk.h"
#include "support/fake_ad_network.h"
#include "support/fake_remote_config.h"
#include "ui/heroes/survivior_content.h"
#include "ui/heroes/ui_survivor_upgrade_panel.h"

#include "../../services/sdk_fixture.h"
#include "../menu/menu_fixture.h"

#include <regex>

namespace {

using HeroType = SaveData::HeroData::HeroType;

// Paths of the cells are built on this prefix. The filled cells carry an index after a space,
// while the plain "Cell" is the template.
const std::string kList = "Canvas/MainMenu/Panels/Upgrade/HeroesSide/List/HeroContent/";

// Levels can be read in two places: record() gives the data in memory and savedLevel() what was
// written to the save. Comparing both tells a level that merely changed from one that will survive
// a restart.
class HeroScreenTest : public menu_test::MenuTest {
protected:
	/// The menu, its heroes tab chosen.
	void openHeroTab() {
		startMenu();
		press("Canvas/MainMenu/TabBar/Tabs/Tab1");
		step(60);
	}
	/// A press of the button at `path`, as its click handlers see it.
	void press(const std::string& path) {
		// Calls the click directly, so neither scroll position nor pointer matters, but a hidden
		// button fails the check. The frame afterwards lets the texts follow. A failed ASSERT
		// leaves only this helper, and the test goes on.
		platform::GameObject* object = find(path);
		ASSERT_NE(object, nullptr) << path;
		ASSERT_TRUE(object->activeInHierarchy()) << path;
		object->getComponent<platform::Button>()->click();
		step();
	}
	static std::string cell(int index) { return kList + "Cell " + std::to_string(index) + "/"; }
	// The enum value is the index, both here and in hub->survivors, so the two lists must keep the
	// order of HeroType.
	static SaveData::HeroData& record(HeroType kind) {
		return (*DataLoader::playerData->heroData)[static_cast<std::size_t>(kind)];
	}
	std::int32_t savedLevel(HeroType kind) const {
		return savedRecord()->heroData->at(static_cast<std::size_t>(kind)).currentLevel;
	}
	std::string localized(const std::string& key) const { return localizedKey(key); }
	const Survivors& hero(HeroType kind) const { return hub->survivors[static_cast<std::size_t>(kind)]; }
};

TEST_F(HeroScreenTest, AfterAFirstRunTheNineHeroesShowAndTheFirstUpgradeRaisesThePowerOfTheNextRun) {
	openHeroTab();
	// Exactly the gold the tutorial's end screen grants, so the test also proves that a first run
	// pays for a first upgrade.
	const float gold = static_cast<float>(gui->tutorialGameOver.gold);
	hub->RefreshMoney(gold, true);
	step();
	for (int i = 0; i < 9; ++i) {
		EXPECT_TRUE(shown(cell(i) + "Portrait")) << i;
		EXPECT_EQ(textOf(cell(i) + "Name"), localized(hub->survivors[static_cast<std::size_t>(i)].name)) << i;
	}
	EXPECT_FALSE(shown(kList + "Cell")) << "the template stays hidden";
	EXPECT_FALSE(shown(cell(1) + "Upgrade")) << "a hero of level 2 is locked at level 1";
	EXPECT_TRUE(shown(cell(1) + "Lock"));
	EXPECT_EQ(textOf(cell(1) + "Required/Text"), "Locked");

	// The texts are taken before the press and later compared for change only, so new balance
	// figures do not break the test.
	const std::string powerBefore = textOf(cell(0) + "Power/Value");
	const float damageBefore = hub->GetHeroDamage(HeroType::AUTOMATIC);
	const std::string squadBefore = textOf("Canvas/MainMenu/Panels/Upgrade/HeroesSide/SquadPower/Value");
	press(cell(0) + "Upgrade");

	EXPECT_EQ(record(HeroType::AUTOMATIC).currentLevel, 2);
	EXPECT_EQ(savedLevel(HeroType::AUTOMATIC), 2) << "saved for the next run";
	// levels is indexed by the level the hero has now: levels[1] holds the price of going from 1
	// to 2.
	EXPECT_DOUBLE_EQ(DataLoader::playerData->money, gold - hero(HeroType::AUTOMATIC).levels[1].cost);
	EXPECT_GT(hub->GetHeroDamage(HeroType::AUTOMATIC), damageBefore) << "the next run's heroes hit harder";
	EXPECT_EQ(textOf(cell(0) + "Level/Value"), "2");
	EXPECT_NE(textOf(cell(0) + "Power/Value"), powerBefore);
	EXPECT_NE(textOf("Canvas/MainMenu/Panels/Upgrade/HeroesSide/SquadPower/Value"), squadBefore);
	EXPECT_TRUE(analytics.loggedOnce("HeroUpgrade", {{"HeroType", "AUTOMATIC"}, {"Level", "2"}}));
}

TEST_F(HeroScreenTest, MissingGoldIsSoldForWhatThePopupShowsAndTheUpgradeLeavesNoGold) {
	openHeroTab();
	const std::int32_t cost = hero(HeroType::AUTOMATIC).levels[1].cost;
	// Ten gold short. The trade has to add exactly those ten, so that the upgrade spends
	// everything and the balance ends at 0. Gold left over from rounding the gem price up would
	// show there.
	DataLoader::playerData->money = cost - 10;
	DataLoader::playerData->gems = 100;
	press(cell(0) + "Upgrade");
	step(30);
	ASSERT_TRUE(shown("Canvas/Popups/NotEnoughMoney"));
	EXPECT_EQ(record(HeroType::AUTOMATIC).currentLevel, 1) << "nothing charged";
	EXPECT_EQ(textOf("Canvas/Popups/NotEnoughMoney/Need/Value"), "10");
	// The price is read from the popup rather than computed, so the charge is compared with what
	// the player was shown.
	const std::string price = textOf("Canvas/Popups/NotEnoughMoney/Price/Value");
	const std::int32_t gems = std::stoi(price);
	EXPECT_GE(gems, 1);

	press("Canvas/Popups/NotEnoughMoney/Trade");
	EXPECT_FALSE(popups().isOpen());
	EXPECT_EQ(record(HeroType::AUTOMATIC).currentLevel, 2);
	EXPECT_DOUBLE_EQ(DataLoader::playerData->money, 0.0);
	EXPECT_EQ(DataLoader::playerData->gems, 100 - gems) << "the shown price, once";
	EXPECT_EQ(savedRecord()->gems, 100 - gems);
}

TEST_F(HeroScreenTest, TheHeroCardUpgradesItsHeroAndShowsTheTopLevel) {
	openHeroTab();
	DataLoader::playerData->money = 1e9;
	press(cell(0) + "Info");
	step(30);
	ASSERT_TRUE(shown("Canvas/HeroCard/Card"));
	EXPECT_EQ(textOf("Canvas/HeroCard/Card/Header/Title"), localized(hero(HeroType::AUTOMATIC).fullname));
	EXPECT_EQ(textOf("Canvas/HeroCard/Card/Story/Text"), localized(hero(HeroType::AUTOMATIC).heroStory));
	press("Canvas/HeroCard/Card/Buttons/Upgrade");
	EXPECT_EQ(record(HeroType::AUTOMATIC).currentLevel, 2);
	EXPECT_EQ(textOf("Canvas/HeroCard/Card/Level/Value"), "2");

	// Set behind the menu's back, so UpdateMenuContent has to run before the cell and the card can
	// show the top level.
	record(HeroType::AUTOMATIC).currentLevel = DataLoader::playerData->survivorMaxLevel;
	gui->UpdateMenuContent();
	press(cell(0) + "Info");
	step(30);
	EXPECT_EQ(textOf("Canvas/HeroCard/Card/PowerPlate/Gain"), localized("Max_Maximum"));
	EXPECT_EQ(textOf(cell(0) + "Upgrade/Label"), localized("Max_Maximum"));
	const double gold = DataLoader::playerData->money;
	// Clicks without the checks of press(), because the point is the handler: even a click that
	// reaches it must not charge at the top level.
	find(cell(0) + "Upgrade")->getComponent<platform::Button>()->click();
	EXPECT_DOUBLE_EQ(DataLoader::playerData->money, gold) << "nothing past the top";
	press("Canvas/HeroCard/Card/Close");
	EXPECT_FALSE(shown("Canvas/HeroCard"));
}

TEST_F(HeroScreenTest, TheFreeUpgradeOfferComesAfterRunsFromLevelThreeAndGivesOneLevel) {
	testing_support::FakeRemoteConfig::installIn(world());
	testing_support::FakeAdNetwork& ads = testing_support::FakeAdNetwork::installIn(world());
	platform::GameObject& object = world().createObject("SDK");
	// The object stays inactive while the component is added, which holds back its start until the
	// record and the settings are in place. The two fakes are installed earlier still, so the SDK
	// finds them when it starts.
	object.setActive(false);
	SDK& adverts = object.addComponent<SDK>();
	adverts.settingsFile.clear();
	adverts.AndroidApiInfor = testing_support::SdkTest::adRecord();
	object.setActive(true);
	hub->SetPlayerLevel(2);
	openHeroTab();
	ASSERT_NE(adverts.AdNetwork, nullptr);
	auto* list = find("Canvas/MainMenu/Panels/Upgrade/HeroesSide/List")->getComponent<UISurvivorUpgradePanel>();
	list->SetRandomVideo();
	EXPECT_FALSE(list->IsVideoUpgradeAvailable()) << "not at player level 2";

	// With no gold at all, a level gained below cannot have been paid for.
	DataLoader::playerData->money = 0;
	hub->SetPlayerLevel(3);
	list->SetRandomVideo();
	// The hero is picked at random, so the test searches the cells for the offer. -1 means none
	// found yet, which also exposes a second offer.
	int offered = -1;
	for (int i = 0; i < 9; ++i) {
		if (shown(cell(i) + "FreeUpgrade")) {
			EXPECT_EQ(offered, -1) << "one offer at most";
			offered = i;
		}
	}
	ASSERT_GE(offered, 0);
	// dataArray runs in the order of the cells, so the cell's index leads to its hero.
	const HeroType kind = list->dataArray[static_cast<std::size_t>(offered)]->type;
	EXPECT_TRUE(record(kind).isOpened);
	const std::int32_t level = record(kind).currentLevel;
	step(60); // the list scrolls to the offer
	auto* offer = find(cell(offered) + "FreeUpgrade")->getComponent<platform::Button>();
	// Both clicks land before the video has answered, when the level has not yet changed. The
	// offer must remember that it is already waiting.
	offer->click();
	offer->click();
	step();
	ads.earn();
	ads.close(testing_support::FakeAdNetwork::Kind::Rewarded);
	// The reward is handed out about a second after the video closes, so the level is checked only
	// after that.
	advance(1.2);
	EXPECT_EQ(record(kind).currentLevel, level + 1) << "one free level for a double tap";
	// The offer is spent but may still be on screen for a moment, so a late tap can reach it. It
	// is gone after the 0.6 s below.
	offer->click();
	step();
	int shows = 0;
	for (const auto& advert : ads.records()) {
		// Adds up how often rewarded videos were really shown. Adverts of other kinds, and videos
		// loaded but not shown, count as 0.
		shows += advert->kind == testing_support::FakeAdNetwork::Kind::Rewarded ? advert->shows : 0;
	}
	EXPECT_EQ(shows, 1) << "the spent offer asks for no video";
	advance(0.6);
	EXPECT_FALSE(shown(cell(offered) + "FreeUpgrade"));
	EXPECT_DOUBLE_EQ(DataLoader::playerData->money, 0.0);
}

TEST_F(HeroScreenTest, ADayLockedHeroCountsDownToItsDay) {
	openHeroTab();
	step(90);
	EXPECT_EQ(textOf(cell(7) + "Required/Text"), "Locked") << "nothing is counted before the first entry is dated";
	// Dating the first entry to the present moment puts the full two days ahead of the hero in
	// cell 7.
	DataLoader::playerData->firstEnterDate = TimeManager::CurrentDateTime;
	gui->UpdateMenuContent();
	step(90);
	// Silent Ben opens two days after the first entry.
	const std::string left = textOf(cell(7) + "Required/Text");
	// Two days less the short time of 90 frames leaves one day and just under 24 hours. The last
	// digit is open, so the exact length of a frame does not matter.
	EXPECT_TRUE(std::regex_match(left, std::regex("1 23:59:5[0-9]"))) << left;
	EXPECT_TRUE(shown(cell(7) + "Lock"));
}

TEST_F(HeroScreenTest, TheBackKeyOnTheNewHeroPopupPlaysOneUnlock) {
	// Level 2 is what the hero in cell 1 requires. Set before the menu starts, it makes the menu
	// announce that hero with the popup.
	hub->SetPlayerLevel(2);
	startMenu();
	for (int i = 0; i < 300 && !shown("Canvas/Popups/NewHero"); ++i) {
		step();
	}
	ASSERT_TRUE(shown("Canvas/Popups/NewHero"));
	step(30);
	auto* list = find("Canvas/MainMenu/Panels/Upgrade/HeroesSide/List")->getComponent<UISurvivorUpgradePanel>();
	ASSERT_NE(list, nullptr);
	// False here means that an unlock is waiting for the popup to go. It turns true only when the
	// unlock has played to its end.
	EXPECT_FALSE(list->animationCompleted());
	pressBack();
	EXPECT_FALSE(list->animationCompleted()) << "the back key and the popup's hiding start one unlock";
	step(120);
	EXPECT_TRUE(list->animationCompleted());
	// Starting another unlock would set the flag back to false, so a flag that stays true shows
	// that nothing was started.
	list->AnimateLastheroOpened();
	EXPECT_TRUE(list->animationCompleted()) << "no unlock waits: a stray call plays nothing";
	EXPECT_FALSE(popups().isOpen());
}

} // namespace
