#pragma once

#include "battle/points/point_on_map.h"
#include "platform/scene/routine.h"

#include <cstdint>
#include <vector>

/// Where zombies come from: a point that turns a power budget into zombies (a spawn run). Story points
/// register with the waves manager when they start; idle points are reached only through a start
/// point's idle spawn points. The car mode's fuel cans and the PvP loot derive from it.
///
/// A spawn run draws zombie kinds from its own copy of the waves manager's ranks until the budget is
/// spent, the room under the zombie cap (measured once, when the run starts) is used up, no kind fits
/// the rest of the budget or the mode changes; one zombie every spawnSmooth seconds. Runs that overlap
/// can together pass the cap, and runs of sleeping zombies ignore it.
class ZombiesSpawn : public PointOnMap {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// A run with the waves manager's budget (maxCurrentWavePower), awake zombies, only while fewer
	/// zombies than the cap are listed.
	void Spawn();
	/// A run with this budget, sleeping zombies when `inactiveZombies`, without the cap test at entry.
	void Spawn(float power, bool inactiveZombies);
	/// A weighted index (the waves' rule).
	static std::int32_t GetBalanceNum(const std::vector<std::int32_t>& weights);

	/// Registers a story point with the waves manager.
	void start() override;

	/// An idle-wave point, never registered for story groups.
	bool isIdleSpawn = false;
	/// The last run started here creates sleeping zombies.
	bool spawnInactiveZombies = false;

private:
	/// `inactive` is this run's own: a later start on the same point does not wake its zombies.
	platform::Routine SpawnRun(float budget, bool inactive);
};
