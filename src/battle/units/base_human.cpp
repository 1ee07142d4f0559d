#include "battle/units/base_human.h"

#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace {

const platform::RegisterKind<BaseHuman> kBaseHuman("BaseHuman",
												   {platform::field("countHealth", &BaseHuman::countHealth)});

} // namespace

void BaseHuman::awake() {
	maxCountHealth = countHealth;
}

float BaseHuman::TakeDamage(float damage, bool isCritical) {
	if (countHealth <= 0.0f) {
		return countHealth;
	}
	DecreaseHp(damage);
	countHealth = std::min(countHealth, maxCountHealth);
	return countHealth;
}

void BaseHuman::DecreaseHp(float damage) {
	countHealth -= damage;
}
