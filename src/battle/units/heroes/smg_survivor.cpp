/*
 * Fires the soldier's shot with a yaw that sweeps from shot to shot; the angle and the sign of
 * spreadSpeed carry the sweep's state.
 */
#include "battle/units/heroes/smg_survivor.h"

#include "platform/render/effect_components.h"
#include "platform/scenefile/kind_registry.h"

namespace {

using platform::field;

const platform::RegisterKind<SMGSurvivor> kSMGSurvivor("SMGSurvivor", "SoldierSurvivor",
													   {field("spread", &SMGSurvivor::spread),
														field("spreadSpeed", &SMGSurvivor::spreadSpeed)});

} // namespace

void SMGSurvivor::AddBullet() {
	platform::ParticleEffect* muzzle = bulletsSpawn.get();
	platform::GameObject* shot = takeShot(muzzle);
	// Leaving here keeps the sweep where it was when no projectile was taken.
	if (shot == nullptr) {
		return;
	}
	// The test precedes the step, so the angle may pass the limit once: with 7 and 2 it reaches 8,
	// then turns back to 6.
	if (currentSpreadDirection >= spread || currentSpreadDirection <= -spread) {
		spreadSpeed = -spreadSpeed;
	}
	currentSpreadDirection += spreadSpeed;
	shot->transform().rotateYawDegrees(currentSpreadDirection);
	finishShot(*shot, muzzle);
}
