#pragma once

#include "battle/units/base_human.h"
#include "core/save/save_data.h"

/// A zombie. The zombies' own behaviour (waking, chasing, striking) belongs here; the game flow lists
/// every live zombie in GameManager.zombies and relies only on what is declared now.
class ZombieHuman : public BaseHuman {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Lists the zombie with the game flow (GameManager.AddZombie).
	void start() override;

	/// Its kind, as the kill counters and the world opening count it.
	SaveData::ZombieData::ZombieType zombieType = SaveData::ZombieData::ZombieType::NORMAL;
	/// Health / 53: the unit of every wave budget and of a run's points.
	float power = 0.0f;
	/// False while it sleeps (spawned asleep until woken).
	bool isActive = true;
};
