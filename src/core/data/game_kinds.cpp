/*
 * Turns a kind's name into its enumeration value by a linear, case-sensitive search of the
 * compile-time name arrays.
 */
#include "core/data/game_kinds.h"

#include <algorithm>

std::optional<HeroKind> heroKindFromName(std::string_view name) {
	const auto it = std::find(kHeroKindNames.begin(), kHeroKindNames.end(), name);
	if (it == kHeroKindNames.end()) {
		return std::nullopt;
	}
	// The cast is valid because the header asserts dense values from 0.
	return static_cast<HeroKind>(it - kHeroKindNames.begin());
}

std::optional<ZombieKind> zombieKindFromName(std::string_view name) {
	const auto it = std::find(kZombieKindNames.begin(), kZombieKindNames.end(), name);
	if (it == kZombieKindNames.end()) {
		return std::nullopt;
	}
	return static_cast<ZombieKind>(it - kZombieKindNames.begin());
}
