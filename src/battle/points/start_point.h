#pragma once

#include "battle/points/point_on_map.h"
#include "battle/waves/zombies_spawn.h"

#include <vector>

/// Where the squad may be placed. The start point whose world number is 0 or less is the tutorial's.
class StartPoint : public PointOnMap {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The points the menu's idle waves come from while the squad stands here.
	std::vector<platform::Ref<ZombiesSpawn>> idleZombieSpawns;
};
