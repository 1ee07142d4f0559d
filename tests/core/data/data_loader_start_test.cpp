/*
 * Starts the hub over different save files and content folders and checks what it leaves in
 * memory, on disk and in the preferences. A missing or unreadable save leads to cleared
 * preferences and a fresh record, while a readable one is migrated and written back. Broken tables
 * stop the start with one error and a quit request, except a zombie table of the wrong length,
 * which is only reported. Save files, preferences, content folder and scene objects must be
 * prepared before startHub, since the start reads them.
 */
#include "core/data/data_loader.h"
#include "core/save/save_data_codec.h"

#include "hub_fixture.h"

#include "platform/scene/loop.h"
#include "platform/storage/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using hub_test::FakeIncomeUpdater;
using hub_test::FakeLoadingScene;
using hub_test::FakeMenu;
using hub_test::HubTest;
using HeroType = SaveData::HeroData::HeroType;

namespace {

class DataLoaderStart : public HubTest {
protected:
	// Lists the files the start has renamed. Only the fixed beginning of the name is matched, so
	// the tests do not depend on what follows it.
	std::vector<fs::path> setAside() const {
		std::vector<fs::path> found;
		for (const auto& entry : fs::directory_iterator(dataDir())) {
			if (entry.path().filename().string().starts_with("PlayerData.dat.unreadable-")) {
				found.push_back(entry.path());
			}
		}
		return found;
	}

	// Keeps the order of the list, so comparing the result with a one-element vector checks both
	// which hero is open and that no other is.
	static std::vector<HeroType> openedHeroes(const SaveData& record) {
		std::vector<HeroType> opened;
		for (const auto& hero : *record.heroData) {
			if (hero.isOpened) {
				opened.push_back(hero.heroType);
			}
		}
		return opened;
	}
};

} // namespace

TEST_F(DataLoaderStart, FirstStartClearsPreferencesWritesAFreshRecordAndGoesOnToLoading) {
	// A leftover preference whose disappearance shows that the start cleared the store.
	platform::prefs().setInt("CurrentWorld", 3);
	// The loading scene and the updater are added before the hub, because the start itself looks
	// them up: it starts the one and keeps a pointer to the other.
	const auto& loading = add<FakeLoadingScene>("LoadingScene");
	const auto& updater = add<FakeIncomeUpdater>("DataUpdateManager");
	DataLoader& hub = startHub();

	EXPECT_EQ(DataLoader::Instance(), &hub);
	EXPECT_FALSE(platform::prefs().hasKey("CurrentWorld"));
	ASSERT_TRUE(DataLoader::playerData);
	EXPECT_EQ(openedHeroes(*DataLoader::playerData), std::vector<HeroType>{HeroType::AUTOMATIC})
		<< "only the level-1 hero opens on a fresh record";
	EXPECT_FALSE(DataLoader::gui) << "no menu exists during the first start";
	// Stays false after the start and turns true only once a menu is handed over through SetGui.
	EXPECT_FALSE(DataLoader::initialized);
	EXPECT_EQ(DataLoader::dataUpdateManager.get(), &updater);
	EXPECT_EQ(loading.started, 1);

	const auto saved = savedRecord();
	ASSERT_TRUE(saved) << "the fresh record is written at once";
	EXPECT_EQ(openedHeroes(*saved), std::vector<HeroType>{HeroType::AUTOMATIC});

	// Every table reached the hub.
	ASSERT_EQ(hub.survivors.size(), 9u);
	for (const auto& hero : hub.survivors) {
		EXPECT_EQ(hero.levels.size(), 150u);
	}
	EXPECT_EQ(hub.levelExperience.front(), 0.0);
	EXPECT_FALSE(hub.moneyBoxGold.empty());
	EXPECT_FALSE(hub.botsData.arenaRating.empty());
	// One row of values belongs to each template, so the two lists have to match in length.
	EXPECT_EQ(hub.zombieTemplateValues.size(), hub.zombiesTemplates.size());
	EXPECT_FALSE(hub.achievements.front().name.empty());
	// A fresh record has no experience, which already meets the first threshold of 0, so the
	// lowest level is 1 and not 0.
	EXPECT_EQ(hub.GetCurrentPlayerLevel(), 1);

	// The clock knew the time by the first frame, so the fresh record has its first-enter date.
	EXPECT_EQ(DataLoader::playerData->firstEnterDate.Ticks(), kDeviceTicks);

	// The main menu registers itself later.
	FakeMenu& menu = add<FakeMenu>("GUI");
	DataLoader::SetGui(menu);
	EXPECT_TRUE(DataLoader::initialized);
	EXPECT_EQ(DataLoader::gui.get(), &menu);
}

