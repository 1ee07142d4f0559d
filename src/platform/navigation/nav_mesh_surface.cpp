/*
 * Builds the world's navigation mesh from scene colliders, starting from the navigation system's
 * default definition and overriding only agent radius and cell size.
 */
#include "platform/navigation/nav_mesh_surface.h"

#include "platform/base/log.h"

namespace platform {

bool NavMeshSurface::build() {
	NavMeshSystem& navigation = world().system<NavMeshSystem>();
	NavSceneDef def = navigation.defaultSceneDef();
	def.agentRadius = agentRadius;
	def.cellSize = cellSize;
	if (!navigation.buildFromColliders(def)) {
		logError("the navigation mesh of " + gameObject().name() + " could not be built");
		return false;
	}
	return true;
}

} // namespace platform
