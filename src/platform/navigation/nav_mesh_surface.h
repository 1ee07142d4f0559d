#pragma once

#include "platform/navigation/navigation_components.h"

namespace platform {

/// Builds the world's navigation mesh when its scene starts, from the ground and obstacle colliders of
/// every loaded scene ("Ground" walkable; "Obstacle" and "Water" blocking; walls with a NavMeshArea as
/// switchable areas). One per play scene; the next scene's surface builds the mesh anew.
class NavMeshSurface : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void start() override { build(); }

	/// Builds now; false (logged) when the build fails.
	bool build();

	/// Metres kept between an agent's centre and any obstacle.
	float agentRadius = 0.5f;
	/// Metres per grid cell of the build [> 0].
	float cellSize = 0.25f;
};

} // namespace platform
