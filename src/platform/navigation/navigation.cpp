/*
 * Builds a flat navigation mesh with Recast and Detour and answers path queries on it. build()
 * checks the definition, rasterises the ground into a grid, cuts out obstacles, shrinks the rest
 * by the agent radius, marks switchable areas and turns the result into a single Detour tile.
 * Queries snap their points to the mesh through nearest() and search it with one shared filter.
 * Opening or closing an area rewrites the flags which that filter reads, so no rebuild is needed,
 * and marks agents for a new plan.
 */
#include "platform/navigation/navigation.h"

#include "platform/base/log.h"
#include "platform/navigation/navigation_impl.h"
#include "platform/physics/plane.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace {

// The ground is flat: heights only need to separate "on the ground" from "not there".
constexpr float kCellHeight = 0.1f; // metres
constexpr float kAgentHeight = 2.0f; // metres of headroom, nothing overhead on a flat map
constexpr float kAgentClimb = 0.4f; // metres
constexpr float kHeightMin = -1.0f; // the heightfield's vertical range around the ground at 0
constexpr float kHeightMax = 2.0f; //
constexpr float kMaxEdgeLength = 12.0f; // metres; long edges are split so paths bend smoothly
constexpr float kMaxSimplificationError = 1.3f; // cells
// This limit and the next count cells, so the ground they stand for depends on the cell size: at
// 0.25 m, 4 cells are 0.25 square metres and 400 cells are 25.
constexpr int kMinRegionArea = 4; // cells; smaller islands are dropped
constexpr int kMergeRegionArea = 400; // cells; smaller regions are merged into neighbours
// Detour takes at most 6 vertices per polygon (DT_VERTS_PER_POLYGON); with a larger value
// dtCreateNavMeshData would fail.
constexpr int kVertsPerPolygon = 6;
constexpr long long kMaxCells = 16'000'000; // a 800 m square at 0.2 m cells: far beyond any scene
// A search that runs out of nodes yields the way to the best polygon found so far, which path()
// reports as partial.
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 256;
constexpr int kCircleSegments = 16;
constexpr float kPathSearchRadius = 4.0f; // metres around a path's ends searched for the mesh
constexpr unsigned char kGroundArea = RC_WALKABLE_AREA;

/// Recast reports errors through its context; pass them to the log.
class RecastContext final : public rcContext {
public:
	RecastContext() : rcContext(true) {}

protected:
	// Several steps of build() return without a message of their own and rely on this one. A
	// negative length would turn into a huge size, hence the max.
	void doLog(const rcLogCategory category, const char* message, const int length) override {
		if (category == RC_LOG_ERROR) {
			logError("NavMesh build: " + std::string(message, static_cast<std::size_t>(std::max(0, length))));
		}
	}
};

// Objects from Recast's rcAlloc functions must go back through the matching rcFree function; these
// deleters let unique_ptr do that on early returns too.
struct HeightfieldDeleter {
	void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
	void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
	void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
	void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};

bool finite(Vec2 v) {
	return std::isfinite(v.x) && std::isfinite(v.y);
}

/// Recast's flat vertex list (x, y, z per point) of a plane polygon.
std::vector<float> toRecast(const std::vector<Vec2>& points) {
	std::vector<float> verts;
	verts.reserve(points.size() * 3);
	for (const Vec2 p : points) {
		verts.insert(verts.end(), {p.x, 0.0f, p.y});
	}
	return verts;
}

std::vector<Vec2> boxOutline(Vec2 center, Vec2 halfExtents, float yaw) {
	std::vector<Vec2> outline;
	for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
		outline.push_back(center + rotateOnPlane(corner * halfExtents, yaw));
	}
	return outline;
}

