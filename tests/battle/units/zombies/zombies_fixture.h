#pragma once

#include "battle/units/units_fixture.h"
#include "battle/units/zombies/zombie_human.h"
#include "core/data/data_loader.h"
#include "core/data/time_manager.h"
#include "platform/navigation/navigation_components.h"
#include "platform/physics/physics_components.h"
#include "platform/storage/files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zombies_test {

/// The data hub on the shipped content, started as the loading scene starts it (the clock first).
inline DataLoader& startShippedHub(platform::World& world) {
	platform::setContentFolder(std::filesystem::path(ZG_SOURCE_DIR) / "content");
	DataLoader::playerData.reset();
	world.createObject("TimeManager").addComponent<TimeManager>();
	return world.createObject("DataLoader").addComponent<DataLoader>();
}

/// Clears what the hub shares beyond its world, after a test.
inline void clearSharedHub() {
	DataLoader::playerData.reset();
	DataLoader::gui = nullptr;
	DataLoader::initialized = false;
}

/// The units' world with a walkable square of 200 m on the navigation mesh and builders for zombies that
/// run on it and for heroes that stand where they are put.
class ZombiesTest : public units_test::UnitsTest {
protected:
	void SetUp() override {
		UnitsTest::SetUp();
		platform::NavMeshDef def;
		def.ground = {{{-100.0f, -100.0f}, {100.0f, -100.0f}, {100.0f, 100.0f}, {-100.0f, 100.0f}}};
		def.cellSize = 0.5f;
		ASSERT_TRUE(world().system<platform::NavMeshSystem>().build(def));
	}

	/// A zombie of class T on the "Dazuzi" layer with an agent of `speed`; awake or asleep as it starts.
	template <class T = ZombieHuman>
	T& walker(platform::Vec3 at, bool awake = true, float speed = 3.0f, float health = 100.0f,
			  const char* tag = "Dazuzi") {
		platform::GameObject& object = unitObject("Zombie", tag, "Dazuzi", at);
		auto& rb = object.addComponent<platform::Rigidbody>();
		rb.freezeRotation = true;
		object.addComponent<platform::Collider>().radius = 0.36f;
		object.addComponent<platform::NavMeshAgent>().setSpeed(speed);
		T& unit = object.addComponent<T>();
		unit.countHealth = health;
		unit.isActive = awake;
		unit.damage = 10;
		object.setActive(true);
		return unit;
	}

	/// A hero that stays where it is put (it has no move target once it started).
	SurvivorHuman& standingHero(platform::Vec3 at) {
		SurvivorHuman& unit = hero(at);
		unit.gameObject().setActive(true);
		step();
		unit.targetMove = nullptr;
		unit.getComponent<platform::Rigidbody>()->setVelocity(platform::Vec3(0.0f));
		teleport(unit, at);
		return unit;
	}

	/// Moves a unit at once, body included.
	static void teleport(platform::Component& unit, platform::Vec3 to) {
		if (auto* rb = unit.getComponent<platform::Rigidbody>()) {
			rb->movePosition(to);
		} else {
			unit.transform().setPosition(to);
		}
	}
};

} // namespace zombies_test
