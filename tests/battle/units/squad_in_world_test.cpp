// The whole squad on the shipped content: the main scene and World1 over the data hub, every hero kind
// opened, a handful of shipped zombies placed in front of the squad. Every kind's weapon fires there and
// together they clear the zombies.
#include "battle/flow/game_manager.h"
#include "battle/squad/camera_target.h"
#include "battle/units/heroes/soldier_survivor.h"
#include "battle/units/survivor_human.h"
#include "battle/units/zombies/zombie_human.h"
#include "core/data/data_loader.h"
#include "platform/scene/world.h"
#include "platform/scenefile/template_library.h"

#include "../shipped_world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

using platform::Vec3;
using HeroType = SurvivorHuman::HeroType;

/// The zombies stand this far from the squad: beyond the shotgun's aim, within the sniper's.
constexpr float kZombiesDistance = 11.0f;
constexpr int kZombies = 6;

class SquadInWorldTest : public shipped_world_test::ShippedWorldTest {
protected:
	void beforeMainScene() override {
		for (SaveData::HeroData& record : *DataLoader::playerData->heroData) {
			record.isOpened = true;
		}
	}

	/// Shipped zombies, awake, on an arc in front of the squad.
	std::vector<platform::Ref<ZombieHuman>> placeZombies() {
		const Vec3 squad = CameraTarget::instance->transform().position();
		const platform::GameObject* shape = platform::loadTemplate("zombies/ZombieNormal0");
		std::vector<platform::Ref<ZombieHuman>> placed;
		for (int i = 0; i < kZombies; ++i) {
			const float angle = 0.25f * static_cast<float>(i - kZombies / 2);
			const Vec3 at = squad + kZombiesDistance * Vec3(std::sin(angle), 0.0f, std::cos(angle));
			platform::GameObject& zombie = world().instantiate(*shape, at, platform::kIdentityRotation);
			placed.emplace_back(zombie.getComponent<ZombieHuman>());
		}
		return placed;
	}
};

TEST_F(SquadInWorldTest, EveryKindFiresAtZombiesInWorldOneAndTheSquadClearsThem) {
	GameManager& flow = *GameManager::instance;
	ASSERT_EQ(flow.survivors.size(), 9u) << "one hero per opened kind";
	struct Gun {
		platform::Ref<SoldierSurvivor> soldier;
		HeroType kind;
		float reload;
	};
	std::vector<Gun> guns;
	std::set<HeroType> kinds;
	for (const auto& hero : flow.survivors) {
		auto* soldier = dynamic_cast<SoldierSurvivor*>(hero.get());
		ASSERT_NE(soldier, nullptr);
		guns.push_back({soldier, soldier->heroType, soldier->reload});
		kinds.insert(soldier->heroType);
	}
	ASSERT_EQ(kinds.size(), 9u);

	const auto zombies = placeZombies();
	std::set<HeroType> fired;
	for (int frame = 0; frame < 20 * 60 && fired.size() < kinds.size(); ++frame) {
		step();
		for (Gun& gun : guns) {
			// A shot starts the reload over.
			if (const SoldierSurvivor* soldier = gun.soldier.get()) {
				if (soldier->reload > gun.reload) {
					fired.insert(gun.kind);
				}
				gun.reload = soldier->reload;
			}
		}
	}
	for (const HeroType kind : kinds) {
		EXPECT_TRUE(fired.count(kind)) << "kind " << static_cast<int>(kind) << " never fired";
	}
	for (int frame = 0; frame < 20 * 60; ++frame) {
		if (std::none_of(zombies.begin(), zombies.end(), [](const auto& zombie) { return zombie.get() != nullptr; })) {
			break;
		}
		step();
	}
	for (const auto& zombie : zombies) {
		EXPECT_EQ(zombie.get(), nullptr) << "a placed zombie is still standing";
	}
	EXPECT_EQ(flow.survivors.size(), 9u) << "a handful of zombies takes no hero";
}

} // namespace
