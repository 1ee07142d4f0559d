/*
 * Registers the boss as a kind based on ZombieHuman with its name added.
 */
#include "battle/units/boss_zombie.h"

#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<BossZombie> kBossZombie("BossZombie", "ZombieHuman",
													 {platform::field("myNameIs", &BossZombie::myNameIs)});

} // namespace
