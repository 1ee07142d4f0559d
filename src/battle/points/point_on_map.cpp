/*
 * Registers PointOnMap as a scene-file kind, together with the two settings that a scene may give
 * it.
 */
#include "battle/points/point_on_map.h"

#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<PointOnMap> kPointOnMap("PointOnMap",
													 {
														 platform::field("openAtLevel", &PointOnMap::openAtLevel),
														 platform::field("worldNumber", &PointOnMap::worldNumber),
													 });

} // namespace
