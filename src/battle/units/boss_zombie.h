#pragma once

#include "battle/units/zombies/zombie_human.h"

#include <string>

/// A boss. Its own behaviour (health bar, bounty, death effect) belongs here; the waves rely only on
/// what is declared now.
class BossZombie : public ZombieHuman {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The boss's name: its display name and the key of its kill record.
	std::string myNameIs;
};
