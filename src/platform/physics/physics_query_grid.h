#pragma once

// Private to the physics .cpp files: a compact copy of the live shapes, filed in a hashed grid, that the
// queries walk instead of Box2D's tree. Box2D's walk reaches each candidate's layer, body and shape through
// scattered objects; here each cell holds copies of its shapes' small records one after another, and the cells
// of a row lie one after another, so that a query reads a few runs of memory in order. Box2D's shape is
// touched only for the exact test of a polygon or a ray that passed the filter, bounds and circle tests.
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

/// One live shape as the queries see it: what every candidate is tested on and what its hits are sorted by, in
/// one cache line.
struct QueryShape {
	/// World bounds, widened by QueryGrid::kMargin.
	b2AABB box;
	/// World centre and radius, circles only.
	b2Vec2 centre{0.0f, 0.0f};
	float radius = 0.0f;
	/// 0 once the shape is gone.
	LayerMask layerBit = 0;
	std::uint64_t userKey = 0;
	std::uint64_t serial = 0;
	/// The first grid cell of `box`, in cells of kCellSize.
	std::int32_t cellX = 0;
	std::int32_t cellY = 0;
	/// Its index in the grid, for source().
	std::uint32_t entry = 0;
	bool trigger = false;
	bool circle = false;
	/// Copied into the cells of the grid (else scanned by every query).
	bool filed = false;
	/// On a copy in a cell: whether that cell is in the shape's first column, first row (kFirstColumn, kFirstRow).
	std::uint8_t firstCell = 0;
};

/// The rest of a shape, read for the exact tests and for the hits: Box2D's shape and its body's transform
/// (valid while the record is alive), and the handles the hits are made of.
struct QueryShapeSource {
	const b2Shape* shape = nullptr;
	b2Transform transform;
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
	static constexpr std::uint8_t kFirstColumn = 1;
	static constexpr std::uint8_t kFirstRow = 2;

