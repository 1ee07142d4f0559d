/*
 * Provides the setting for tests of the game flow: fake battle parts that log what they are asked,
 * zombies that report their death to the flow, and a fixture that builds a small main scene over
 * the real data hub. The constructor registers the play scenes and SetUp builds everything but the
 * flow, so a test can change preferences or player data first. The flow is then created by
 * startFlow, and settle runs frames until its scene is loaded. After that, tests read the call
 * log, the hero list and the loaded scenes.
 */
#pragma once

#include "battle/battle_links.h"
#include "battle/flow/game_manager.h"
#include "battle/points/start_point.h"
#include "battle/squad/camera_target.h"
#include "battle/units/survivor_human.h"
#include "battle/units/zombies/zombie_human.h"
#include "core/common/transform_parent_manager.h"
#include "core/data/static_constants.h"
#include "platform/scene/world.h"
#include "platform/storage/prefs.h"
#include "support/analytics_recorder.h"

#include "../../core/data/hub_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace flow_test {

/// Counts what the flow asked of each part it links to.
class Calls {
public:
	void note(const std::string& call) { m_calls.push_back(call); }
	// Matches the whole text, so calls noted with an argument must be asked for with it, as in
	// "menu.Loading(true)".
	int count(const std::string& call) const {
		return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), call));
	}
	// In call order, for tests that care about the sequence and not just the number.
	const std::vector<std::string>& all() const { return m_calls; }
	void clear() { m_calls.clear(); }

private:
	std::vector<std::string> m_calls;
};

/// Every battle part and the menu in one component, noting each call by its name.
class FakeParts : public platform::Component,
				  public WavesLink,
				  public SurvivorSpawnerLink,
				  public CoinSpawnerLink,
				  public MoneyBoxRunLink,
				  public MenuFlowLink,
				  public StreakLink,
				  public ArenaLink,
				  public ArenaWavesLink {
public:
	void StartIdle() override { calls.note("waves.StartIdle"); }
	// One override answers for every base link that declares this function, so its note names no
	// part and its count is a total over all of them. The same goes for StopIt and EndGame.
	void StartGame() override { calls.note("StartGame"); }
	void StopIt() override { calls.note("StopIt"); }
	void Reset() override { calls.note("parts.Reset"); }
	void TrySpawnBoss() override { calls.note("waves.TrySpawnBoss"); }
	void SpawnDailyBoss() override { calls.note("waves.SpawnDailyBoss"); }
	void EndGame() override { calls.note("EndGame"); }
	void Loading(bool show) override { calls.note(show ? "menu.Loading(true)" : "menu.Loading(false)"); }
	void GameOver() override { calls.note("menu.GameOver"); }
	void WinArena() override { calls.note("menu.WinArena"); }
	void DailyBossComplete() override { calls.note("menu.DailyBossComplete"); }
	void StartArena() override { calls.note("menu.StartArena"); }
	void StartPVP() override { calls.note("menu.StartPVP"); }
	void ChangeAnimationState(std::string_view state) override { calls.note("menu.state " + std::string(state)); }
	void RefreshProgressToBoss() override { calls.note("menu.RefreshProgressToBoss"); }
	void IncreaseStreak() override { calls.note("streak.IncreaseStreak"); }
	void ResetStreak() override { calls.note("streak.ResetStreak"); }
	void StartArenaGame() override { calls.note("arena.StartArenaGame"); }
	void UpdateAll() override { calls.note("arena.UpdateAll"); }
	void SaveArenaRating(std::int32_t rating) override {
		calls.note("arena.SaveArenaRating " + std::to_string(rating));
	}
	// These three getters leave no note. Their values all differ, so a number that turns up in a
	// noted rating or wave can be traced to its source.
	std::int32_t GetAddedWinRating() const override { return 20; }
	std::int32_t winRating() const override { return 5; }
	std::int32_t currentArenaWaveNumber() const override { return 7; }
	void setZombiesLimiterWaveNumber(std::int32_t wave) override {
		calls.note("arenaWaves.limiter " + std::to_string(wave));
	}
	void StartArenaTimer() override { calls.note("arenaWaves.StartArenaTimer"); }
	void StopArenaTimer(bool won) override { calls.note(won ? "arenaWaves.Stop(won)" : "arenaWaves.Stop(lost)"); }

	Calls calls;
};

