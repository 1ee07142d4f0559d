#pragma once

#include <cstdint>

namespace platform {
class GameObject;
}

// What the weapons ask of the PvP match and of the car mode. Each interface is implemented by one
// component of that part (named beside it); the weapons find it in the loaded scenes (findLink) at each
// use and do without it when there is none: no team is anyone's (every survivor is an enemy), loot goes
// nowhere, a loot box takes no hit and the turret keeps its own damage.

/// The PvP match (PVPManager) as its squads' weapons see it.
class PvpTeamLink {
public:
	virtual ~PvpTeamLink() = default;
	/// Whether `unit` is a member of the squad of participant `pvpIndex` (PVPManager.IsInMyTeam).
	virtual bool IsInMyTeam(const platform::GameObject& unit, std::int32_t pvpIndex) const = 0;
	/// A zombie killed by a weapon of participant `pvpIndex`'s squad (PVPManager.AddZombieLoot).
	virtual void AddZombieLoot(std::int32_t pvpIndex) = 0;
};

/// A PvP loot box (PVPLootBox): the chain lightning hits it.
class PvpLootBoxLink {
public:
	virtual ~PvpLootBoxLink() = default;
	/// One hit.
	virtual void TakeDamage() = 0;
};

/// The league rating keeper (ArenaManager) as the car's turret reads it.
class TurretDamageLink {
public:
	virtual ~TurretDamageLink() = default;
	/// The current arena stage's turretDamage (ArenaManager.GetCurrentArenaInfo).
	virtual float currentTurretDamage() const = 0;
};

/// Whether `unit` belongs to participant `pvpIndex`'s squad; false without a PvP match.
bool isInPvpTeam(const platform::GameObject& unit, std::int32_t pvpIndex);
/// Credits a zombie kill to participant `pvpIndex`'s squad when the hit left it at `healthLeft` <= 0.
void creditZombieKill(float healthLeft, std::int32_t pvpIndex);
