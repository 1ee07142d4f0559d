/*
 * Routes requests for projectiles, loot and effects to separate pools, each of which reuses an
 * inactive item or copies its template. The first instance to wake stays and survives scene
 * changes, and so do the items parented to it. Bullet pools are addressed by the index
 * AddBulletTemplate returned, and the loot pool needs AddLootObject before it can make items,
 * while the effect pools take their templates from the component's own fields.
 */
#include "core/common/object_pooler.h"

#include "platform/base/log.h"
#include "platform/scene/world.h"

#include <string>

ObjectPooler* ObjectPooler::Instance() {
	return s_instance.get();
}

void ObjectPooler::awake() {
	// A duplicate removes its whole object and returns before it can replace the instance. Once
	// the first one is destroyed the Ref reads as none, and the next to wake takes over.
	if (ObjectPooler* first = s_instance.get(); first != nullptr && first != this) {
		platform::destroy(gameObject());
		return;
	}
	s_instance = this;
	world().keepAcrossScenes(gameObject());
	// The effect pools get their templates already here, so that a request made before the first frame
	// has something to copy; start sets them again for templates assigned after the wake step.
	assignEffectTemplates();
}

void ObjectPooler::start() {
	assignEffectTemplates();
}

void ObjectPooler::assignEffectTemplates() {
	pvpZombieEnergy.template_ = zombieEnergyTemplate;
	pooledIdleLoot.template_ = idleLoot;
	pooledPickUpLoot.template_ = pickUpLoot;
}

std::int32_t ObjectPooler::AddBulletTemplate(platform::GameObject& projectileTemplate) {
	for (std::size_t i = 0; i < pvpBulletStorage.size(); ++i) {
		if (pvpBulletStorage[i].template_ == &projectileTemplate) {
			return static_cast<std::int32_t>(i);
		}
	}
	// Growing the vector may move the pools, so keep the index and not a reference. Existing items
	// still report to their pool, because the free list they point to is held through a
	// shared_ptr.
	PooledObject<platform::GameObject>& pool = pvpBulletStorage.emplace_back();
	pool.template_ = &projectileTemplate;
	return static_cast<std::int32_t>(pvpBulletStorage.size() - 1);
}

platform::GameObject* ObjectPooler::GetBullet(std::int32_t index) {
	if (index < 0 || static_cast<std::size_t>(index) >= pvpBulletStorage.size()) {
		platform::logWarning("ObjectPooler: no bullet pool " + std::to_string(index));
		return nullptr;
	}
	return pvpBulletStorage[static_cast<std::size_t>(index)].Get(transform());
}

void ObjectPooler::AddLootObject(platform::GameObject& lootTemplate) {
	lootStorage.template_ = &lootTemplate;
}

platform::GameObject* ObjectPooler::GetLootObject() {
	return lootStorage.Get(transform());
}

platform::GameObject* ObjectPooler::GetZombieEnergy() {
	return pvpZombieEnergy.Get(transform());
}

platform::GameObject* ObjectPooler::GetIdleLoot() {
	return pooledIdleLoot.Get(transform());
}

platform::GameObject* ObjectPooler::GetLootPickUp() {
	return pooledPickUpLoot.Get(transform());
}

void ObjectPooler::DisablePvpObjects() {
	for (PooledObject<platform::GameObject>* pool :
		 {&lootStorage, &pvpZombieEnergy, &pooledIdleLoot, &pooledPickUpLoot}) {
		// Deactivating is also what returns an item: its PoolMember files it as free, ready for
		// the next request.
		pool->DisableAll();
	}
}
