/*
 * Runs the data hub's start-up. The first instance to wake registers itself, loads the content
 * lists, prepares and saves the player record, fills the tables and then starts the loading
 * screen. The record comes before the tables because their reading takes the hero level cap from
 * it and the money box table then adjusts it. When the content or the table set fails to load, the
 * later steps are skipped.
 */
#include "core/data/data_loader.h"

#include "core/data/static_constants.h"
#include "core/save/save_manager.h"
#include "platform/base/log.h"
#include "platform/scene/loop.h"
#include "platform/scene/world.h"
#include "platform/storage/prefs.h"

void DataLoader::awake() {
	if (DataLoader* first = s_instance.get(); first != nullptr && first != this) {
		// A later copy leaves before loading anything, so the shared record and the first hub's
		// lists stay untouched.
		platform::destroy(gameObject());
		return;
	}
	s_instance = this;
	world().keepAcrossScenes(gameObject());
	if (!loadContent()) {
		return;
	}
	Initialize();
}

void DataLoader::onDestroy() {
	// A copy turned away in awake is not the registered instance, so its destruction must not
	// unregister the hub.
	if (s_instance.get() == this) {
		s_instance = nullptr;
	}
}

// This only logs and requests the quit; callers must still return false to keep the remaining
// start-up steps from running.
void DataLoader::startFailed(const std::string& problem) {
	platform::logError("The game cannot start: " + problem);
	platform::requestQuit(1);
}

bool DataLoader::loadContent() {
	auto content = loadHubContent();
	if (!content) {
		startFailed(content.error().text());
		return false;
	}
	HubContent lists = std::move(content).value();
	survivors = std::move(lists.survivors);
	zombiesTemplates = std::move(lists.zombiesTemplates);
	achievements.clear();
	// Only the icon is known at this point. The list's order matters, because fillTables fills the
	// other fields by position.
	for (auto& icon : lists.achievementIcons) {
		Achievements entry;
		entry.icon = std::move(icon);
		achievements.push_back(std::move(entry));
	}
	return true;
}

void DataLoader::Initialize() {
	InitializePlayerData();
	SavePlayerData();
	if (!fillTables()) {
		return;
	}
	dataUpdateManager = findLink<IncomeUpdateLink>();
	hidingObjects.clear();
	if (LoadingSceneLink* loading = findLink<LoadingSceneLink>()) {
		loading->StartLoading();
	}
}

void DataLoader::InitializePlayerData() {
	initialized = false;
	const std::string path = StaticConstants::PlayerSaveDataPath();
	SaveData loaded;
	if (SaveManager::Load(path, loaded)) {
		// The migration runs on the hub's own record, which a waiting first-enter date request targets.
		playerData = std::move(loaded);
		playerData->CheckNewData();
	} else {
		// Nothing readable: a fresh start, settings and timers included. An unreadable file was moved
		// aside by the load, so no progress is destroyed here.
		platform::prefs().deleteAll();
		SaveManager::RemoveData(path);
		playerData.emplace();
		playerData->Init();
		// Called for its effect on the new record; the returned list is not needed. It does not
		// save, so the SavePlayerData call that follows in Initialize writes the opened heroes.
		GetNewOpenedHeroes();
		gui = findLink<MenuLink>();
	}
	if (!passiveAbilitiesManager) {
		passiveAbilitiesManager = findLink<PassiveAbilitiesLink>();
	}
	if (PassiveAbilitiesLink* abilities = passiveAbilitiesManager.get()) {
		// Runs for a loaded and a fresh record alike, once playerData holds a value.
		abilities->Initialize();
	}
}

void DataLoader::SavePlayerData() {
	if (!playerData) {
		return;
	}
	SaveManager::Save(*playerData, StaticConstants::PlayerSaveDataPath());
}

void DataLoader::SetGui(MenuLink& menu) {
	gui = &menu;
	initialized = true;
}

bool DataLoader::fillTables() {
	// loadContent moved the content lists into members, so they are put together again here as
	// copies; the members stay intact if the reading fails.
	HubContent lists{survivors, {}, zombiesTemplates};
	for (const Achievements& entry : achievements) {
		lists.achievementIcons.push_back(entry.icon);
	}
	auto read = loadGameTables(lists, playerData ? playerData->survivorMaxLevel : SaveData::kSurvivorMaxLevel);
	if (!read) {
		startFailed(read.error().text());
		return false;
	}
	GameTables tables = std::move(read).value();

	// Hero levels.
	for (std::size_t i = 0; i < survivors.size() && i < tables.heroLevels.size(); ++i) {
		// Table i belongs to survivor i, and its rows go after the levels already in the
		// definition. With 5 survivors and 4 tables, the fifth keeps its levels as they are.
		auto& levels = survivors[i].levels;
		levels.insert(levels.end(), tables.heroLevels[i].begin(), tables.heroLevels[i].end());
	}

	botsData = std::move(tables.botsData);

	// Achievements: line n fills entry n of the list.
	for (std::size_t i = 0; i < achievements.size() && i < tables.achievements.size(); ++i) {
		const AchievementTableRow& row = tables.achievements[i];
		Achievements& entry = achievements[i];
		entry.ID = row.ID;
		entry.name = row.name;
		entry.description = row.description;
		entry.type = row.type;
		entry.count = row.count;
		entry.reward = row.reward;
	}

	levelExperience = std::move(tables.levelExperience);

	moneyBoxGold = std::move(tables.moneyBoxGold);
	if (playerData) {
		// Needs the size of the table just stored. Initialize has already saved by now, so a
		// change made here stays in memory until the next save.
		playerData->moneyBoxPicked = lowerMoneyBoxPicked(playerData->moneyBoxPicked, moneyBoxGold.size());
	}

	// The zombie table carries its own error, apart from the overall result, so its failure still
	// returns true and lets the loading screen start.
	if (tables.zombies) {
		zombieTemplateValues = std::move(*tables.zombies);
	} else if (tables.zombiesError) {
		// The templates keep their own values; the game goes on.
		platform::logError(tables.zombiesError->text());
	}
	return true;
}
