#include "platform/physics/physics_query_grid.h"

namespace platform {

namespace {

// A shape covering more cells than this is scanned by every query rather than filed in each of its cells.
constexpr std::int64_t kMaxCellsPerShape = 16;

std::int64_t cellCount(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
	return (std::int64_t(x1) - x0 + 1) * (std::int64_t(y1) - y0 + 1);
}

} // namespace

std::size_t QueryGrid::bucketsOf(const QueryShape& shape, std::uint32_t* out) const {
	const std::int32_t x1 = cellOf(shape.box.upperBound.x);
	const std::int32_t y1 = cellOf(shape.box.upperBound.y);
	const int layer = std::countr_zero(shape.layerBit);
	std::size_t count = 0;
	for (std::int32_t y = shape.cellY; y <= y1; ++y) {
		for (std::int32_t x = shape.cellX; x <= x1; ++x) {
			const std::uint32_t bucket = bucketOf(x, y, layer);
			// Two cells of one shape may share a bucket; it is filed there once.
			if (std::find(out, out + count, bucket) == out + count) {
				out[count++] = bucket;
			}
		}
	}
	return count;
}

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
	m_bucketStart.clear();
	m_items.clear();
	m_bucketMask = 0;
	m_filedLayers = 0;
}

std::uint32_t QueryGrid::add(QueryShape shape, const QueryShapeSource& source) {
	if (shape.circle) {
		shape.box.lowerBound = shape.centre - b2Vec2(shape.radius, shape.radius);
		shape.box.upperBound = shape.centre + b2Vec2(shape.radius, shape.radius);
	} else {
		source.shape->ComputeAABB(&shape.box, source.transform, 0);
	}
	shape.box.lowerBound -= b2Vec2(kMargin, kMargin);
	shape.box.upperBound += b2Vec2(kMargin, kMargin);
	shape.cellX = cellOf(shape.box.lowerBound.x);
	shape.cellY = cellOf(shape.box.lowerBound.y);
	shape.filed = false;
	shape.entry = static_cast<std::uint32_t>(m_shapes.size());
	m_shapes.push_back(shape);
	m_sources.push_back(source);
	return shape.entry;
}

void QueryGrid::kill(std::uint32_t entry) {
	QueryShape& shape = m_shapes[entry];
	std::uint32_t buckets[kMaxCellsPerShape];
	const std::size_t count = shape.filed && shape.layerBit != 0 ? bucketsOf(shape, buckets) : 0;
	shape.layerBit = 0;
	for (std::size_t b = 0; b < count; ++b) {
		for (std::uint32_t i = m_bucketStart[buckets[b]]; i < m_bucketStart[buckets[b] + 1]; ++i) {
			if (m_items[i].entry == entry) {
				m_items[i].layerBit = 0;
			}
		}
	}
}

void QueryGrid::index() {
	m_indexed = m_shapes.size();
	m_large.clear();
	m_filedLayers = 0;
	std::size_t cellsFiled = 0;
	for (QueryShape& s : m_shapes) {
		s.filed = false;
		if (s.layerBit == 0) {
			continue;
		}
		const std::int64_t cells = cellCount(s.cellX, s.cellY, cellOf(s.box.upperBound.x), cellOf(s.box.upperBound.y));
		if (cells > kMaxCellsPerShape) {
			m_large.push_back(s.entry);
		} else {
			s.filed = true;
			m_filedLayers |= s.layerBit;
			cellsFiled += static_cast<std::size_t>(cells);
		}
	}
	// About four buckets per filed cell keeps shared buckets rare.
	std::uint32_t bucketCount = 64;
	while (bucketCount < cellsFiled * 4) {
		bucketCount *= 2;
	}
	m_bucketMask = bucketCount - 1;
	m_bucketStart.assign(bucketCount + 1, 0);
	// Each filed shape's buckets, worked out once: m_shapeBuckets from m_firstBucket[i] to m_firstBucket[i + 1].
	m_firstBucket.resize(m_shapes.size() + 1);
	m_shapeBuckets.clear();
	std::uint32_t buckets[kMaxCellsPerShape];
	for (std::size_t i = 0; i < m_shapes.size(); ++i) {
		m_firstBucket[i] = static_cast<std::uint32_t>(m_shapeBuckets.size());
		if (m_shapes[i].filed) {
			const std::size_t count = bucketsOf(m_shapes[i], buckets);
			for (std::size_t b = 0; b < count; ++b) {
				++m_bucketStart[buckets[b] + 1];
			}
			m_shapeBuckets.insert(m_shapeBuckets.end(), buckets, buckets + count);
		}
	}
	m_firstBucket[m_shapes.size()] = static_cast<std::uint32_t>(m_shapeBuckets.size());
	for (std::uint32_t b = 0; b < bucketCount; ++b) {
		m_bucketStart[b + 1] += m_bucketStart[b];
	}
	m_items.resize(m_bucketStart[bucketCount]);
	m_fill.assign(m_bucketStart.begin(), m_bucketStart.end() - 1);
	for (std::size_t i = 0; i < m_shapes.size(); ++i) {
		for (std::uint32_t b = m_firstBucket[i]; b < m_firstBucket[i + 1]; ++b) {
			m_items[m_fill[m_shapeBuckets[b]]++] = m_shapes[i];
		}
	}
}

} // namespace platform