	/// A coordinate's cell of kCellSize.
	static std::int32_t cellOf(float coordinate);
	/// A cell of kCellSize as a cell of the grid (which is coarser when the shapes are far apart).
	std::int32_t coarse(std::int32_t cell) const { return cell >> m_shift; }
	/// The grid's cell range of a box, clamped to the filed area; false when it lies outside it.
	bool cellRange(const b2AABB& box, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1, std::int32_t& y1) const;
	/// The index of a grid cell of the filed area on one of the filed layers (rows run along x).
	std::uint32_t cellIndex(std::int32_t x, std::int32_t y, int layerSlot) const {
		return static_cast<std::uint32_t>(((layerSlot * m_rows) + (y - m_originY)) * m_columns + (x - m_originX));
	}
	/// The filed layers below `layer`: its place among them.
	int layerSlot(int layer) const { return std::popcount(m_filedLayers & ((LayerMask{1} << layer) - 1)); }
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
	// The filed area: a dense grid of m_columns by m_rows cells from cell (m_originX, m_originY), one such grid
	// per filed layer, so that the cells of one row lie one after another. Cell c holds m_items[m_cellStart[c]]
	// to m_items[m_cellStart[c + 1]]: copies of its shapes. Empty before index().
	std::vector<std::uint32_t> m_cellStart;
	std::vector<QueryShape> m_items;
	std::int32_t m_originX = 0;
	std::int32_t m_originY = 0;
	std::int32_t m_columns = 0;
	std::int32_t m_rows = 0;
	/// Grid cells are 2^m_shift cells of kCellSize across.
	int m_shift = 0;
	float m_cellSize = kCellSize;
	// The layers of the filed shapes.
	LayerMask m_filedLayers = 0;
	// Scratch of index(), kept to save the allocations.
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

inline bool QueryGrid::takes(const QueryShape& s, const QueryFilter& filter) {
	return ((s.layerBit & filter.layers) != 0) & (filter.includeTriggers | !s.trigger);
}

inline bool QueryGrid::touches(const b2AABB& a, const b2AABB& b) {
	return (a.lowerBound.x <= b.upperBound.x) & (b.lowerBound.x <= a.upperBound.x) &
		   (a.lowerBound.y <= b.upperBound.y) & (b.lowerBound.y <= a.upperBound.y);
}

inline bool QueryGrid::cellRange(const b2AABB& box, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1,
								 std::int32_t& y1) const {
	x0 = std::max(coarse(cellOf(box.lowerBound.x)), m_originX);
	y0 = std::max(coarse(cellOf(box.lowerBound.y)), m_originY);
	x1 = std::min(coarse(cellOf(box.upperBound.x)), m_originX + m_columns - 1);
	y1 = std::min(coarse(cellOf(box.upperBound.y)), m_originY + m_rows - 1);
	return x0 <= x1 && y0 <= y1;
}

template <class Visit> void QueryGrid::overlapping(const b2AABB& box, const QueryFilter& filter, Visit&& visit) const {
	const auto test = [&](const QueryShape& s) {
		if (takes(s, filter) & touches(s.box, box)) {
			visit(s);
		}
	};
	const LayerMask layers = filter.layers & m_filedLayers;
	std::int32_t x0 = 0;
	std::int32_t y0 = 0;
	std::int32_t x1 = -1;
	std::int32_t y1 = -1;
	const bool inside = !m_cellStart.empty() && cellRange(box, x0, y0, x1, y1);
	const auto lookups = (std::int64_t(x1) - x0 + 1) * (std::int64_t(y1) - y0 + 1) * std::popcount(layers);
	if (m_cellStart.empty() || lookups > static_cast<std::int64_t>(m_indexed)) {
		// Fewer shapes than lookups: the plain scan is cheaper.
		for (const QueryShape& s : m_shapes) {
			test(s);
		}
		return;
	}
	for (LayerMask rest = inside ? layers : 0; rest != 0; rest &= rest - 1) {
		const int slot = layerSlot(std::countr_zero(rest));
		for (std::int32_t y = y0; y <= y1; ++y) {
			// The row's cells lie one after another. A shape in several cells answers only in the first of them
			// inside the box: the first column of the range takes every shape, the others only those that
			// start there; likewise for the rows.
			const std::uint32_t first = cellIndex(x0, y, slot);
			const QueryShape* s = m_items.data() + m_cellStart[first];
			const QueryShape* const firstEnd = m_items.data() + m_cellStart[first + 1];
			const QueryShape* const end = m_items.data() + m_cellStart[first + static_cast<std::uint32_t>(x1 - x0) + 1];
			const std::uint8_t rowNeeds = y == y0 ? 0 : kFirstRow;
			for (; s != firstEnd; ++s) {
				if (((s->firstCell & rowNeeds) == rowNeeds) & takes(*s, filter) & touches(s->box, box)) {
					visit(*s);
				}
			}
			const std::uint8_t needs = rowNeeds | kFirstColumn;
			for (; s != end; ++s) {
				if (((s->firstCell & needs) == needs) & takes(*s, filter) & touches(s->box, box)) {
					visit(*s);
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
	std::int32_t x = coarse(cellOf(from.x));
	std::int32_t y = coarse(cellOf(from.y));
	const std::int32_t endX = coarse(cellOf(to.x));
	const std::int32_t endY = coarse(cellOf(to.y));
	const std::int64_t cells = std::abs(std::int64_t(endX) - x) + std::abs(std::int64_t(endY) - y) + 1;
	const LayerMask layers = filter.layers & m_filedLayers;
	if (m_cellStart.empty() || cells * std::popcount(layers) > static_cast<std::int64_t>(m_indexed)) {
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
	const float cellSize = m_cellSize;
	const float deltaX = delta.x != 0.0f ? cellSize / std::abs(delta.x) : kNever;
	const float deltaY = delta.y != 0.0f ? cellSize / std::abs(delta.y) : kNever;
	const auto firstCrossing = [cellSize](std::int32_t cell, std::int32_t step, float start, float d) {
		const float edge = static_cast<float>(step > 0 ? cell + 1 : cell) * cellSize;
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
		const bool filedArea = x >= m_originX && x < m_originX + m_columns && y >= m_originY && y < m_originY + m_rows;
		for (LayerMask rest = filedArea ? layers : 0; rest != 0; rest &= rest - 1) {
			const std::uint32_t cell = cellIndex(x, y, layerSlot(std::countr_zero(rest)));
			for (std::uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i) {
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
