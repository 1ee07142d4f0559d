/*
 * Looks up the PvP match at each call, so without one the team test answers false and a kill earns
 * nothing.
 */
#include "battle/units/weapon_links.h"

#include "core/common/link_ref.h"

bool isInPvpTeam(const platform::GameObject& unit, std::int32_t pvpIndex) {
	const PvpTeamLink* match = findLink<PvpTeamLink>();
	return match != nullptr && match->IsInMyTeam(unit, pvpIndex);
}

void creditZombieKill(float healthLeft, std::int32_t pvpIndex) {
	if (healthLeft > 0.0f) {
		return;
	}
	if (PvpTeamLink* match = findLink<PvpTeamLink>()) {
		match->AddZombieLoot(pvpIndex);
	}
}
