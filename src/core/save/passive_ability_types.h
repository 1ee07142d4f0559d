/*
 * Defines the passive ability kinds and the table that lists them by value and name.
 */
#pragma once

#include "core/save/enum_info.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

enum class PassiveAbilityTypes : std::int32_t { AttackSpeed = 0, CriticalHit = 1, Damage = 2, Gold = 3 };

template <> struct EnumInfo<PassiveAbilityTypes> {
	static constexpr std::string_view fullName = "PassiveAbilityTypes";
	/* A new kind needs an entry here too, since record creation and migration walk this array. */
	static constexpr std::array<std::pair<PassiveAbilityTypes, std::string_view>, 4> values{{
		{PassiveAbilityTypes::AttackSpeed, "AttackSpeed"},
		{PassiveAbilityTypes::CriticalHit, "CriticalHit"},
		{PassiveAbilityTypes::Damage, "Damage"},
		{PassiveAbilityTypes::Gold, "Gold"},
	}};
};
