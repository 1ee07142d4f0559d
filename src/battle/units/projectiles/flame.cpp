/*
 * Keeps a list of the zombies inside a trigger volume, filled and emptied by its enter and exit
 * contacts, and hurts each of them on a repeating timer that runs only while the component is
 * enabled.
 */
#include "battle/units/projectiles/flame.h"

#include "battle/units/base_human.h"
#include "battle/units/unit_context.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace {

using platform::field;

const platform::RegisterKind<Flame> kFlame("Flame", {field("damage", &Flame::damage),
													 field("damageDelay", &Flame::damageDelay)});

constexpr const char* kApplyDamage = "ApplyDamage";

} // namespace

void Flame::onEnable() {
	invokeRepeating(kApplyDamage, damageDelay, damageDelay, [this] { ApplyDamage(); });
}

void Flame::onDisable() {
	// With the list cleared, a zombie burns after the next enable only once a new enter contact
	// lists it.
	targets.clear();
	cancelInvoke(kApplyDamage);
}

void Flame::onTriggerEnter(platform::Collider& other) {
	platform::GameObject& unit = unitObjectOf(other);
	BaseHuman* human = unit.getComponent<BaseHuman>();
	if (human == nullptr || !isZombieTagged(unit)) {
		return;
	}
	// A unit can enter with more than one collider; a second entry would burn it twice per period.
	if (std::none_of(targets.begin(), targets.end(), [human](const auto& t) { return t.get() == human; })) {
		targets.emplace_back(human);
	}
}

void Flame::onTriggerExit(platform::Collider& other) {
	const BaseHuman* human = unitObjectOf(other).getComponent<BaseHuman>();
	std::erase_if(targets, [human](const auto& t) { return !t || t.get() == human; });
}

void Flame::ApplyDamage() {
	// A burning zombie that dies stays listed until it is gone; the list itself changes only by contacts.
	for (std::size_t i = 0; i < targets.size(); ++i) {
		if (BaseHuman* target = targets[i].get()) {
			target->TakeDamage(damage, false);
		}
	}
}
