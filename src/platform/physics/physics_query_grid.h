#pragma once

// Private to the physics .cpp files: a compact copy of the live shapes, filed in a hashed grid, that the
// queries walk instead of Box2D's tree. Box2D's walk reaches each candidate's layer, body and shape through
// scattered objects; here each cell holds copies of its shapes' small records one after another, so that the
// filter, bounds and circle tests read memory in order, and Box2D's shape is touched only for the exact test
// of a polygon or a ray that passed them.
//
// Shapes are copied in once per step (everything moves); the few changes between steps go to a short list
// that every query scans, so that queries mixed with teleports and spawns do not rebuild everything.

#include "platform/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {

/// One live shape as the queries see it: the first 32 bytes hold what every candidate is tested on.
struct QueryShape {
	/// World bounds, widened by QueryGrid::kMargin.
	b2AABB box;
	/// The first grid cell of `box`.
	std::int32_t cellX = 0;
	std::int32_t cellY = 0;
	/// 0 once the shape is gone.
	LayerMask layerBit = 0;
	bool trigger = false;
	bool circle = false;
	/// Copied into the cells of the grid (else scanned by every query).
	bool filed = false;
	/// World centre and radius, circles only.
	b2Vec2 centre{0.0f, 0.0f};
	float radius = 0.0f;
	/// Its index in the grid, for source().
	std::uint32_t entry = 0;
};

/// The rest of a shape, read for the exact tests and for the hits: Box2D's shape and its body's transform
/// (valid while the record is alive), and what the results are ordered by and made of.
struct QueryShapeSource {
	const b2Shape* shape = nullptr;
	b2Transform transform;
	std::uint64_t userKey = 0;
	std::uint64_t serial = 0;
	std::uint32_t collider = 0;
	std::uint32_t colliderGeneration = 0;
	std::uint32_t body = 0;
	std::uint32_t bodyGeneration = 0;
};

class QueryGrid {
public:
	/// Metres added around every shape's bounds, so that float rounding at a shape's edge never hides it
	/// from a query that Box2D's own tests would count as touching.
	static constexpr float kMargin = 0.01f;
	/// Metres; a power of two, so that a coordinate's cell has no rounding of its own. About the reach of the
	/// usual target searches (10 m): fewer cells would cost more shapes to test, more cells more lookups.
	static constexpr float kCellSize = 8.0f;

	/// Drops every shape.
	void clear();
	/// Adds a shape (its box and cell are filled in here); it is scanned by every query until index().
	std::uint32_t add(QueryShape shape, const QueryShapeSource& source);
	/// Hides a shape from the queries for good.
	void kill(std::uint32_t entry);
	/// Files every shape in the grid.
	void index();
	/// Shapes added since the last index().
	std::size_t looseCount() const { return m_shapes.size() - m_indexed; }

	const QueryShapeSource& source(std::uint32_t entry) const { return m_sources[entry]; }

	/// Calls `visit(shape)` once for every live shape the filter takes whose box overlaps `box`.
	template <class Visit> void overlapping(const b2AABB& box, const QueryFilter& filter, Visit&& visit) const;
	/// Calls `clip = visit(shape)` for every live shape the filter takes whose box the segment from `from` to
	/// `to` crosses, nearest cells first; cells beyond the fraction `clip` of the segment are left out, and a
	/// clip of 0 or less ends the walk. A shape spanning several cells may be visited more than once.
	template <class Visit> void alongSegment(b2Vec2 from, b2Vec2 to, const QueryFilter& filter, Visit&& visit) const;

private:
	// Cell coordinates are clamped here, far beyond any level, so that huge values convert safely.
	static constexpr float kCellLimit = 1073741824.0f; // 2^30

