/*
 * Test doubles for the objects the hub talks to, and a fixture that runs the hub in a headless
 * world. The doubles are components that also implement a link interface; they count calls or keep
 * the arguments in call order, and tests read those public fields afterwards. HubTest points the
 * content folder at the source tree, puts a settable device clock under TimeManager and clears the
 * static state of DataLoader and TimeManager before and after each test. A test usually adds the
 * doubles it needs, calls startHub, and then compares memory with the save file through
 * savedRecord.
 */
#pragma once

#include "core/data/data_loader.h"
#include "core/data/hub_links.h"
#include "core/data/static_constants.h"
#include "core/data/time_manager.h"
#include "core/save/save_manager.h"
#include "platform/storage/files.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hub_test {

/// The menu controller as the hub sees it: counts what it was asked.
class FakeMenu : public platform::Component, public MenuLink {
public:
	// The arguments of one SetGameOverMenu call, in parameter order, since the brace
	// initialisation there fills the fields by position.
	struct GameOver {
		double newcoins;
		std::int32_t newGrumblers;
		std::int32_t exp;
		std::int64_t score;
		std::int32_t time;
	};
	void UpdateMoney() override { ++moneyShown; }
	// Kept apart from the overload without arguments, so a test can tell a refresh of the money
	// display from an amount passed in.
	void UpdateMoney(double amount) override { runGoldShown.push_back(amount); }
	void UpdateGems() override { ++gemsShown; }
	void CheckOpenedHeroes() override { ++heroChecks; }
	void UpdateMenuContent() override { ++contentUpdates; }
	void SetGameOverMenu(double newcoins, std::int32_t newGrumblers, std::int32_t exp, std::int64_t score,
						 std::int32_t time) override {
		gameOvers.push_back({newcoins, newGrumblers, exp, score, time});
	}
	void SetRandomVideo() override { ++videoOffers; }
	void UpdateBoosters() override { ++boosterRefreshes; }
	void SetIsLocked(bool isLocked) override { lockCalls.push_back(isLocked); }
	void hideNewSecret() override { ++secretHidden; }

	int moneyShown = 0;
	std::vector<double> runGoldShown;
	int gemsShown = 0;
	int heroChecks = 0;
	int contentUpdates = 0;
	std::vector<GameOver> gameOvers;
	int videoOffers = 0;
	int boosterRefreshes = 0;
	std::vector<bool> lockCalls;
	int secretHidden = 0;
};

/// The game-flow controller with settable run figures.
class FakeGameFlow : public platform::Component, public GameFlowLink {
public:
	GameModes currentMode() const override { return mode; }
	float runPoints() const override { return points; }
	std::int32_t runSeconds() const override { return seconds; }
	void Reset() override { ++resets; }
	// The fake offers no template objects, so code under test has to cope with null here and for
	// the floating text.
	const platform::GameObject* upgradeEffectTemplate() const override { return nullptr; }
	const platform::GameObject* floatingTextTemplateObject() const override { return nullptr; }

	// Tests set these fields directly; the getters above return whatever they hold at the moment
	// of the call.
	GameModes mode = GameModes::GamePlay;
	float points = 0.0f;
	std::int32_t seconds = 0;
	int resets = 0;
};

class FakeLoadingScene : public platform::Component, public LoadingSceneLink {
public:
	void StartLoading() override { ++started; }
	int started = 0;
};

class FakeLeaderboard : public platform::Component, public LeaderboardLink {
public:
	void PostScoreOnLeaderBoard(std::int64_t score) override { posted.push_back(score); }
	std::vector<std::int64_t> posted;
};

class FakeIncomeUpdater : public platform::Component, public IncomeUpdateLink {
public:
	void StartUpdateMoneyMultiplier() override { ++restarts; }
	int restarts = 0;
};

class FakeMoneyBoxes : public platform::Component, public MoneyBoxLink {
public:
	void TrySpawnBox() override { ++tries; }
	int tries = 0;
};

class FakeWall : public platform::Component, public ClosedWallLink {
public:
	// Keeps the level of every call, so both the number of checks and the levels passed can be
	// compared.
	void Check(std::int32_t playerLevel) override { levels.push_back(playerLevel); }
	void UpdateText() override { ++texts; }
	std::vector<std::int32_t> levels;
	int texts = 0;
};

class FakeHidingObject : public platform::Component, public HidingObjectLink {
public:
	void UpdateObject(std::int32_t playerLevel) override { levels.push_back(playerLevel); }
	std::vector<std::int32_t> levels;
};

/// A headless world with the shipped content, no save file, and the hub's shared state cleared.
class HubTest : public testing_support::HeadlessWorldTest {
protected:
	/// 2024-03-10 10:30:00, the device clock's reading in these tests.
	static constexpr std::int64_t kDeviceTicks = 638'456'634'000'000'000;

	HubTest() {
		platform::setContentFolder(std::filesystem::path(ZG_SOURCE_DIR) / "content");
		// The statics outlive a single test, so values left by an earlier one in the same process
		// are dropped first.
		resetShared();
		// The lambda reads the member at every call, so a test moves the device's time by
		// assigning to device.
		TimeManager::setDeviceClock([this] { return device; });
	}
	~HubTest() override {
		// The installed lambda holds this, so it has to be replaced before the fixture is gone.
		TimeManager::setDeviceClock({});
		resetShared();
	}

	// Puts the statics back to the state before a first start: no record, no links, not
	// initialised and no known time. A new static in DataLoader or TimeManager that tests can
	// change belongs here too.
	static void resetShared() {
		DataLoader::playerData.reset();
		DataLoader::gui = nullptr;
		DataLoader::dataUpdateManager = nullptr;
		DataLoader::initialized = false;
		TimeManager::gotDateTime = false;
		TimeManager::CurrentDateTime = DateTime::MinValue();
	}

	/// A component on an object of its own, awake at once.
	template <class T> T& add(const char* name) { return world().createObject(name).addComponent<T>(); }

	/// The clock, then the hub, as the loading scene has them; one frame so that the clock reads the time.
	DataLoader& startHub() {
		add<TimeManager>("TimeManager");
		DataLoader& hub = add<DataLoader>("DataLoader");
		step();
		return hub;
	}

	std::filesystem::path savePath() const { return StaticConstants::PlayerSaveDataPath(); }

	/// The record as the save file holds it now.
	std::optional<SaveData> savedRecord() const {
		// Reads the file anew instead of looking at DataLoader::playerData, so a change that was
		// made in memory but not saved shows up as a difference. A failed load gives nullopt.
		SaveData record;
		if (!SaveManager::Load(savePath(), record)) {
			return std::nullopt;
		}
		return record;
	}

	// What the device clock reports; DateTime::MinValue() stands for a device without a usable
	// time.
	DateTime device{kDeviceTicks};
};

} // namespace hub_test
