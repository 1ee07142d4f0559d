/*
 * Rebuilds the marker's targets each fixed step from the survivor points that hold a sleeper;
 * without a spawn manager the list stays empty.
 */
#include "battle/survivors/new_survivor_pointer.h"

#include "battle/survivors/spawn_manager.h"
#include "battle/survivors/survivor_spawn.h"
#include "platform/scenefile/kind_registry.h"

void NewSurvivorPointer::fixedUpdate() {
	targets.clear();
	if (const SpawnManager* spawner = SpawnManager::instance.get()) {
		for (const auto& entry : spawner->survivorSpawns) {
			if (const SurvivorSpawn* point = entry.get(); point != nullptr && point->newSurvivor) {
				targets.push_back(point->transform().position());
			}
		}
	}
	// Runs last, so the base works with this step's targets.
	BasePointer::fixedUpdate();
}

namespace {

const platform::RegisterKind<NewSurvivorPointer> kNewSurvivorPointer("NewSurvivorPointer", "BasePointer", {});

} // namespace