	static std::int32_t cellOf(float coordinate);
	/// Each layer has its own buckets, so that a query for some layers reads only their shapes.
	std::uint32_t bucketOf(std::int32_t x, std::int32_t y, int layer) const;
	/// The distinct buckets of a filed shape's cells on its layer, written to `out` (room for the most cells
	/// a filed shape has); returns how many.
	std::size_t bucketsOf(const QueryShape& shape, std::uint32_t* out) const;
	static bool crosses(const b2AABB& box, b2Vec2 from, b2Vec2 delta, float maxFraction);
	// Candidate tests, without branches: candidates pass or fail at random.
	/// Live and taken by the filter.
	static bool takes(const QueryShape& s, const QueryFilter& filter);
	static bool touches(const b2AABB& a, const b2AABB& b);

	std::vector<QueryShape> m_shapes;
	std::vector<QueryShapeSource> m_sources;
	std::size_t m_indexed = 0;
	// Shapes that cover too many cells (the ground, long walls) are scanned by every query instead.
	std::vector<std::uint32_t> m_large;
	// Bucket b holds m_items[m_bucketStart[b]] to m_items[m_bucketStart[b + 1]]: copies of the shapes of every
	// cell and layer that hash to it, each shape once. Empty before index().
	std::vector<std::uint32_t> m_bucketStart;
	std::vector<QueryShape> m_items;
	std::uint32_t m_bucketMask = 0;
	// The layers of the filed shapes.
	LayerMask m_filedLayers = 0;
	// Scratch of index(), kept to save the allocations.
	std::vector<std::uint32_t> m_firstBucket;
	std::vector<std::uint32_t> m_shapeBuckets;
	std::vector<std::uint32_t> m_fill;
};

// ---- inline bodies ----

inline std::int32_t QueryGrid::cellOf(float coordinate) {
	const float cell = std::floor(coordinate * (1.0f / kCellSize));
	if (!(cell > -kCellLimit)) {
		return static_cast<std::int32_t>(-kCellLimit); // NaN lands here too
	}
	return static_cast<std::int32_t>(std::min(cell, kCellLimit));
}

