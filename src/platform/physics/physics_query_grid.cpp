/*
 * Stores the shape records that queries walk and sorts copies of them into a dense grid by layer,
 * row and column. A record appended by add() is scanned by queries until index() rebuilds the grid
 * with a counting sort. Entries are positions in m_shapes and m_sources, so nothing is erased
 * before clear(); kill() zeroes the layer bit instead, in the record and its copies, which it
 * finds again from the box and m_shift.
 */
#include "platform/physics/physics_query_grid.h"

namespace platform {

namespace {

// A shape covering more cells than this is scanned by every query rather than filed in each of its cells.
constexpr std::int64_t kMaxCellsPerShape = 16;
// The dense grid may hold this many cells whatever the shapes (a few rows of a small level).
constexpr std::int64_t kMinGridCells = 256;

// Both corners are inclusive: cells 2..3 by 5..5 give 2. Widening comes before the subtraction
// because clamped cells can lie 2^31 apart.
std::int64_t cellCount(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
	return (std::int64_t(x1) - x0 + 1) * (std::int64_t(y1) - y0 + 1);
}

} // namespace

bool QueryGrid::crosses(const b2AABB& box, b2Vec2 from, b2Vec2 delta, float maxFraction) {
	// Slab test over the fractions [0, maxFraction] of the segment.
	float low = 0.0f;
	float high = maxFraction;
	const float starts[2] = {from.x, from.y};
	const float deltas[2] = {delta.x, delta.y};
	const float mins[2] = {box.lowerBound.x, box.lowerBound.y};
	const float maxs[2] = {box.upperBound.x, box.upperBound.y};
	for (int axis = 0; axis < 2; ++axis) {
		if (deltas[axis] == 0.0f) {
			if (starts[axis] < mins[axis] || starts[axis] > maxs[axis]) {
				return false;
			}
			continue;
		}
		const float inverse = 1.0f / deltas[axis];
		float near = (mins[axis] - starts[axis]) * inverse;
		float far = (maxs[axis] - starts[axis]) * inverse;
		// A negative delta meets the upper bound first: from 10 by -10 against 4..6 gives 0.6 and
		// 0.4, swapped to 0.4..0.6.
		if (near > far) {
			std::swap(near, far);
		}
		low = std::max(low, near);
		high = std::min(high, far);
		if (low > high) {
			return false;
		}
	}
	return true;
}

void QueryGrid::clear() {
	m_shapes.clear();
	m_sources.clear();
	m_indexed = 0;
	m_large.clear();
	// Queries stay off the grid while this is empty, so the old origin and size do no harm.
	m_cellStart.clear();
	m_items.clear();
	m_shift = 0;
	m_cellSize = kCellSize;
	m_filedLayers = 0;
}

std::uint32_t QueryGrid::add(QueryShape shape, const QueryShapeSource& source) {
	if (shape.circle) {
		shape.box.lowerBound = shape.centre - b2Vec2(shape.radius, shape.radius);
		shape.box.upperBound = shape.centre + b2Vec2(shape.radius, shape.radius);
	} else {
		source.shape->ComputeAABB(&shape.box, source.transform, 0);
	}
	// Widened before the cell is taken, so that the two agree: a circle at x 10 with radius 2
	// starts at 7.99, in cell 0 rather than 1.
	shape.box.lowerBound -= b2Vec2(kMargin, kMargin);
	shape.box.upperBound += b2Vec2(kMargin, kMargin);
	shape.cellX = cellOf(shape.box.lowerBound.x);
	shape.cellY = cellOf(shape.box.lowerBound.y);
	shape.filed = false;
	shape.firstCell = 0;
	shape.entry = static_cast<std::uint32_t>(m_shapes.size());
	m_shapes.push_back(shape);
	m_sources.push_back(source);
	return shape.entry;
}

void QueryGrid::kill(std::uint32_t entry) {
	QueryShape& shape = m_shapes[entry];
	// Unfiled shapes have no copies to find, and a shape already killed has no layer bit to work
	// out a slot from.
	if (shape.filed && shape.layerBit != 0) {
		const int slot = layerSlot(std::countr_zero(shape.layerBit));
		const std::int32_t x0 = coarse(shape.cellX);
		const std::int32_t x1 = coarse(cellOf(shape.box.upperBound.x));
		for (std::int32_t y = coarse(shape.cellY); y <= coarse(cellOf(shape.box.upperBound.y)); ++y) {
			const std::uint32_t end = m_cellStart[cellIndex(x1, y, slot) + 1];
			for (std::uint32_t i = m_cellStart[cellIndex(x0, y, slot)]; i < end; ++i) {
				if (m_items[i].entry == entry) {
					m_items[i].layerBit = 0;
				}
			}
		}
	}
	shape.layerBit = 0;
}

void QueryGrid::index() {
	m_indexed = m_shapes.size();
	m_large.clear();
	m_cellStart.clear();
	m_items.clear();
	m_filedLayers = 0;
	std::size_t cellsFiled = 0;
	std::int32_t minX = 0;
	std::int32_t minY = 0;
	std::int32_t maxX = -1;
	std::int32_t maxY = -1;
	for (QueryShape& s : m_shapes) {
		s.filed = false;
		if (s.layerBit == 0) {
			continue;
		}
		const std::int32_t x1 = cellOf(s.box.upperBound.x);
		const std::int32_t y1 = cellOf(s.box.upperBound.y);
		const std::int64_t cells = cellCount(s.cellX, s.cellY, x1, y1);
		if (cells > kMaxCellsPerShape) {
			m_large.push_back(s.entry);
			continue;
		}
		// The first filed shape sets the bounds; starting from zero would stretch the grid to the
		// world origin.
		if (cellsFiled == 0) {
			minX = s.cellX;
			minY = s.cellY;
			maxX = x1;
			maxY = y1;
		}
		s.filed = true;
		m_filedLayers |= s.layerBit;
		cellsFiled += static_cast<std::size_t>(cells);
		minX = std::min(minX, s.cellX);
		minY = std::min(minY, s.cellY);
		maxX = std::max(maxX, x1);
		maxY = std::max(maxY, y1);
	}
	if (cellsFiled == 0) {
		m_shift = 0;
		m_cellSize = kCellSize;
		return;
	}
	// Shapes far apart would leave most of the dense grid empty: cells twice as large until it holds about
	// as many cells as the shapes fill.
	const std::int64_t layerCount = std::popcount(m_filedLayers);
	const auto maxCells = std::max<std::int64_t>(kMinGridCells, 4 * static_cast<std::int64_t>(cellsFiled));
	m_shift = 0;
	// With 100 cells filed on one layer the limit is 400: a 40 by 40 area from cell 0 has 1600, so
	// one shift makes it 20 by 20 and the loop stops. Shifting rounds down for negative cells too,
	// so neighbours stay neighbours.
	while (cellCount(minX >> m_shift, minY >> m_shift, maxX >> m_shift, maxY >> m_shift) * layerCount > maxCells) {
		++m_shift;
	}
	m_cellSize = std::ldexp(kCellSize, m_shift);
	m_originX = coarse(minX);
	m_originY = coarse(minY);
	m_columns = coarse(maxX) - m_originX + 1;
	m_rows = coarse(maxY) - m_originY + 1;
	const auto gridCells =
		static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(layerCount);
	m_cellStart.assign(gridCells + 1, 0);
	// Counts per cell, then their running sums, then the copies.
	const auto eachCell = [this](const QueryShape& s, auto&& onCell) {
		const int slot = layerSlot(std::countr_zero(s.layerBit));
		const std::int32_t x0 = coarse(s.cellX);
		const std::int32_t y0 = coarse(s.cellY);
		const std::int32_t x1 = coarse(cellOf(s.box.upperBound.x));
		const std::int32_t y1 = coarse(cellOf(s.box.upperBound.y));
		for (std::int32_t y = y0; y <= y1; ++y) {
			for (std::int32_t x = x0; x <= x1; ++x) {
				// The flags let overlapping() report a shape once. Over columns 3..4 of row 5, the
				// copy in column 3 gets both flags and the one in column 4 only kFirstRow.
				onCell(cellIndex(x, y, slot),
					   static_cast<std::uint8_t>((x == x0 ? kFirstColumn : 0) | (y == y0 ? kFirstRow : 0)));
			}
		}
	};
	for (const QueryShape& s : m_shapes) {
		if (s.filed) {
			// Counted one place ahead, so that the sums turn into starts: counts 2, 0, 3 are
			// stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
			eachCell(s, [this](std::uint32_t cell, std::uint8_t) { ++m_cellStart[cell + 1]; });
		}
	}
	for (std::size_t c = 0; c < gridCells; ++c) {
		m_cellStart[c + 1] += m_cellStart[c];
	}
	m_items.resize(m_cellStart[gridCells]);
	// The next free place in each cell; m_cellStart itself must keep the starts for the queries.
	m_fill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
	for (const QueryShape& s : m_shapes) {
		if (s.filed) {
			eachCell(s, [this, &s](std::uint32_t cell, std::uint8_t firstCell) {
				QueryShape& copy = m_items[m_fill[cell]++];
				copy = s;
				copy.firstCell = firstCell;
			});
		}
	}
}

} // namespace platform
