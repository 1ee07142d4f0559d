#pragma once

// navigation/: the navigation mesh, its agents and their components.

#include "platform/base/math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Navigation on the ground plane (see plane.h): points are plane points (x = world x, y = world z), metres.

enum class NavShape { Box, Circle, Polygon };

/// An area on the plane that agents may not cross (a wall, a rock, water).
struct NavObstacle {
	NavShape shape = NavShape::Box;
	Vec2 center{0.0f, 0.0f};
	/// Box half extents, turned by `yaw` (radians, positive from +z toward +x).
	Vec2 halfExtents{0.5f, 0.5f};
	float yaw = 0.0f;
	float radius = 0.5f;
	/// Convex polygon in plane points (`center` is ignored).
	std::vector<Vec2> points;
};

/// A box whose polygons can be switched between walkable and blocked at run time (a wall that opens).
/// The blocked footprint grows by the agent radius so that agents keep clear of the wall.
struct NavSwitchableArea {
	Vec2 center{0.0f, 0.0f};
	Vec2 halfExtents{0.5f, 0.5f};
	float yaw = 0.0f;
	bool walkable = false;
};

struct NavMeshDef {
	/// Walkable ground as convex polygons (a rectangle for most scenes).
	std::vector<std::vector<Vec2>> ground;
	std::vector<NavObstacle> obstacles;
	/// At most kMaxSwitchableAreas; their index is their order here.
	std::vector<NavSwitchableArea> switchableAreas;
	/// Metres kept between an agent's centre and any obstacle or the ground's edge.
	float agentRadius = 0.5f;
	/// Metres per grid cell of the build [> 0]; smaller is finer and slower.
	float cellSize = 0.25f;
};

constexpr int kMaxSwitchableAreas = 62; // Detour has 64 area ids; two are taken by blocked and plain ground

struct NavPath {
	/// From the (snapped) start to the (snapped) end, including both.
	std::vector<Vec2> corners;
	/// The end could not be reached; the path ends at the nearest reachable point.
	bool partial = false;
};

struct NavAgentId {
	std::uint32_t index = 0;
	std::uint32_t generation = 0;
	bool isSet() const { return generation != 0; }
	friend bool operator==(NavAgentId, NavAgentId) = default;
};

struct NavAgentDef {
	Vec2 position{0.0f, 0.0f};
	/// Metres per second.
	float speed = 3.5f;
	/// Metres per second squared, for speeding up and braking.
	float acceleration = 8.0f;
	/// Metres from the destination at which the agent stops.
	float stoppingDistance = 0.0f;
	bool enabled = true;
};

/// A navigation mesh built once at scene load, and the agents that move on it.
class NavMesh {
public:
	/// Path searches per step for replans and moved destinations (a first path is never put off); the rest
	/// wait their turn in order, on their old paths. Far above what one battle asks for, so that its agents
	/// plan when they ask; a crowd of thousands spreads its replans over the next steps.
	static constexpr int kMaxPlansPerStep = 48;

	/// Builds the mesh; nullopt (logged) when the ground is empty or invalid or the build fails.
	static std::optional<NavMesh> build(const NavMeshDef& def);
	NavMesh(NavMesh&&) noexcept;
	NavMesh& operator=(NavMesh&&) noexcept;
	~NavMesh();

	// Queries.
	/// The walkable point nearest to `point` within `searchRadius` metres, or nullopt.
	std::optional<Vec2> nearestWalkable(Vec2 point, float searchRadius = 2.0f) const;
	/// A path of straight corners; nullopt when the start is not near the mesh.
	std::optional<NavPath> findPath(Vec2 from, Vec2 to) const;
	/// Polygon count of the built mesh (for diagnostics).
	int polygonCount() const;

	// Switchable areas.
	int switchableAreaCount() const;
	/// Opens (walkable) or closes an area; applies to the next query and the agents' next plan.
	void setAreaWalkable(int area, bool walkable);
	bool isAreaWalkable(int area) const;

	// Agents. Each physics step the glue sets an agent's position from its body, calls updateAgents, and
	// applies desiredVelocity to the body.
	NavAgentId addAgent(const NavAgentDef& def);
	void removeAgent(NavAgentId agent);
	bool exists(NavAgentId agent) const;
	/// Plans toward `destination`; false (and no change) for a non-finite point or a gone agent.
	bool setDestination(NavAgentId agent, Vec2 destination);
	/// Forgets the destination and the path; the agent brakes.
	void resetPath(NavAgentId agent);
	/// Brakes and holds (the path is kept); resume goes on along it.
	void stop(NavAgentId agent);
	void resume(NavAgentId agent);
	bool isStopped(NavAgentId agent) const;
	/// A disabled agent has no path and no velocity; enabling it leaves it without a destination.
	void setEnabled(NavAgentId agent, bool enabled);
	bool isEnabled(NavAgentId agent) const;
	void setSpeed(NavAgentId agent, float metresPerSecond);
	float speed(NavAgentId agent) const;
	void setAcceleration(NavAgentId agent, float metresPerSecondSquared);
	void setStoppingDistance(NavAgentId agent, float metres);
	/// Where the agent's body stands now.
	void setPosition(NavAgentId agent, Vec2 position);
	/// Moves the agent at once (velocity cleared, path replanned from there).
	void warp(NavAgentId agent, Vec2 position);
	bool hasPath(NavAgentId agent) const;
	std::optional<Vec2> destination(NavAgentId agent) const;
	/// Metres along the path left to the end; 0 without a path.
	float remainingDistance(NavAgentId agent) const;
	/// The velocity the agent wants this step, in metres per second.
	Vec2 desiredVelocity(NavAgentId agent) const;
	/// Replans where needed and steers every agent along its corners for a step of `seconds`.
	void updateAgents(float seconds);

private:
	struct Impl;
	explicit NavMesh(std::unique_ptr<Impl> impl);
	std::unique_ptr<Impl> m_impl;
};

} // namespace platform