/// The obstacle's outline as a convex polygon; a circle becomes a polygon drawn around it.
std::vector<Vec2> outlineOf(const NavObstacle& obstacle) {
	switch (obstacle.shape) {
		case NavShape::Box:
			return boxOutline(obstacle.center, obstacle.halfExtents, obstacle.yaw);
		case NavShape::Circle: {
			std::vector<Vec2> outline;
			// Dividing by the cosine of half a segment's angle makes the edges, not the corners,
			// touch the circle, so none of it sticks out. For radius 1 and 16 segments the corners
			// lie at 1 / cos(11.25 degrees), about 1.02.
			const float outer = obstacle.radius / std::cos(kPi / kCircleSegments);
			for (int i = 0; i < kCircleSegments; ++i) {
				const float angle = 2.0f * kPi * static_cast<float>(i) / kCircleSegments;
				outline.push_back(obstacle.center + outer * Vec2(std::cos(angle), std::sin(angle)));
			}
			return outline;
		}
		case NavShape::Polygon:
			return obstacle.points;
	}
	return {};
}

bool validOutline(const std::vector<Vec2>& points) {
	return points.size() >= 3 && std::all_of(points.begin(), points.end(), finite);
}

/// Why the definition cannot be built, or empty.
std::string defProblem(const NavMeshDef& def) {
	if (def.ground.empty()) {
		return "no ground polygons";
	}
	if (!std::all_of(def.ground.begin(), def.ground.end(), validOutline)) {
		return "a ground polygon needs 3 or more finite points";
	}
	// The comparisons are negated so that NaN fails them too.
	if (!(def.cellSize > 0.0f) || !std::isfinite(def.cellSize) || !(def.agentRadius >= 0.0f) ||
		!std::isfinite(def.agentRadius)) {
		return "cell size must be > 0 and agent radius >= 0";
	}
	// Area id 0 is Recast's null area and 63 (RC_WALKABLE_AREA) is plain ground, which leaves 1 to
	// 62.
	if (def.switchableAreas.size() > static_cast<std::size_t>(kMaxSwitchableAreas)) {
		return "more than 62 switchable areas";
	}
	for (const NavObstacle& obstacle : def.obstacles) {
		if (!validOutline(outlineOf(obstacle))) {
			return "an obstacle has an invalid outline";
		}
	}
	return "";
}

} // namespace

// ---- Building ----

