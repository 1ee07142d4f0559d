#pragma once

#include "battle/units/zombies/boss_zombie.h"
#include "battle/waves/boss_spawn_manager.h"
#include "battle/waves/waves_manager.h"
#include "battle/waves/zombies_spawn.h"
#include "core/common/link_ref.h"
#include "ui/ui_links.h"

#include "../flow/flow_fixture.h"

#include <string>
#include <vector>

namespace waves_test {

using GameModes = GameManager::GameModes;

/// The menu as the waves reach it: notes the boss states it was asked to show.
class FakeMenuFlow : public platform::Component, public MenuFlowLink {
public:
	void Loading(bool) override {}
	void GameOver() override {}
	void WinArena() override {}
	void DailyBossComplete() override {}
	void StartArena() override {}
	void StartPVP() override {}
	void ChangeAnimationState(std::string_view) override {}
	void RefreshProgressToBoss() override {}
	void SetTopPanelAnimationState(bool bossInPlay) override { bossStates.push_back(bossInPlay); }

	std::vector<bool> bossStates;
};

/// A boss that dies as bosses do: the flow credits the kill, then the waves hear of it.
class TestBoss : public BossZombie {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	float TakeDamage(float amount, bool isCritical) override {
		const float before = countHealth;
		const float left = ZombieHuman::TakeDamage(amount, isCritical);
		if (before > 0.0f && left <= 0.0f) {
			GameManager::instance->DecreaseZombie(*this);
			if (WavesManager* waves = WavesManager::instance.get()) {
				if (GameManager::instance->currentGameMode == GameModes::GamePlay) {
					waves->BossDead();
				} else if (GameManager::instance->currentGameMode == GameModes::DailyBoss) {
					waves->StopIt();
				}
			}
			if (DataLoader* hub = DataLoader::Instance()) {
				hub->SaveKilledBoss(power, myNameIs);
			}
			platform::destroy(gameObject());
		}
		return left;
	}
};

/// The real game flow and waves over worlds made in code: World1 with a start point and its two idle
/// spawn points, story spawn points at several distances, and the world-0 area of the tutorial and
/// the daily fight; World2 with a start point and spawn points of its own.
class WavesTest : public flow_test::FlowTest {
protected:
	static constexpr platform::Vec3 kStart{0, 0, 0};
	static constexpr platform::Vec3 kWorld0Start{-40, 0, -40};
	static constexpr platform::Vec3 kWorld2Start{5, 0, -15};
	static constexpr platform::Vec3 kDailyBossPoint{-40, 0, -30};
	/// Story points of World1 by distance from kStart: 10 (too near), 25, 30, 35, 50.
	static constexpr platform::Vec3 kStoryPoints[] = {{10, 0, 0}, {0, 0, 25}, {-30, 0, 0}, {0, 0, -35}, {50, 0, 0}};

	WavesTest() { registerWorlds(); }

	void SetUp() override {
		FlowTest::SetUp();
		// The real waves answer the flow; the fake parts would answer first.
		platform::destroy(parts->gameObject());
		menu = &add<FakeMenuFlow>("MenuFlow");
		platform::prefs().setInt(StaticConstants::AbilityTutorialCompleted, 0);
		auto& parents = *TransformParentManager::Instance();
		parents.zombies = &world().createObject("Zombies").transform();
		parents.fx = &world().createObject("Fx").transform();

		weak = &zombieTemplate("Weak", 1.0f);
		strong = &zombieTemplate("Strong", 5.0f);
		for (int w = 1; w <= 4; ++w) {
			for (int k = 1; k <= 2; ++k) {
				bosses.push_back(&bossTemplate("Boss" + std::to_string(k),
											   "Boss " + std::to_string(k) + " of " + std::to_string(w)));
			}
		}
		dailyPoint = &world().createObject("DailyBossPoint");
		dailyPoint->transform().setPosition(kDailyBossPoint);
	}

	/// A zombie template of this power (and health power x 53).
	flow_test::TestZombie& zombieTemplate(const std::string& name, float power) {
		platform::GameObject& object = world().createTemplate(name);
		auto& zombie = object.addComponent<flow_test::TestZombie>();
		zombie.power = power;
		zombie.countHealth = power * 53.0f;
		return zombie;
	}

	TestBoss& bossTemplate(const std::string& objectName, const std::string& name) {
		platform::GameObject& object = world().createTemplate(objectName);
		object.setTag("ZombieBoss");
		auto& boss = object.addComponent<TestBoss>();
		boss.myNameIs = name;
		boss.power = 20.0f;
		boss.zombieType = SaveData::ZombieData::ZombieType::BOSS;
		return boss;
	}