TEST_F(DataLoaderStart, UnreadableFileIsMovedAsideBeforeAFreshRecord) {
	const std::string garbage = "this is no save record";
	// The temporary stream is destroyed at the end of this statement, which flushes and closes the
	// file before the hub reads it.
	std::ofstream(savePath(), std::ios::binary) << garbage;
	platform::prefs().setString("lastselectedlanguage", "5");
	startHub();

	const auto aside = setAside();
	ASSERT_EQ(aside.size(), 1u) << "the player's old file is kept";
	// The bytes are compared in full, because the file has to be moved as it was and not
	// rewritten.
	std::ifstream in(aside.front(), std::ios::binary);
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
	const auto saved = savedRecord();
	ASSERT_TRUE(saved) << "a fresh record replaced it";
	EXPECT_EQ(saved->money, 0);
	// An unreadable save is treated like a first start here, so the preferences go as well.
	EXPECT_FALSE(platform::prefs().hasKey("lastselectedlanguage"));
}

TEST_F(DataLoaderStart, ASavedRecordIsMigratedAndKeepsPreferences) {
	SaveData old;
	old.Init();
	old.firstEnterDate = DateTime{kDeviceTicks - 10 * TimeSpan::TicksPerDay};
	old.money = 5000;
	old.heroData->resize(7); // from a build with fewer heroes
	const auto boxTable = platform::loadTextAsset("moneyBoxData");
	ASSERT_TRUE(boxTable);
	// Counts line feeds and adds one, since the last row has none after it. Taking the length from
	// the shipped table keeps the test valid when rows are added.
	const auto boxRows = static_cast<std::int32_t>(std::count(boxTable->begin(), boxTable->end(), '\n')) + 1;
	old.moneyBoxPicked = boxRows - 1; // at the table's second-to-last row
	ASSERT_TRUE(SaveManager::Save(old, savePath()));
	platform::prefs().setInt("CurrentWorld", 2);
	DataLoader& hub = startHub();

	EXPECT_EQ(DataLoader::playerData->money, 5000);
	EXPECT_EQ(DataLoader::playerData->heroData->size(), 9u);
	EXPECT_EQ(platform::prefs().getInt("CurrentWorld"), 2);
	EXPECT_EQ(hub.moneyBoxGold.size(), static_cast<std::size_t>(boxRows));
	// With a table of 20 rows, for example, a saved count of 19 becomes 14.
	EXPECT_EQ(DataLoader::playerData->moneyBoxPicked, boxRows - 6) << "a count at the table's end steps back by 5";
	EXPECT_EQ(savedRecord()->heroData->size(), 9u) << "the migrated record is written at once";
}

TEST_F(DataLoaderStart, AHeroListWithAHoleComesBackInKindOrderSoTheRunCreditLandsOnTheRightHero) {
	SaveData old;
	old.Init();
	old.firstEnterDate = DateTime{kDeviceTicks - TimeSpan::TicksPerDay};
	(*old.heroData)[3].currentLevel = 9;
	// Every later hero moves down one place, so the sniper's record now sits at index 2. Merely
	// adding the missing hero at the end would put the medic at index 8 and leave every index from
	// 2 on with the wrong kind.
	old.heroData->erase(old.heroData->begin() + 2); // the medic's record lost from the middle
	ASSERT_TRUE(SaveManager::Save(old, savePath()));
	DataLoader& hub = startHub();

	// A reference and not a copy, so the checks after the run see the credited values.
	const auto& heroes = *DataLoader::playerData->heroData;
	ASSERT_EQ(heroes.size(), 9u);
	for (std::size_t i = 0; i < heroes.size(); ++i) {
		EXPECT_EQ(static_cast<std::size_t>(heroes[i].heroType), i) << "index " << i;
	}
	EXPECT_EQ(heroes[3].currentLevel, 9) << "the sniper keeps its level";

	add<hub_test::FakeGameFlow>("GameManager");
	hub.ResetLocalInfo();
	hub.AddPickedUpCount(HeroType::MEDIC);
	hub.SaveEndMatchInfo();
	// The pickup has to land on the medic at index 2. Index 8 is where it would end up if the
	// missing hero had simply been appended.
	EXPECT_EQ(heroes[2].pickedUpCount, 1);
	EXPECT_EQ(heroes[8].pickedUpCount, 0);
}

TEST_F(DataLoaderStart, ALaterHubDestroysItsObject) {
	DataLoader& first = startHub();
	add<DataLoader>("DataLoader copy");
	// The second object is gone only after a frame has run, so the lookup has to wait for this
	// step.
	step();
	EXPECT_EQ(DataLoader::Instance(), &first);
	EXPECT_EQ(world().find("DataLoader copy"), nullptr);
}

