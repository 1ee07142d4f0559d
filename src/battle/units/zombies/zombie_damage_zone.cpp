/*
 * Kills a zombie as it enters the trigger: the tag is tested first, then the damage goes through
 * ZombieHuman::TakeDamage, so the kill is credited like one by any other hit.
 */
#include "battle/units/zombies/zombie_damage_zone.h"

#include "battle/units/unit_context.h"
#include "battle/units/zombies/zombie_human.h"
#include "platform/physics/physics_components.h"
#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<ZombieDamageZone> kZombieDamageZone("ZombieDamageZone", {});

/// Damage beyond the zombie's maximum health, so the hit always kills.
constexpr float kExtraDamage = 10.0f;

} // namespace

void ZombieDamageZone::onTriggerEnter(platform::Collider& other) {
	platform::GameObject& unit = other.gameObject();
	if (!unit.compareTag(kZombieTag)) {
		return;
	}
	if (ZombieHuman* zombie = unit.getComponent<ZombieHuman>()) {
		// A maximum health of 53 makes a hit of 63.
		zombie->TakeDamage(zombie->maxCountHealth + kExtraDamage, false);
	}
}
