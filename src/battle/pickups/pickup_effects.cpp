/*
 * Carries the steps the pick-ups share: a survivor's touch calls the derived class's Collect, and
 * success plays the effect and destroys the object. Gold goes to the hub's run counter and appears
 * as floating text.
 */
#include "battle/pickups/pickup_effects.h"

#include "core/common/floating_text.h"
#include "core/data/data_loader.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/world.h"
#include "ui/common/abbreviation_utility.h"

float goldBonus() {
	const DataLoader* hub = DataLoader::Instance();
	const PassiveAbilitiesLink* abilities = hub != nullptr ? hub->passiveAbilitiesManager.get() : nullptr;
	return abilities != nullptr ? abilities->GoldBonus() : 0.0f;
}

void payRunGold(platform::Vec3 position, double amount) {
	if (DataLoader* hub = DataLoader::Instance()) {
		hub->UpdateInGameMoneyCounter(amount);
	}
	showFloatingText(position, AbbreviationUtility::AbbreviateNumber(amount, 3));
}

void playDetached(platform::ParticleEffect* effect, float lifetime) {
	if (effect == nullptr) {
		return;
	}
	platform::GameObject& object = effect->gameObject();
	// Leaving the parent first keeps the effect from being destroyed with the pick-up.
	object.transform().setParent(nullptr);
	object.setActive(true);
	effect->play();
	object.world().destroy(object, lifetime);
}

void BasePickUp::onTriggerEnter(platform::Collider& other) {
	if (complete || !other.gameObject().compareTag(kSurvivorTag)) {
		return;
	}
	if (!Collect()) {
		return;
	}
	// Set after Collect succeeds, so a refused pick-up can be tried again.
	complete = true;
	playDetached(pickUpFx.get(), pickUpFxLifetime);
	world().destroy(gameObject());
}