	/// The waves manager as the main scene has it: one rank of two groups (weak from wave 0, strong from
	/// wave 5), two bosses per world with targets 100 and 200 at every level, groups every 4 s.
	WavesManager& addWaves() {
		platform::GameObject& object = world().createObject("WavesManager");
		object.setActive(false);
		WavesManager& created = object.addComponent<WavesManager>();
		WavesManager::ZombieRank rank;
		rank.zombies = {{{weak}, 0, true}, {{strong}, 5, false}};
		rank.chances = {1, 1};
		created.zombies = {rank};
		created.chances = {1};
		created.spawnDelayByLevel.assign(levelCount(), 4.0f);
		created.firstWavePowerByLevel.assign(levelCount(), 3.0f);
		created.startFromWaveNumberByWorld.assign(4, {std::vector<std::int32_t>(levelCount(), 1)});
		for (std::size_t w = 0; w < 4; ++w) {
			WavesManager::Bosses list;
			list.bosses = {{bosses[w * 2]}, {bosses[w * 2 + 1]}};
			created.bossesByWorld.push_back(list);
		}
		created.cameraTarget = &cameraTarget->transform();
		created.dailyBossSpawnPoint = &dailyPoint->transform();
		std::string bossInfo;
		std::string startPoints;
		for (std::size_t w = 0; w < 4; ++w) {
			for (std::size_t k = 0; k < 2; ++k) {
				bossInfo += (bossInfo.empty() ? "" : "\n") + bosses[w * 2 + k]->myNameIs + "," + std::to_string(w + 1) +
							",5000," + std::to_string(100 * (k + 1)) + ",10";
			}
			for (std::size_t level = 0; level < levelCount(); ++level) {
				startPoints += (startPoints.empty() ? "" : "\n") + std::to_string(w + 1) + ",0";
			}
		}
		EXPECT_FALSE(created.ApplyTables(bossInfo, startPoints));
		object.setActive(true);
		waves = &created;
		return created;
	}

	/// The flow and the waves, started, with the squad placed in World1.
	void startWorld() {
		addWaves();
		startedFlow();
	}

	/// Every live zombie the flow lists.
	std::vector<ZombieHuman*> listed() const {
		std::vector<ZombieHuman*> live;
		for (const auto& entry : flow->zombies) {
			if (entry) {
				live.push_back(entry.get());
			}
		}
		return live;
	}

	/// Live zombie copies in the world (listed or not yet started), bosses included.
	std::vector<ZombieHuman*> zombieCopies() { return world().findObjectsOfType<ZombieHuman>(); }
	std::vector<BossZombie*> bossCopies() { return world().findObjectsOfType<BossZombie>(); }

	/// Kills one listed zombie (a hit that leaves no health), as a hero's shot would.
	void killOne() {
		const auto live = listed();
		ASSERT_FALSE(live.empty());
		live.front()->TakeDamage(live.front()->countHealth + 1.0f, false);
	}

	static std::size_t levelCount() {
		return static_cast<std::size_t>(DataLoader::Instance()->levelExperience.size()) + 1;
	}

	FakeMenuFlow* menu = nullptr;
	WavesManager* waves = nullptr;
	flow_test::TestZombie* weak = nullptr;
	flow_test::TestZombie* strong = nullptr;
	/// Two per world: "Boss1" and "Boss2" objects.
	std::vector<TestBoss*> bosses;
	platform::GameObject* dailyPoint = nullptr;

private:
	static ZombiesSpawn& addSpawn(platform::World& w, const std::string& name, platform::Vec3 at,
								  std::int32_t worldNumber, bool idle = false) {
		platform::GameObject& object = w.createObject(name);
		object.transform().setPosition(at);
		ZombiesSpawn& spawn = object.addComponent<ZombiesSpawn>();
		spawn.worldNumber = worldNumber;
		spawn.isIdleSpawn = idle;
		return spawn;
	}

	static void addStart(platform::World& w, const char* name, platform::Vec3 at, std::int32_t worldNumber) {
		platform::GameObject& object = w.createObject(name);
		object.transform().setPosition(at);
		StartPoint& point = object.addComponent<StartPoint>();
		point.worldNumber = worldNumber;
		point.idleZombieSpawns = {
			&addSpawn(w, std::string(name) + " idle A", at + platform::Vec3(12, 0, 0), worldNumber, true),
			&addSpawn(w, std::string(name) + " idle B", at + platform::Vec3(0, 0, 12), worldNumber, true)};
	}

	/// The daily fight's area: a world-0 start point and four world-0 spawn points 30 m around it.
	static void addWorld0Area(platform::World& w) {
		addStart(w, "World0 start", kWorld0Start, 0);
		int n = 0;
		for (const platform::Vec3& offset : {platform::Vec3(0, 0, -30), platform::Vec3(-30, 0, 0),
											 platform::Vec3(30, 0, 0), platform::Vec3(0, 0, 30)}) {
			addSpawn(w, "World0 " + std::to_string(++n), kWorld0Start + offset, 0);
		}
	}

	void registerWorlds() {
		platform::SceneManager& scenes = world().scenes();
		scenes.registerScene("World1", 3, [](platform::World& w, platform::Scene&) {
			addStart(w, "Start", kStart, 1);
			int n = 0;
			for (const platform::Vec3& at : kStoryPoints) {
				addSpawn(w, "Story " + std::to_string(++n), at, 1);
			}
			addWorld0Area(w);
		});
		scenes.registerScene("World2", 4, [](platform::World& w, platform::Scene&) {
			addStart(w, "Start", kWorld2Start, 2);
			int n = 0;
			for (const platform::Vec3& at : kStoryPoints) {
				addSpawn(w, "Story " + std::to_string(++n), kWorld2Start + at, 2);
			}
			addWorld0Area(w);
		});
	}
};

} // namespace waves_test
