/*
 * Registers the zombie kind on top of BaseHuman with its three scene fields, and enters each
 * zombie in the game flow as it starts; without a GameManager it stays unlisted.
 */
#include "battle/units/zombie_human.h"

#include "battle/flow/game_manager.h"
#include "core/save/enum_fields.h"
#include "platform/scenefile/kind_registry.h"

namespace {

using platform::field;

const platform::RegisterKind<ZombieHuman> kZombieHuman("ZombieHuman", "BaseHuman",
													   {
														   field("zombieType", &ZombieHuman::zombieType),
														   field("power", &ZombieHuman::power),
														   field("isActive", &ZombieHuman::isActive),
													   });

} // namespace

void ZombieHuman::start() {
	if (GameManager* flow = GameManager::instance.get()) {
		flow->AddZombie(*this);
	}
}