namespace {

// One way to spoil a content table, together with the text the resulting error must contain.
struct BrokenTable {
	// Also the file name without its extension and the name of the test case.
	const char* table;
	/// Applied to the table's text.
	std::string (*breakIt)(std::string);
	/// What the error line names.
	const char* named;
};

// Keeps the text from the first line feed on, so "a\nb" with the line "1,2" becomes "1,2\nb". The
// text must contain a line feed, otherwise substr throws because find returns npos.
std::string replaceFirstLine(std::string text, const std::string& line) {
	return line + text.substr(text.find('\n'));
}

// Gives each case its own copy of the content, so that a table can be spoiled without touching the
// source tree. The copy is made in the constructor and is therefore in place before the test body
// edits it and starts the hub.
class DataLoaderBrokenTable : public HubTest, public testing::WithParamInterface<BrokenTable> {
protected:
	DataLoaderBrokenTable() {
		// A copy of the shipped content with one table broken.
		const fs::path shipped = fs::path(ZG_SOURCE_DIR) / "content";
		fs::copy(shipped / "data", m_content.path() / "data", fs::copy_options::recursive);
		fs::copy(shipped / "text", m_content.path() / "text", fs::copy_options::recursive);
		platform::setContentFolder(m_content.path());
	}
	// The assertions need a function returning void, and a failed one leaves only this helper, not
	// the test that called it.
	void breakTable(const BrokenTable& broken) const {
		const fs::path file = m_content.path() / "text" / (std::string(broken.table) + ".txt");
		const auto text = platform::readTextFile(file);
		ASSERT_TRUE(text);
		ASSERT_TRUE(platform::writeFileAtomic(file, broken.breakIt(*text)));
	}

	testing_support::TempDir m_content;
};

} // namespace

TEST_P(DataLoaderBrokenTable, StopsTheStartWithOneErrorNamingTheTable) {
	breakTable(GetParam());
	const auto& loading = add<FakeLoadingScene>("LoadingScene");
	startHub();
	std::size_t errors = 0;
	for (const auto& line : log().lines()) {
		// Counts only the line that stops the start, so other messages in the log do not disturb
		// the check.
		if (line.level == platform::LogLevel::Error && line.text.find("The game cannot start") != std::string::npos) {
			++errors;
			EXPECT_NE(line.text.find(GetParam().named), std::string::npos) << line.text;
		}
	}
	EXPECT_EQ(errors, 1u);
	// The start asks for a quit instead of ending the process, which lets the test go on and read
	// the exit code.
	EXPECT_TRUE(platform::quitRequested());
	EXPECT_EQ(platform::requestedExitCode(), 1);
	EXPECT_EQ(loading.started, 0) << "the game never goes on with half-read tables";
}

namespace {

// Three cells where every hero needs one, so the very first line is refused.
std::string unevenHpLine(std::string text) {
	return replaceFirstLine(std::move(text), "1,2,3");
}
// The extra line feed opens an empty last line, which counts as a line of its own and is refused.
std::string trailingLineFeed(std::string text) {
	return text + "\n";
}
// The line has the right 11 cells, so the error has to come from the second one, the displayed
// power.
std::string botRatingNotANumber(std::string text) {
	return replaceFirstLine(std::move(text), "0,x,1,1,1,1,1,1,1,1,1");
}
std::string experienceLineOfOneCell(std::string text) {
	return replaceFirstLine(std::move(text), "1");
}
// The second cell is the damage, so the error must name cell 2.
std::string zombieDamageNotANumber(std::string text) {
	return replaceFirstLine(std::move(text), "100,ten,0");
}
// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// each table can appear once in the list below.
std::string tableName(const testing::TestParamInfo<BrokenTable>& param) {
	return param.param.table;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
	Tables, DataLoaderBrokenTable,
	testing::Values(BrokenTable{"survivorHP", unevenHpLine, "table 'survivorHP' line 1"},
					BrokenTable{"survivorLevels", trailingLineFeed, "table 'survivorLevels'"},
					BrokenTable{"pvpBotsData", botRatingNotANumber, "table 'pvpBotsData' line 1 cell 2"},
					BrokenTable{"experienceData", experienceLineOfOneCell, "table 'experienceData' line 1"},
					BrokenTable{"ZombiesInfoCSV", zombieDamageNotANumber, "table 'ZombiesInfoCSV' line 1 cell 2"}),
	tableName);

TEST_F(DataLoaderStart, AZombieTableOfTheWrongLengthIsReportedAndTheStartGoesOn) {
	testing_support::TempDir content;
	const fs::path shipped = fs::path(ZG_SOURCE_DIR) / "content";
	fs::copy(shipped / "data", content.path() / "data", fs::copy_options::recursive);
	fs::copy(shipped / "text", content.path() / "text", fs::copy_options::recursive);
	const fs::path zombies = content.path() / "text" / "ZombiesInfoCSV.txt";
	// The added row is well formed, so the number of rows is the only thing wrong with the table.
	ASSERT_TRUE(platform::writeFileAtomic(zombies, *platform::readTextFile(zombies) + "\n100,10,0"));
	platform::setContentFolder(content.path());
	const auto& loading = add<FakeLoadingScene>("LoadingScene");
	DataLoader& hub = startHub();
	EXPECT_EQ(log().count("ZombiesInfoCSV"), 1u);
	EXPECT_TRUE(hub.zombieTemplateValues.empty()) << "the templates keep their own values";
	// Unlike the broken tables above, this one does not keep the game from going on to loading.
	EXPECT_EQ(loading.started, 1);
}
