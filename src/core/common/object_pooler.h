#pragma once

#include "core/common/pooled_object.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <vector>

/// The pools of PvP projectiles, PvP loot and three particle effects. One instance, kept across scenes;
/// pooled items live as its object's children.
class ObjectPooler : public platform::Component {
public:
	/// The pool manager, or nullptr before one woke.
	static ObjectPooler* Instance();
	/// Makes `pooler` the instance (none: the next request makes one). For a tool that steps several worlds
	/// in turn, each with pools of its own.
	static void SetInstance(ObjectPooler* pooler) { s_instance = pooler; }

	/// The index of the bullet pool whose template is `projectileTemplate`, a new pool's when there is none.
	std::int32_t AddBulletTemplate(platform::GameObject& projectileTemplate);
	/// An item of bullet pool `index`; nullptr (with a log line) for an index that names no pool.
	platform::GameObject* GetBullet(std::int32_t index);
	/// Sets the loot pool's template.
	void AddLootObject(platform::GameObject& lootTemplate);
	platform::GameObject* GetLootObject();
	platform::GameObject* GetZombieEnergy();
	platform::GameObject* GetIdleLoot();
	platform::GameObject* GetLootPickUp();
	/// Deactivates every item of the loot pool and of the three effect pools; bullets are left alone.
	void DisablePvpObjects();

	void awake() override;
	void start() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	// Pools.
	std::vector<PooledObject<platform::GameObject>> pvpBulletStorage;
	PooledObject<platform::GameObject> lootStorage;
	PooledObject<platform::GameObject> pvpZombieEnergy;
	PooledObject<platform::GameObject> pooledIdleLoot;
	PooledObject<platform::GameObject> pooledPickUpLoot;

	// Templates of the effect pools, set in the editor.
	platform::Ref<platform::GameObject> zombieEnergyTemplate;
	platform::Ref<platform::GameObject> idleLoot;
	platform::Ref<platform::GameObject> pickUpLoot;

private:
	void assignEffectTemplates();
	static inline platform::Ref<ObjectPooler> s_instance;
};
