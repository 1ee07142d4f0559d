/*
 * Hands out projectiles already placed but not yet started, starts them, and hides or destroys
 * them when they are done. Damage has to be set between takeProjectile and launchProjectile,
 * because a part such as ShotGunBullet copies it to its pellets inside Launch.
 */
#include "battle/units/projectiles/projectile_pool.h"

#include "core/common/object_pooler.h"
#include "platform/scene/world.h"

namespace {

ObjectPooler& pooler() {
	if (ObjectPooler* existing = ObjectPooler::Instance()) {
		return *existing;
	}
	return platform::World::current().createObject("ObjectPooler").addComponent<ObjectPooler>();
}

} // namespace

platform::GameObject* takeProjectile(platform::GameObject& projectileTemplate, platform::Vec3 position,
									 platform::Quat rotation) {
	ObjectPooler& pools = pooler();
	platform::GameObject* projectile = pools.GetBullet(pools.AddBulletTemplate(projectileTemplate));
	if (projectile == nullptr) {
		return nullptr;
	}
	projectile->transform().setPosition(position);
	projectile->transform().setRotation(rotation);
	return projectile;
}

void launchProjectile(platform::GameObject& projectile) {
	// Walked in place: a shot makes no list.
	for (const auto& component : projectile.components()) {
		// FiredPart is no Component, so the cast goes across to the object's other base; disabled
		// parts stay unstarted.
		if (auto* part = dynamic_cast<FiredPart*>(component.get()); part != nullptr && component->enabled()) {
			part->Launch();
		}
	}
}

void releaseProjectile(platform::GameObject& projectile) {
	// A parent means that a pool or a larger projectile still holds the object, so hiding it is
	// enough.
	if (projectile.transform().parent() != nullptr) {
		projectile.setActive(false);
		return;
	}
	platform::destroy(projectile);
}
