#pragma once

#include "core/data/static_constants.h"
#include "core/save/save_data.h"

#include <cstdint>

/// One group of a run's kills: kills of one zombie kind with one power.
struct KilledZombies {
	SaveData::ZombieData::ZombieType id = SaveData::ZombieData::ZombieType::NORMAL;
	std::int32_t count = 0;
	/// Zombie power shared by the group (health / ZombiePowerConst).
	float power = 0.0f;

	/// The damage the group took: power x ZombiePowerConst x count, in 32-bit floats.
	float CalculateTotalDamage() const {
		return power * static_cast<float>(StaticConstants::ZombiePowerConst) * static_cast<float>(count);
	}
};