std::optional<NavMesh> NavMesh::build(const NavMeshDef& def) {
	if (const std::string problem = defProblem(def); !problem.empty()) {
		logError("NavMesh::build: " + problem + "; no navigation");
		return std::nullopt;
	}
	RecastContext context;

	// 1. Grid over the ground's bounds, with a border so that the edges erode like walls.
	Vec2 low(std::numeric_limits<float>::infinity());
	Vec2 high(-std::numeric_limits<float>::infinity());
	for (const std::vector<Vec2>& polygon : def.ground) {
		for (const Vec2 p : polygon) {
			low = glm::min(low, p);
			high = glm::max(high, p);
		}
	}
	rcConfig config{};
	config.cs = def.cellSize;
	config.ch = kCellHeight;
	// The border is part of the grid: 10 m of ground at 0.25 m cells gets 0.5 m on each side,
	// which makes 11 m or 44 cells.
	const float border = 2.0f * def.cellSize;
	const std::array<float, 3> boundsMin{low.x - border, kHeightMin, low.y - border};
	const std::array<float, 3> boundsMax{high.x + border, kHeightMax, high.y + border};
	std::copy(boundsMin.begin(), boundsMin.end(), config.bmin);
	std::copy(boundsMax.begin(), boundsMax.end(), config.bmax);
	rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
	if (static_cast<long long>(config.width) * config.height > kMaxCells) {
		logError("NavMesh::build: the ground is too large for the cell size; no navigation");
		return std::nullopt;
	}
	config.walkableSlopeAngle = 45.0f;
	// Metres become cells here. Height and radius round up and climb rounds down, so rounding errs
	// on the strict side: height 2.0 / 0.1 gives 20, climb 0.4 / 0.1 gives 4, and a radius of 0.6
	// at 0.25 m cells gives 2.4, so 3.
	config.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / config.ch));
	config.walkableClimb = static_cast<int>(std::floor(kAgentClimb / config.ch));
	config.walkableRadius = static_cast<int>(std::ceil(def.agentRadius / config.cs));
	config.maxEdgeLen = static_cast<int>(kMaxEdgeLength / config.cs);
	config.maxSimplificationError = kMaxSimplificationError;
	config.minRegionArea = kMinRegionArea;
	config.mergeRegionArea = kMergeRegionArea;
	config.maxVertsPerPoly = kVertsPerPolygon;

	// 2. Rasterise the ground as fans of triangles (the polygons are convex).
	std::unique_ptr<rcHeightfield, HeightfieldDeleter> heightfield(rcAllocHeightfield());
	if (!heightfield || !rcCreateHeightfield(&context, *heightfield, config.width, config.height, config.bmin,
											 config.bmax, config.cs, config.ch)) {
		return std::nullopt;
	}
	for (const std::vector<Vec2>& polygon : def.ground) {
		const std::vector<float> verts = toRecast(polygon);
		std::vector<int> triangles;
		// A polygon of 5 points gives the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4).
		for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i) {
			triangles.insert(triangles.end(), {0, i, i + 1});
		}
		// The area is set directly instead of being derived from slopes, so the winding of the
		// triangles does not matter.
		const std::vector<unsigned char> areas(triangles.size() / 3, kGroundArea);
		if (!rcRasterizeTriangles(&context, verts.data(), static_cast<int>(polygon.size()), triangles.data(),
								  areas.data(), static_cast<int>(areas.size()), *heightfield, config.walkableClimb)) {
			return std::nullopt;
		}
	}
	std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
	if (!compact ||
		!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *heightfield, *compact)) {
		return std::nullopt;
	}
	heightfield.reset();

	// 3. Cut out the obstacles, then keep the agent radius away from every cut and edge.
	for (const NavObstacle& obstacle : def.obstacles) {
		const std::vector<Vec2> outline = outlineOf(obstacle);
		const std::vector<float> verts = toRecast(outline);
		rcMarkConvexPolyArea(&context, verts.data(), static_cast<int>(outline.size()), kHeightMin, kHeightMax,
							 RC_NULL_AREA, *compact);
	}
	// Erosion has to follow the cuts: it measures from null cells, so an obstacle cut out
	// afterwards would get no clearance.
	if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) {
		return std::nullopt;
	}
	// Switchable areas get their own area id, so that their polygons never mix with plain ground.
	for (std::size_t i = 0; i < def.switchableAreas.size(); ++i) {
		const NavSwitchableArea& area = def.switchableAreas[i];
		// Erosion keeps no distance from these boxes, so the agent radius is added here to hold
		// agents clear of a closed area: half extents (2, 0.1) with radius 0.5 become (2.5, 0.6).
		const std::vector<Vec2> outline = boxOutline(area.center, area.halfExtents + Vec2(def.agentRadius), area.yaw);
		const std::vector<float> verts = toRecast(outline);
		// Recast skips null cells here, so an area laid over an obstacle does not make it
		// walkable. Where two areas overlap, the later one takes the cells.
		rcMarkConvexPolyArea(&context, verts.data(), static_cast<int>(outline.size()), kHeightMin, kHeightMax,
							 static_cast<unsigned char>(i + 1), *compact);
	}

	// 4. Regions (monotone: fastest, no distance field), contours, polygons.
	std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
	std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polyMesh(rcAllocPolyMesh());
	if (!contours || !polyMesh ||
		!rcBuildRegionsMonotone(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea) ||
		!rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours) ||
		!rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polyMesh)) {
		return std::nullopt;
	}
	for (int i = 0; i < polyMesh->npolys; ++i) {
		const unsigned char area = polyMesh->areas[i];
		const bool switchable =
			area != kGroundArea && area >= 1 && static_cast<std::size_t>(area) <= def.switchableAreas.size();
		// Area id n belongs to entry n - 1. An area that starts closed stays in the mesh and only
		// gets the blocked flag, so that it can be opened later.
		const bool blocked = switchable && !def.switchableAreas[area - 1u].walkable;
		polyMesh->flags[i] = static_cast<unsigned short>(kNavFlagWalk | (blocked ? kNavFlagBlocked : 0));
	}

	// 5. One Detour tile from the polygon mesh (no detail mesh: the ground is flat).
	dtNavMeshCreateParams params{};
	params.verts = polyMesh->verts;
	params.vertCount = polyMesh->nverts;
	params.polys = polyMesh->polys;
	params.polyAreas = polyMesh->areas;
	params.polyFlags = polyMesh->flags;
	params.polyCount = polyMesh->npolys;
	params.nvp = polyMesh->nvp;
	// Detour takes these three in metres, whereas config holds cells.
	params.walkableHeight = kAgentHeight;
	params.walkableRadius = def.agentRadius;
	params.walkableClimb = kAgentClimb;
	std::copy(polyMesh->bmin, polyMesh->bmin + 3, params.bmin);
	std::copy(polyMesh->bmax, polyMesh->bmax + 3, params.bmax);
	params.cs = config.cs;
	params.ch = config.ch;
	params.buildBvTree = true;
	unsigned char* data = nullptr;
	int dataSize = 0;
	if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
		logError("NavMesh::build: no walkable polygons (or too many vertices); no navigation");
		return std::nullopt;
	}

	auto impl = std::make_unique<Impl>();
	impl->mesh.reset(dtAllocNavMesh());
	impl->query.reset(dtAllocNavMeshQuery());
	// The buffer belongs to this function until init succeeds; from then on DT_TILE_FREE_DATA
	// makes the mesh free it. That is why only this branch calls dtFree.
	if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
		dtFree(data);
		logError("NavMesh::build: Detour refused the mesh; no navigation");
		return std::nullopt;
	}
	if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kQueryNodes))) {
		logError("NavMesh::build: the path query could not start; no navigation");
		return std::nullopt;
	}
	// A polygon passes with the walk flag set and the blocked flag clear. nearest() uses the same
	// filter, so a point in a closed area snaps to open ground.
	impl->filter.setIncludeFlags(kNavFlagWalk);
	impl->filter.setExcludeFlags(kNavFlagBlocked);

	// 6. Remember each switchable area's polygons for switching.
	impl->areaPolygons.resize(def.switchableAreas.size());
	for (const NavSwitchableArea& area : def.switchableAreas) {
		impl->areaWalkable.push_back(area.walkable);
	}
	// Read through a const reference because the non-const getTile of dtNavMesh is private.
	const dtNavMesh& mesh = *impl->mesh;
	const dtMeshTile* tile = mesh.getTile(0);
	const dtPolyRef base = mesh.getPolyRefBase(tile);
	impl->polygons = tile->header->polyCount;
	for (int i = 0; i < tile->header->polyCount; ++i) {
		const unsigned char area = tile->polys[i].getArea();
		if (area != kGroundArea && area >= 1 && static_cast<std::size_t>(area) <= def.switchableAreas.size()) {
			// A polygon reference is the tile's base with the polygon's index in the low bits.
			impl->areaPolygons[area - 1u].push_back(base | static_cast<dtPolyRef>(i));
		}
	}
	return NavMesh(std::move(impl));
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// The moves and the destructor are defined here, where Impl is complete, because unique_ptr needs
// that to delete it. A moved-from NavMesh has no Impl and may only be assigned to or destroyed.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;

