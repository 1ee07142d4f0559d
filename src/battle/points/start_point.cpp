/*
 * Registers StartPoint on top of PointOnMap, adding its list of idle-wave spawns.
 */
#include "battle/points/start_point.h"

#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<StartPoint>
	kStartPoint("StartPoint", "PointOnMap", {platform::field("idleZombieSpawns", &StartPoint::idleZombieSpawns)});

} // namespace
