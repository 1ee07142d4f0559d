/*
 * Turns the ability manager's values into numbers the heroes can use directly, with neutral
 * results when the hub or manager is absent. The manager is looked up on each call, so no pointer
 * to it is kept here.
 */
#include "battle/units/heroes/hero_bonuses.h"

#include "core/data/data_loader.h"
#include "platform/scene/random.h"

namespace {

const PassiveAbilitiesLink* abilities() {
	const DataLoader* hub = DataLoader::Instance();
	return hub != nullptr ? hub->passiveAbilitiesManager.get() : nullptr;
}

} // namespace

float heroAttackSpeedBonus() {
	const PassiveAbilitiesLink* link = abilities();
	return link != nullptr ? link->AttackSpeedBonus() : 0.0f;
}

float heroDamageBonus() {
	const PassiveAbilitiesLink* link = abilities();
	return link != nullptr ? link->DamageBonus() : 0.0f;
}

// With a chance of 0.25, a draw of 0.2 gives 2 and a draw of 0.25 gives 1.
float heroCriticalHitBonus() {
	const PassiveAbilitiesLink* link = abilities();
	const float chance = link != nullptr ? link->GetCriticalHitChance() : 0.0f;
	// A chance of 0 never rolls: the draw is compared strictly below it.
	return chance > 0.0f && platform::random().value() < chance ? 2.0f : 1.0f;
}
