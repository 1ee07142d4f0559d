#pragma once

// Private to the navigation .cpp files: the Detour side of NavMesh.

#include "platform/navigation/navigation.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

struct DetourMeshDeleter {
	void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct DetourQueryDeleter {
	void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// Polygon flags: every polygon walks; a closed switchable area also carries the blocked flag.
constexpr unsigned short kNavFlagWalk = 0x01;
constexpr unsigned short kNavFlagBlocked = 0x02;

struct NavMesh::Impl {
	struct AgentSlot {
		bool alive = false;
		std::uint32_t generation = 1;
		NavAgentDef def;
		Vec2 position{0.0f, 0.0f};
		Vec2 velocity{0.0f, 0.0f};
		bool stopped = false;
		std::optional<Vec2> destination;
		Vec2 plannedDestination{0.0f, 0.0f};
		bool needsPlan = false;
		/// Waiting in planQueue for a step with plans to spare.
		bool queued = false;
		float secondsSincePlan = 0.0f;
		std::vector<Vec2> corners;
		std::size_t nextCorner = 0;
		float remaining = 0.0f;
	};

	AgentSlot* live(NavAgentId id);
	const AgentSlot* live(NavAgentId id) const;
	/// The nearest polygon and point on it, within the given half extents on the plane.
	bool nearest(Vec2 point, float searchRadius, dtPolyRef& ref, Vec2& onMesh) const;
	std::optional<NavPath> path(Vec2 from, Vec2 to) const;
	void plan(AgentSlot& agent) const;
	/// Plans now while this step has plans to spare, else queues the agent (it keeps its old path until
	/// then). An agent without a path plans at once all the same.
	void planOrQueue(std::uint32_t index);
	/// Plans the queued agents, first come first served, while this step has plans to spare.
	void planQueued();
	void steer(AgentSlot& agent, float seconds) const;

	std::unique_ptr<dtNavMesh, DetourMeshDeleter> mesh;
	std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query;
	dtQueryFilter filter;
	std::vector<std::vector<dtPolyRef>> areaPolygons;
	std::vector<bool> areaWalkable;
	int polygons = 0;
	std::vector<AgentSlot> agents;
	std::vector<std::uint32_t> freeAgents;
	// Path searches left to this step: a crowd replanning at once is spread over the next steps.
	int plansLeft = kMaxPlansPerStep;
	std::deque<NavAgentId> planQueue;
};

/// Detour's 3D point (y up) for a plane point at ground height, and back.
inline void toDetour(Vec2 p, float out[3]) {
	out[0] = p.x;
	out[1] = 0.0f;
	out[2] = p.y;
}
inline Vec2 fromDetour(const float p[3]) {
	return Vec2(p[0], p[2]);
}

} // namespace platform
