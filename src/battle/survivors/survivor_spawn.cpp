/*
 * Marks a place on the map that can hold one sleeping survivor, and lists it with the spawner at
 * start so that drops can pick it.
 */
#include "battle/survivors/survivor_spawn.h"

#include "battle/pickups/pickup_points.h"
#include "battle/survivors/new_survivor.h"
#include "battle/survivors/spawn_manager.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

void SurvivorSpawn::start() {
	if (SpawnManager* spawner = SpawnManager::instance.get()) {
		spawner->survivorSpawns.emplace_back(this);
	}
}

bool SurvivorSpawn::isReady() const {
	return !newSurvivor && isUsablePoint(*this);
}

// Does not ask isReady itself. A template without a NewSurvivor leaves newSurvivor empty, so the
// point still counts as free.
void SurvivorSpawn::Spawn(const platform::GameObject& sleeperTemplate) {
	platform::GameObject& sleeper =
		world().instantiate(sleeperTemplate, transform().position(), platform::kIdentityRotation);
	newSurvivor = sleeper.getComponent<NewSurvivor>();
}

namespace {

const platform::RegisterKind<SurvivorSpawn> kSurvivorSpawn("SurvivorSpawn", "PointOnMap", {});

} // namespace