/// A zombie that dies as the zombies do: once, through the flow, when a hit leaves it at 0 or less.
class TestZombie : public ZombieHuman {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	// Compares the health before and after the hit, so only the hit that crosses zero counts. With
	// 20 health, a hit that leaves -5 is a death; another hit starts at -5 and is not counted
	// again.
	float TakeDamage(float amount, bool isCritical) override {
		const float before = countHealth;
		const float left = ZombieHuman::TakeDamage(amount, isCritical);
		if (before > 0.0f && left <= 0.0f) {
			++deaths;
			// The flow must be running by now, as it is reached through its static instance. It is
			// told before the object is destroyed, while the zombie can still be read.
			GameManager::instance->DecreaseZombie(*this);
			platform::destroy(gameObject());
		}
		return left;
	}
	int deaths = 0;
};

// Makes the link usable as a component and adds no behaviour of its own.
class TestParachute : public platform::Component, public ParachuteLink {};

/// A main scene in code (the flow, its parents, the camera target, the fakes) over the real data hub,
/// with small play scenes registered in code: worlds 1 to 4, five arenas and the PvP arena.
class FlowTest : public hub_test::HubTest {
protected:
	static constexpr platform::Vec3 kWorld1Start{10, 0, 20};
	static constexpr platform::Vec3 kWorld1HighLevelStart{-30, 0, 5};
	static constexpr platform::Vec3 kTutorialStart{-40, 0, -40};
	static constexpr platform::Vec3 kWorld2Start{5, 0, -15};

	// Scenes are registered before SetUp, so they are known by the time any flow asks for one.
	FlowTest() { registerPlayScenes(); }

	void SetUp() override {
		hub = &startHub();
		// After the hub: its fresh start clears every preference. No tutorial unless a test asks for it.
		platform::prefs().setInt(StaticConstants::TutorialCompleted, 0);
		// The facade and the menu are in place before a flow exists, so its first frame already
		// finds both.
		testing_support::AnalyticsRecorder::ensureFacade(world());
		hub_test::FakeMenu& menu = add<hub_test::FakeMenu>("GUI");
		DataLoader::SetGui(menu);
		parts = &add<FakeParts>("Parts");
		platform::GameObject& parentsObject = world().createObject("Parents");
		auto& parentsManager = parentsObject.addComponent<TransformParentManager>();
		parentsManager.heroes = &world().createObject("Heroes", &parentsObject.transform()).transform();
		cameraTarget = &add<CameraTarget>("CameraTarget");
		dome = &world().createObject("Dome");
		dome->setActive(false);
	}

	/// The flow as the main scene has it; it starts on the next frame and loads the stored world.
	GameManager& startFlow() {
		platform::GameObject& object = world().createObject("GameManager");
		// Kept inactive while the fields are filled, so the flow never wakes with empty lists or
		// without its dome.
		object.setActive(false);
		GameManager& created = object.addComponent<GameManager>();
		// Both lists have four entries, in step with the four worlds registered below; adding a
		// world means extending all three.
		created.bossKillsForOpenWorld = {0, 2, 5, 9};
		created.worldNames = {"One", "Two", "Three", "Four"};
		created.protectDome = &dome->transform();
		object.setActive(true);
		flow = &created;
		return created;
	}

	/// Runs frames until the flow's scene change is over (its waiting step ran).
	void settle() {
		// Waits as long as a change is running, no load has begun, or the load is not done. The
		// check for a missing operation matters right after startFlow, when the flow has not had
		// its first frame. The limit of 600 frames keeps a stuck load from hanging the test;
		// nothing fails here, so it shows in the test's own checks.
		for (int i = 0; i < 600 && (flow->sceneChangeInProgress() || !flow->operation || !flow->operation->isDone());
			 ++i) {
			step();
		}
		step();
	}

	// For tests with nothing to prepare between creating the flow and its first load. The others
	// call startFlow and settle themselves.
	GameManager& startedFlow() {
		startFlow();
		settle();
		return *flow;
	}