// ---- Queries ----

bool NavMesh::Impl::nearest(Vec2 point, float searchRadius, dtPolyRef& ref, Vec2& onMesh) const {
	if (!finite(point) || !(searchRadius > 0.0f)) {
		return false;
	}
	float center[3];
	toDetour(point, center);
	// The radius gives the half sides of a box, not a circle: with 4, ground at an offset of (4,
	// 4) is in reach although it is 5.66 m away.
	const float extents[3] = {searchRadius, kHeightMax - kHeightMin, searchRadius};
	float found[3];
	ref = 0;
	// findNearestPoly reports success with a reference of 0 when nothing is in range, so both are
	// tested.
	if (dtStatusFailed(query->findNearestPoly(center, extents, &filter, &ref, found)) || ref == 0) {
		return false;
	}
	onMesh = fromDetour(found);
	return true;
}

std::optional<NavPath> NavMesh::Impl::path(Vec2 from, Vec2 to) const {
	dtPolyRef startRef = 0;
	dtPolyRef endRef = 0;
	Vec2 start;
	Vec2 end;
	if (!nearest(from, kPathSearchRadius, startRef, start) || !nearest(to, kPathSearchRadius, endRef, end)) {
		return std::nullopt;
	}
	float startPos[3];
	float endPos[3];
	toDetour(start, startPos);
	toDetour(end, endPos);
	std::array<dtPolyRef, kMaxPathPolygons> polys{};
	int polyCount = 0;
	query->findPath(startRef, endRef, startPos, endPos, &filter, polys.data(), &polyCount, kMaxPathPolygons);
	if (polyCount == 0) {
		return std::nullopt;
	}
	NavPath result;
	// Detour returns the way to the reachable polygon nearest the end; the path ends on it.
	result.partial = polys[static_cast<std::size_t>(polyCount - 1)] != endRef;
	// This also covers a way of more than kMaxPathPolygons polygons, whose list stops early. The
	// end moves onto the last polygon found, so the straight path has a goal it can reach.
	if (result.partial) {
		float closest[3];
		query->closestPointOnPoly(polys[static_cast<std::size_t>(polyCount - 1)], endPos, closest, nullptr);
		std::copy(closest, closest + 3, endPos);
	}
	std::array<float, 3 * kMaxCorners> straight{};
	int cornerCount = 0;
	query->findStraightPath(startPos, endPos, polys.data(), polyCount, straight.data(), nullptr, nullptr, &cornerCount,
							kMaxCorners);
	for (int i = 0; i < cornerCount; ++i) {
		result.corners.push_back(fromDetour(&straight[static_cast<std::size_t>(3 * i)]));
	}
	if (result.corners.empty()) {
		return std::nullopt;
	}
	return result;
}

