#pragma once

#include "battle/pickups/money_box.h"
#include "battle/pickups/money_box_manager.h"
#include "battle/pickups/money_coin.h"
#include "battle/pickups/money_coin_manager.h"
#include "battle/pickups/pickup_points.h"
#include "platform/physics/physics_components.h"
#include "platform/scenefile/template_library.h"

#include "../flow/flow_fixture.h"

#include <vector>

namespace pickups_test {

/// The passive abilities as the hub sees them, with a settable gold bonus.
class FakeAbilities : public platform::Component, public PassiveAbilitiesLink {
public:
	void Initialize() override {}
	float GoldBonus() const override { return gold; }
	float DamageBonus() const override { return 0.0f; }
	float AttackSpeedBonus() const override { return 0.0f; }
	float GetCriticalHitChance() const override { return 0.0f; }
	float gold = 0.0f;
};

/// The menu's secret marker calls, counted.
class SecretMenu : public hub_test::FakeMenu {
public:
	void showNewSecret() override { ++secretShown; }
	void setSecretOpened(bool opened) override { secretOpened.push_back(opened); }
	int secretShown = 0;
	std::vector<bool> secretOpened;
};

/// The flow's world 1 in story mode, with the two pick-up managers of the main scene and pick-up
/// templates made in code.
class PickupsTest : public flow_test::FlowTest {
protected:
	void SetUp() override {
		FlowTest::SetUp();
		startedFlow();
		abilities = &add<FakeAbilities>("Abilities");
		hub->passiveAbilitiesManager = abilities;
		menu = &add<SecretMenu>("SecretMenu");
		DataLoader::gui = menu;
		coins = &add<MoneyCoinManager>("MoneyCoinManager");
		coins->coinTemplate = &pickUpTemplate<MoneyCoin>("Coin");
		coins->countCoinsByLevel.assign(4, MoneyCoinManager::CCBL{std::vector<std::int32_t>(50, 3)});
		boxes = &add<MoneyBoxManager>("MoneyBoxManager");
		boxes->boxTemplate = &pickUpTemplate<MoneyBox>("Box");
	}

	template <class T> platform::GameObject& pickUpTemplate(const char* name) {
		platform::GameObject& object = world().createTemplate(name);
		auto& volume = object.addComponent<platform::Collider>();
		volume.isTrigger = true;
		volume.radius = 0.6f;
		object.addComponent<T>();
		return object;
	}

	template <class T> T& point(platform::Vec3 at, std::int32_t worldNumber = 1, std::int32_t level = 1) {
		platform::GameObject& object = world().createObject("Point");
		object.transform().setPosition(at);
		T& placed = object.addComponent<T>();
		placed.worldNumber = worldNumber;
		placed.openAtLevel = level;
		return placed;
	}

	/// A hero of the shipped template standing at `at` (it lists itself on the next frame).
	platform::GameObject& heroAt(platform::Vec3 at) {
		const platform::GameObject* hero = platform::loadTemplate("heroes/SurvivorAutomatic");
		return world().instantiate(*hero, at, platform::kIdentityRotation);
	}

	template <class T> std::vector<T*> live() const {
		return const_cast<PickupsTest*>(this)->world().findObjectsOfType<T>();
	}

	FakeAbilities* abilities = nullptr;
	SecretMenu* menu = nullptr;
	MoneyCoinManager* coins = nullptr;
	MoneyBoxManager* boxes = nullptr;
};

} // namespace pickups_test