inline std::uint32_t QueryGrid::bucketOf(std::int32_t x, std::int32_t y, int layer) const {
	return ((static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^
			(static_cast<std::uint32_t>(layer) * 83492791u)) &
		   m_bucketMask;
}

inline bool QueryGrid::takes(const QueryShape& s, const QueryFilter& filter) {
	return ((s.layerBit & filter.layers) != 0) & (filter.includeTriggers | !s.trigger);
}

inline bool QueryGrid::touches(const b2AABB& a, const b2AABB& b) {
	return (a.lowerBound.x <= b.upperBound.x) & (b.lowerBound.x <= a.upperBound.x) &
		   (a.lowerBound.y <= b.upperBound.y) & (b.lowerBound.y <= a.upperBound.y);
}

template <class Visit> void QueryGrid::overlapping(const b2AABB& box, const QueryFilter& filter, Visit&& visit) const {
	const auto test = [&](const QueryShape& s) {
		if (takes(s, filter) & touches(s.box, box)) {
			visit(s);
		}
	};
	const std::int32_t x0 = cellOf(box.lowerBound.x);
	const std::int32_t y0 = cellOf(box.lowerBound.y);
	const std::int32_t x1 = cellOf(box.upperBound.x);
	const std::int32_t y1 = cellOf(box.upperBound.y);
	const LayerMask layers = filter.layers & m_filedLayers;
	const auto lookups = (std::int64_t(x1) - x0 + 1) * (std::int64_t(y1) - y0 + 1) * std::popcount(layers);
	if (m_bucketStart.empty() || lookups > static_cast<std::int64_t>(m_indexed)) {
		// Fewer shapes than lookups: the plain scan is cheaper.
		for (const QueryShape& s : m_shapes) {
			test(s);
		}
		return;
	}
	for (LayerMask rest = layers; rest != 0; rest &= rest - 1) {
		const int layer = std::countr_zero(rest);
		const LayerMask bit = LayerMask{1} << layer;
		for (std::int32_t y = y0; y <= y1; ++y) {
			for (std::int32_t x = x0; x <= x1; ++x) {
				const std::uint32_t bucket = bucketOf(x, y, layer);
				const QueryShape* const end = m_items.data() + m_bucketStart[bucket + 1];
				for (const QueryShape* s = m_items.data() + m_bucketStart[bucket]; s != end; ++s) {
					// A shape in several cells answers only in the first of them inside the box; this also skips
					// the shapes of the other cells and layers that share the bucket.
					const bool first =
						(std::max(s->cellX, x0) == x) & (std::max(s->cellY, y0) == y) & (s->layerBit == bit);
					if (first & (filter.includeTriggers | !s->trigger) & touches(s->box, box)) {
						visit(*s);
					}
				}
			}
		}
	}
	for (const std::uint32_t entry : m_large) {
		test(m_shapes[entry]);
	}
	for (std::size_t entry = m_indexed; entry < m_shapes.size(); ++entry) {
		test(m_shapes[entry]);
	}
}

template <class Visit>
void QueryGrid::alongSegment(b2Vec2 from, b2Vec2 to, const QueryFilter& filter, Visit&& visit) const {
	const b2Vec2 delta = to - from;
	float clip = 1.0f;
	const auto test = [&](const QueryShape& s) {
		if (clip > 0.0f && takes(s, filter) && crosses(s.box, from, delta, clip)) {
			clip = std::min(clip, visit(s));
		}
	};
	std::int32_t x = cellOf(from.x);
	std::int32_t y = cellOf(from.y);
	const std::int32_t endX = cellOf(to.x);
	const std::int32_t endY = cellOf(to.y);
	const std::int64_t cells = std::abs(std::int64_t(endX) - x) + std::abs(std::int64_t(endY) - y) + 1;
	const LayerMask layers = filter.layers & m_filedLayers;
	if (m_bucketStart.empty() || cells * std::popcount(layers) > static_cast<std::int64_t>(m_indexed)) {
		for (const QueryShape& s : m_shapes) {
			test(s);
		}
		return;
	}
	// The few scanned shapes first: a near hit among them shortens the walk.
	for (const std::uint32_t entry : m_large) {
		test(m_shapes[entry]);
	}
	for (std::size_t entry = m_indexed; entry < m_shapes.size(); ++entry) {
		test(m_shapes[entry]);
	}
	// Cell by cell along the segment; `enter` is the fraction at which the walk enters the cell.
	constexpr float kNever = 2.0f;
	const float length = delta.Length();
	const float marginFraction = length > 0.0f ? kMargin / length : 0.0f;
	const std::int32_t stepX = delta.x > 0.0f ? 1 : -1;
	const std::int32_t stepY = delta.y > 0.0f ? 1 : -1;
	const float deltaX = delta.x != 0.0f ? kCellSize / std::abs(delta.x) : kNever;
	const float deltaY = delta.y != 0.0f ? kCellSize / std::abs(delta.y) : kNever;
	const auto firstCrossing = [](std::int32_t cell, std::int32_t step, float start, float d) {
		const float edge = static_cast<float>(step > 0 ? cell + 1 : cell) * kCellSize;
		return d != 0.0f ? (edge - start) / d : kNever;
	};
	float nextX = firstCrossing(x, stepX, from.x, delta.x);
	float nextY = firstCrossing(y, stepY, from.y, delta.y);
	float enter = 0.0f;
	// Rounding may take the walk a cell beside the end cell; the count bounds it all the same.
	for (std::int64_t visited = 0; visited < cells + 2; ++visited) {
		if (clip <= 0.0f || enter > clip + marginFraction) {
			return;
		}
		for (LayerMask rest = layers; rest != 0; rest &= rest - 1) {
			const std::uint32_t bucket = bucketOf(x, y, std::countr_zero(rest));
			for (std::uint32_t i = m_bucketStart[bucket]; i < m_bucketStart[bucket + 1]; ++i) {
				test(m_items[i]);
			}
		}
		if (x == endX && y == endY) {
			return;
		}
		if (nextX < nextY) {
			enter = nextX;
			nextX += deltaX;
			x += stepX;
		} else {
			enter = nextY;
			nextY += deltaY;
			y += stepY;
		}
	}
}

} // namespace platform