std::optional<Vec2> NavMesh::nearestWalkable(Vec2 point, float searchRadius) const {
	dtPolyRef ref = 0;
	Vec2 onMesh;
	return m_impl->nearest(point, searchRadius, ref, onMesh) ? std::optional<Vec2>(onMesh) : std::nullopt;
}

std::optional<NavPath> NavMesh::findPath(Vec2 from, Vec2 to) const {
	return m_impl->path(from, to);
}

int NavMesh::polygonCount() const {
	return m_impl->polygons;
}

// ---- Switchable areas ----

int NavMesh::switchableAreaCount() const {
	return static_cast<int>(m_impl->areaPolygons.size());
}

void NavMesh::setAreaWalkable(int area, bool walkable) {
	if (area < 0 || area >= switchableAreaCount()) {
		logWarning("NavMesh::setAreaWalkable: no switchable area " + std::to_string(area));
		return;
	}
	const auto index = static_cast<std::size_t>(area);
	// This value only answers isAreaWalkable(); searches go by the polygon flags set below.
	m_impl->areaWalkable[index] = walkable;
	const auto flags = static_cast<unsigned short>(kNavFlagWalk | (walkable ? 0 : kNavFlagBlocked));
	for (const dtPolyRef ref : m_impl->areaPolygons[index]) {
		m_impl->mesh->setPolyFlags(ref, flags);
	}
	// Paths planned through a closing area must not be followed on.
	for (Impl::AgentSlot& agent : m_impl->agents) {
		// Done on opening as well, since a shorter way may appear. The planning itself is left to
		// updateAgents() and its budget. The alive test matters because a removed slot keeps its
		// destination.
		agent.needsPlan = agent.alive && agent.destination.has_value();
	}
}

bool NavMesh::isAreaWalkable(int area) const {
	return area >= 0 && area < switchableAreaCount() && m_impl->areaWalkable[static_cast<std::size_t>(area)];
}

} // namespace platform
