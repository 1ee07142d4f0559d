/*
 * Fires a soldier's shots from two muzzles in turn, one per AddBullet call.
 */
#include "battle/units/heroes/double_gun_survivor.h"

#include "platform/render/effect_components.h"
#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<DoubleGunSurvivor>
	kDoubleGunSurvivor("DoubleGunSurvivor", "SoldierSurvivor",
					   {platform::field("bulletsSpawn2", &DoubleGunSurvivor::bulletsSpawn2)});

} // namespace

void DoubleGunSurvivor::Prepare() {
	SoldierSurvivor::Prepare();
	// Index 0 is the soldier's own muzzle, index 1 the added one; AddBullet relies on this order.
	bulletsSpawns = {bulletsSpawn, bulletsSpawn2};
}

void DoubleGunSurvivor::AddBullet() {
	const std::size_t index = firstGunNow ? 1 : 0;
	// Switched before the shot is taken, so the guns alternate even when takeShot yields nothing.
	firstGunNow = !firstGunNow;
	platform::ParticleEffect* muzzle = index < bulletsSpawns.size() ? bulletsSpawns[index].get() : nullptr;
	if (platform::GameObject* shot = takeShot(muzzle)) {
		finishShot(*shot, muzzle);
	}
	AnimAttack();
}
