/*
 * Holds a dormant hero until another object with the survivor tag enters the trigger, then wakes
 * it once. Waking also removes this object, lowers the game manager's count of waiting survivors
 * and records the pickup with the data loader. The sound, the count and the record are each
 * skipped when the object they need is absent.
 */
#include "battle/survivors/new_survivor.h"

#include "battle/flow/game_manager.h"
#include "battle/survivors/survivor_templates.h"
#include "battle/units/survivor_human.h"
#include "core/data/data_loader.h"
#include "core/save/enum_fields.h"
#include "core/sound/sound_library.h"
#include "core/sound/sound_manager.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

void NewSurvivor::start() {
	survivor = createDormantHero(heroType, transform(), true);
	if (SurvivorHuman* hero = survivor.get()) {
		survivorCollider = hero->getComponent<platform::Collider>();
	}
}

void NewSurvivor::onTriggerEnter(platform::Collider& other) {
	if (complete || !other.gameObject().compareTag(kSurvivorTag)) {
		return;
	}
	// The hero inside can touch the trigger too; it must not wake itself.
	if (const SurvivorHuman* own = survivor.get(); own != nullptr && &other.gameObject() == &own->gameObject()) {
		return;
	}
	wake();
}

void NewSurvivor::wake() {
	// Set first, so a second touch cannot lower newSurvivorsLeft twice.
	complete = true;
	if (SurvivorHuman* hero = survivor.get()) {
		wakeHero(*hero);
		hero->PlayWakeUpFx();
	}
	if (SoundManager* sounds = SoundManager::Instance()) {
		if (const auto library = SoundLibrary::load()) {
			sounds->PlaySound(library->clip(takeSound), sounds->soundVolume);
		}
	}
	world().destroy(gameObject());
	if (GameManager* flow = GameManager::instance.get()) {
		// Balances the increment in SpawnManager::spawnOn.
		flow->newSurvivorsLeft -= 1;
	}
	if (DataLoader* hub = DataLoader::Instance()) {
		hub->AddPickedUpCount(heroType);
	}
}

namespace {

const platform::RegisterKind<NewSurvivor> kNewSurvivor("NewSurvivor",
													   {platform::field("heroType", &NewSurvivor::heroType),
														platform::field("takeSound", &NewSurvivor::takeSound)});

} // namespace
