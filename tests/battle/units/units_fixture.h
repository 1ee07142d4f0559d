#pragma once

#include "battle/flow/game_manager.h"
#include "battle/squad/camera_target.h"
#include "battle/squad/test.h"
#include "battle/units/heroes/soldier_survivor.h"
#include "battle/units/projectiles/base_bullet.h"
#include "battle/units/survivor_human.h"
#include "battle/units/zombies/zombie_human.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/render/render_components.h"
#include "platform/scene/world.h"
#include "support/headless_world.h"

#include "../../core/data/hub_fixture.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace units_test {

/// A zombie that records every hit and stands still; it dies as the zombies do (once, through the flow).
class TestZombie : public ZombieHuman {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	float TakeDamage(float amount, bool isCritical) override {
		const float before = countHealth;
		hits.emplace_back(amount, isCritical);
		const float left = ZombieHuman::TakeDamage(amount, isCritical);
		if (before > 0.0f && left <= 0.0f) {
			++deaths;
		}
		return left;
	}
	void PhysicsStep() override {}
	/// The damage of every hit, in order.
	std::vector<float> damages() const {
		std::vector<float> list;
		for (const auto& [amount, critical] : hits) {
			list.push_back(amount);
		}
		return list;
	}

	std::vector<std::pair<float, bool>> hits;
	int deaths = 0;
};

/// The passive abilities with settable bonuses.
class FakeAbilities : public platform::Component, public PassiveAbilitiesLink {
public:
	void Initialize() override {}
	float GoldBonus() const override { return 0.0f; }
	float DamageBonus() const override { return damage; }
	float AttackSpeedBonus() const override { return attackSpeed; }
	float GetCriticalHitChance() const override { return criticalChance; }

	float damage = 0.0f;
	float attackSpeed = 0.0f;
	float criticalChance = 0.0f;
};

/// A headless world with the shipped content and a game-flow controller that loads no scene (its mode
/// set by each test), the squad's move target and camera target, and builders for heroes, zombies and
/// walls on the real layers. Tests that need the hero tables start the data hub themselves.
class UnitsTest : public hub_test::HubTest {
protected:
	void SetUp() override {
		platform::GameObject& flowObject = world().createObject("GameManager");
		flowObject.setActive(false);
		flow = &flowObject.addComponent<GameManager>();
		// Woken (it sets the instance) but never started: no scene is loaded.
		flow->setEnabled(false);
		flowObject.setActive(true);
		flow->isTutorialNow = false;
		flow->currentGameMode = GameManager::GameModes::GamePlay;
		cameraTarget = &world().createObject("CameraTarget").addComponent<CameraTarget>();
		// The tests place the squad point by hand; switched on, it would follow the squad's centre.
		cameraTarget->setEnabled(false);
		platform::GameObject& targetObject = world().createObject("SquadTarget");
		squadTarget = &targetObject.addComponent<::Test>();
		squadTarget->cameraTarget = &cameraTarget->transform();
	}

	int layer(std::string_view name) { return platform::physics().layers().find(name).value_or(0); }

	/// An inactive object on a named layer with a tag; activate it once it is filled.
	platform::GameObject& unitObject(const char* name, const char* tag, std::string_view layerName, platform::Vec3 at) {
		platform::GameObject& object = world().createObject(name);
		object.setActive(false);
		object.setTag(tag);
		object.setLayer(layer(layerName));
		object.transform().setPosition(at);
		return object;
	}

	/// A hero body: rigid body, circle collider and a turning body model with a figure.
	template <class T = SurvivorHuman>
	T& hero(platform::Vec3 at, SurvivorHuman::HeroType kind = SurvivorHuman::HeroType::AUTOMATIC) {
		platform::GameObject& object = unitObject("Hero", "Survivor", "Survivor", at);
		auto& rb = object.addComponent<platform::Rigidbody>();
		rb.freezeRotation = true;
		object.addComponent<platform::Collider>().radius = 0.35f;
		platform::GameObject& model = world().createObject("Body", &object.transform());
		model.addComponent<platform::FigureRenderer>();
		T& unit = object.addComponent<T>();
		unit.heroType = kind;
		unit.body = &model.transform();
		return unit;
	}

	TestZombie& zombie(platform::Vec3 at, float health = 100.0f, const char* tag = "Dazuzi") {
		platform::GameObject& object = unitObject("Zombie", tag, "Dazuzi", at);
		auto& rb = object.addComponent<platform::Rigidbody>();
		rb.freezeRotation = true;
		rb.mass = 1000.0f;
		object.addComponent<platform::Collider>().radius = 0.4f;
		TestZombie& unit = object.addComponent<TestZombie>();
		unit.countHealth = health;
		object.setActive(true);
		return unit;
	}

	/// A static box on the "Obstacle" layer.
	platform::GameObject& wall(platform::Vec3 at, platform::Vec3 size) {
		platform::GameObject& object = unitObject("Wall", "Obstacle", "Obstacle", at);
		auto& box = object.addComponent<platform::Collider>();
		box.shape = platform::ShapeType::Box;
		box.size = size;
		object.setActive(true);
		return object;
	}

	/// A soldier whose muzzle stands 0.6 m ahead of its body at chest height and whose sight ray sees zombies
	/// and obstacles; it fires copies of `projectile`. Inactive: activate it once it is filled.
	template <class T = SoldierSurvivor>
	T& soldier(platform::Vec3 at, platform::GameObject* projectile = nullptr,
			   SurvivorHuman::HeroType kind = SurvivorHuman::HeroType::AUTOMATIC) {
		T& unit = hero<T>(at, kind);
		platform::GameObject& muzzle = world().createObject("Muzzle", unit.body.get());
		muzzle.transform().setLocalPosition({0.0f, 1.2f, 0.6f});
		// Projectiles fly along their right axis: the muzzle's right axis points where the body faces.
		muzzle.transform().setLocalRotation(platform::fromYawDegrees(-90.0f));
		unit.bulletsSpawn = &muzzle.addComponent<platform::ParticleEffect>("muzzle_flash");
		unit.bulletTemplate = projectile;
		unit.maskAimSurvivors.mask = platform::physics().mask({"Dazuzi", "Obstacle"});
		unit.heroDamage = 10.0f;
		return unit;
	}

	/// A bullet template on the "Bullet" layer: a small fast body with a visible part and a hit effect; a
	/// part of the template `parent` when one is given (a shell's pellet).
	template <class B = BaseBullet>
	platform::GameObject& bulletTemplate(bool trigger = false, platform::GameObject* parent = nullptr) {
		platform::GameObject& shape =
			parent != nullptr ? world().createObject("Pellet", &parent->transform()) : world().createTemplate("Bullet");
		shape.setLayer(layer("Bullet"));
		auto& rb = shape.addComponent<platform::Rigidbody>();
		rb.continuous = true;
		rb.mass = 0.05f;
		rb.freezeRotation = true;
		auto& collider = shape.addComponent<platform::Collider>();
		collider.radius = 0.08f;
		collider.isTrigger = trigger;
		platform::GameObject& visible = world().createObject("Visible", &shape.transform());
		visible.addComponent<platform::ProjectileRenderer>();
		platform::GameObject& hit = world().createObject("Hit", &shape.transform());
		hit.addComponent<platform::ParticleEffect>("sparks");
		B& bullet = shape.addComponent<B>();
		bullet.bulletObject = &visible;
		bullet.hitFx = &hit;
		return shape;
	}

	GameManager* flow = nullptr;
	CameraTarget* cameraTarget = nullptr;
	::Test* squadTarget = nullptr;
};

} // namespace units_test