	// Sets the total instead of adding to it. The player data comes from the hub, so this works
	// only after SetUp; call it before startFlow if the first load should see it.
	void setBossKills(std::int32_t kills) {
		auto& zombies = *DataLoader::playerData->zombieData;
		zombies[static_cast<std::size_t>(SaveData::ZombieData::ZombieType::BOSS)].totalTimesKilled = kills;
	}

	TestZombie& spawnZombie(float health = 20.0f, float power = 3.0f,
							SaveData::ZombieData::ZombieType kind = SaveData::ZombieData::ZombieType::NORMAL,
							const char* tag = "Untagged") {
		platform::GameObject& object = world().createObject("Zombie");
		object.setTag(tag);
		// Health, power and kind are set while the zombie is inactive, so it wakes with them.
		object.setActive(false);
		TestZombie& zombie = object.addComponent<TestZombie>();
		zombie.countHealth = health;
		zombie.power = power;
		zombie.zombieType = kind;
		object.setActive(true);
		return zombie;
	}

	/// The live heroes the flow lists.
	std::vector<SurvivorHuman*> heroes() const {
		std::vector<SurvivorHuman*> live;
		for (const auto& entry : flow->survivors) {
			// Entries whose hero has been destroyed test false and are skipped. The returned
			// pointers are plain, so fetch them again after running frames in which a hero may
			// die.
			if (entry) {
				live.push_back(entry.get());
			}
		}
		return live;
	}

	bool sceneLoaded(const std::string& name) const {
		// An unregistered name may give null, which counts as not loaded.
		const platform::Scene* scene = const_cast<FlowTest*>(this)->world().scenes().sceneByName(name);
		return scene != nullptr && scene->isLoaded();
	}

	DataLoader* hub = nullptr;
	FakeParts* parts = nullptr;
	CameraTarget* cameraTarget = nullptr;
	platform::GameObject* dome = nullptr;
	// Null until startFlow runs, and settle reads it without a check.
	GameManager* flow = nullptr;
	testing_support::AnalyticsRecorder analytics;

private:
	// The level defaults to 1, so a point is open from the start unless a test scene says
	// otherwise.
	static void addStartPoint(platform::World& world, const char* name, platform::Vec3 at, std::int32_t worldNumber,
							  std::int32_t level = 1) {
		platform::GameObject& object = world.createObject(name);
		object.transform().setPosition(at);
		StartPoint& point = object.addComponent<StartPoint>();
		point.worldNumber = worldNumber;
		point.openAtLevel = level;
	}

	void registerPlayScenes() {
		platform::SceneManager& scenes = world().scenes();
		// World 1 has three points to choose from: one open from level 1, one from level 20, and
		// one under world number 0 for the tutorial. Their positions differ, so a squad's place
		// tells which was used.
		scenes.registerScene("World1", 3, [](platform::World& w, platform::Scene&) {
			addStartPoint(w, "Start", kWorld1Start, 1);
			addStartPoint(w, "Later", kWorld1HighLevelStart, 1, 20);
			addStartPoint(w, "Tutorial", kTutorialStart, 0);
		});
		for (int n = 2; n <= 4; ++n) {
			// The scene numbers run on without a gap: worlds 1 to 4 take 3 to 6, the arenas 7 to
			// 11 and the PvP arena 12. `n` is captured by value because the builder runs long
			// after the loop has ended.
			scenes.registerScene("World" + std::to_string(n), 2 + n, [n](platform::World& w, platform::Scene&) {
				addStartPoint(w, "Start", kWorld2Start, n);
			});
		}
		for (int n = 1; n <= 5; ++n) {
			scenes.registerScene("Arena" + std::to_string(n), 6 + n, [n](platform::World& w, platform::Scene&) {
				// The x position carries the arena number, 103 for the third, so a test can tell
				// from the squad's place which arena was loaded.
				addStartPoint(w, "ArenaStart", platform::Vec3(100.0f + static_cast<float>(n), 0, 0), 1);
			});
		}
		scenes.registerScene("PVPtestArena", 12, [](platform::World&, platform::Scene&) {});
	}
};

} // namespace flow_test
