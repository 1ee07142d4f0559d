// Queries of PhysicsWorld. They walk the query grid (physics_query_grid.h) rather than Box2D's tree, filter by
// our layer mask and trigger choice on its compact records, leave the exact tests to Box2D's shapes, and sort
// their results into a deterministic order.

#include "platform/base/assert.h"
#include "platform/physics/physics_impl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace platform {

namespace {

// Colliders changed since the grid was built that the queries scan one by one; more, and it is rebuilt.
constexpr std::size_t kMaxLooseShapes = 64;

struct Ray {
	b2Vec2 from;
	b2Vec2 to;
	float length = 0.0f;
};

/// The ray's segment, or nullopt for a zero or non-finite direction or length (Box2D asserts on those).
std::optional<Ray> makeRay(Vec2 origin, Vec2 direction, float maxDistance) {
	const float directionLength = std::hypot(direction.x, direction.y);
	if (!(maxDistance > 0.0f) || !std::isfinite(maxDistance) || !(directionLength > 0.0f) ||
		!std::isfinite(directionLength) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) {
		return std::nullopt;
	}
	const Vec2 end = origin + direction * (maxDistance / directionLength);
	return Ray{toB2(origin), toB2(end), maxDistance};
}

/// Whether a shape overlaps the query circle, as b2TestOverlap answers it. Two circles are settled here
/// unless they nearly touch, where Box2D's own tolerance decides.
bool overlapsCircle(const QueryShape& shape, const QueryGrid& grid, const b2CircleShape& circle) {
	if (shape.circle) {
		const b2Vec2 between = circle.m_p - shape.centre;
		const float distance = between.Length();
		const float reach = shape.radius + circle.m_radius;
		// Far wider than Box2D's tolerance (10 float epsilons) plus rounding.
		const float band = 1e-5f * (reach + distance + 1.0f);
		if (distance < reach - band) {
			return true;
		}
		if (distance > reach + band) {
			return false;
		}
	}
	b2Transform identity;
	identity.SetIdentity();
	const QueryShapeSource& source = grid.source(shape.entry);
	return b2TestOverlap(source.shape, 0, &circle, 0, source.transform, identity);
}

/// The point of a ray hit, computed as Box2D's world ray cast does.
b2Vec2 pointAt(const Ray& ray, float fraction) {
	return (1.0f - fraction) * ray.from + fraction * ray.to;
}

} // namespace

// ---- Impl: the query grid ----

void PhysicsWorld::Impl::touchQueries(std::uint32_t colliderIndex) {
	ColliderSlot& slot = colliders[colliderIndex];
	if (!slot.recordStale) {
		slot.recordStale = true;
		staleRecords.push_back(colliderIndex);
	}
	if (queriesStale) {
		return; // the whole grid is rebuilt before the next query
	}
	if (std::uint32_t& entry = queryEntries[colliderIndex]; entry != kNoQueryEntry) {
		queryGrid.kill(entry);
		entry = kNoQueryEntry;
	}
	if (!slot.queryTouched) {
		slot.queryTouched = true;
		touchedColliders.push_back(colliderIndex);
	}
}

void PhysicsWorld::Impl::touchQueries(const BodySlot& body) {
	if (queriesStale) {
		return; // a move leaves the records as they are, and the grid goes anyway
	}
	for (const std::uint32_t collider : rest(body).colliders) {
		touchQueries(collider);
	}
}

void PhysicsWorld::Impl::touchQueriesOfAll(const BodySlot& body) {
	for (const std::uint32_t collider : rest(body).colliders) {
		touchQueries(collider);
	}
}

void PhysicsWorld::Impl::addQuerySlot() {
	queryRecords.emplace_back();
	queryFiled.push_back(0);
	queryEntries.push_back(kNoQueryEntry);
}

bool PhysicsWorld::Impl::queryFiledNow(std::uint32_t colliderIndex) const {
	const ColliderSlot& slot = colliders[colliderIndex];
	if (!slot.alive || !slot.built()) {
		return false;
	}
	const BodySlot& owner = bodies[slot.bodyIndex];
	ZG_ASSERT(owner.enabled == owner.body->IsEnabled());
	return owner.enabled;
}

PhysicsWorld::Impl::QueryRecord PhysicsWorld::Impl::queryRecordNow(std::uint32_t colliderIndex) const {
	const ColliderSlot& slot = colliders[colliderIndex];
	const BodySlot& owner = bodies[slot.bodyIndex];
	QueryRecord record;
	record.body = owner.body;
	record.shape = slot.shape();
	record.userKey = rest(owner).userKey;
	record.serial = slot.serial;
	record.layerBit = layerBit(slot.def.layer);
	record.colliderGeneration = slot.generation;
	record.bodyIndex = slot.bodyIndex;
	record.bodyGeneration = owner.generation;
	record.trigger = slot.def.isTrigger;
	if (slot.def.shape == ShapeType::Circle) {
		// The circle as its fixture was made from these settings, read without a trip to the shape.
		record.circle = true;
		record.circleCentre = toB2(slot.def.center);
		record.radius = slot.def.radius;
	}
	return record;
}

void PhysicsWorld::Impl::addQueryShape(std::uint32_t colliderIndex) {
	ZG_ASSERT(queryFiledNow(colliderIndex) && queryRecords[colliderIndex] == queryRecordNow(colliderIndex));
	const QueryRecord& record = queryRecords[colliderIndex];
	QueryShape shape;
	shape.layerBit = record.layerBit;
	shape.trigger = record.trigger;
	shape.userKey = record.userKey;
	shape.serial = record.serial;
	QueryShapeSource source;
	source.shape = record.shape;
	source.transform = record.body->GetTransform();
	source.collider = colliderIndex;
	source.colliderGeneration = record.colliderGeneration;
	source.body = record.bodyIndex;
	source.bodyGeneration = record.bodyGeneration;
	if (record.circle) {
		shape.circle = true;
		shape.centre = b2Mul(source.transform, record.circleCentre);
		shape.radius = record.radius;
	}
	queryEntries[colliderIndex] = queryGrid.add(shape, source);
}

void PhysicsWorld::Impl::readyQueries() {
	queriedSinceStep = true;
	for (const std::uint32_t collider : staleRecords) {
		colliders[collider].recordStale = false;
		queryFiled[collider] = queryFiledNow(collider) ? 1 : 0;
		if (queryFiled[collider] != 0) {
			queryRecords[collider] = queryRecordNow(collider);
		}
	}
	staleRecords.clear();
	if (!queriesStale && touchedColliders.size() + queryGrid.looseCount() > kMaxLooseShapes) {
		queriesStale = true;
	}
	if (queriesStale) {
		queryGrid.clear();
		for (const std::uint32_t collider : touchedColliders) {
			colliders[collider].queryTouched = false;
		}
		touchedColliders.clear();
		std::fill(queryEntries.begin(), queryEntries.end(), kNoQueryEntry);
		// Filed in slot order.
		for (std::uint32_t i = 0; i < queryFiled.size(); ++i) {
			ZG_ASSERT((queryFiled[i] != 0) == queryFiledNow(i));
			if (queryFiled[i] != 0) {
				addQueryShape(i);
			}
		}
		queryGrid.index();
		queriesStale = false;
		return;
	}
	for (const std::uint32_t collider : touchedColliders) {
		colliders[collider].queryTouched = false;
		if (queryFiled[collider] != 0) {
			addQueryShape(collider);
		}
	}
	touchedColliders.clear();
}

// ---- PhysicsWorld: queries ----

std::vector<OverlapHit> PhysicsWorld::overlapCircle(Vec2 center, float radius, QueryFilter filter) const {
	std::vector<OverlapHit> hits;
	overlapCircle(center, radius, filter, hits);
	return hits;
}

void PhysicsWorld::overlapCircle(Vec2 center, float radius, QueryFilter filter, std::vector<OverlapHit>& hits) const {
	hits.clear();
	if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y)) {
		return;
	}
	m_impl->readyQueries();
	const QueryGrid& grid = m_impl->queryGrid;
	b2CircleShape circle;
	circle.m_radius = radius;
	circle.m_p = toB2(center);
	b2AABB box;
	box.lowerBound = b2Vec2(center.x - radius, center.y - radius);
	box.upperBound = b2Vec2(center.x + radius, center.y + radius);

	using Found = Impl::OverlapFound;
	std::vector<Found>& found = m_impl->overlapFound;
	found.clear();
	grid.overlapping(box, filter, [&](const QueryShape& shape) {
		if (overlapsCircle(shape, grid, circle)) {
			found.push_back(Found{shape.userKey, shape.serial, shape.entry});
		}
	});

	// User key, then creation, whatever the order the grid met them in.
	std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
		return a.userKey != b.userKey ? a.userKey < b.userKey : a.serial < b.serial;
	});
	hits.reserve(found.size());
	for (const Found& f : found) {
		const QueryShapeSource& source = grid.source(f.entry);
		hits.push_back(OverlapHit{ColliderId{source.collider, source.colliderGeneration},
								  BodyId{source.body, source.bodyGeneration}, f.userKey});
	}
}

namespace {

RayHit rayHitOf(const QueryShape& shape, const QueryShapeSource& source, const Ray& ray,
				const b2RayCastOutput& output) {
	return RayHit{ColliderId{source.collider, source.colliderGeneration},
				  BodyId{source.body, source.bodyGeneration},
				  shape.userKey,
				  fromB2(pointAt(ray, output.fraction)),
				  fromB2(output.normal),
				  output.fraction * ray.length};
}

} // namespace

std::optional<RayHit> PhysicsWorld::rayCast(Vec2 origin, Vec2 direction, float maxDistance, QueryFilter filter) const {
	const std::optional<Ray> ray = makeRay(origin, direction, maxDistance);
	if (!ray) {
		return std::nullopt;
	}
	m_impl->readyQueries();
	const QueryGrid& grid = m_impl->queryGrid;
	const b2RayCastInput input{ray->from, ray->to, 1.0f};
	const QueryShape* nearest = nullptr;
	b2RayCastOutput nearestOutput{};
	grid.alongSegment(ray->from, ray->to, filter, [&](const QueryShape& shape) {
		constexpr float kGoOn = 1.0f;
		const QueryShapeSource& source = grid.source(shape.entry);
		b2RayCastOutput output;
		if (!source.shape->RayCast(&output, input, source.transform, 0)) {
			return kGoOn;
		}
		// Nearest first; equal distances by user key, then creation.
		if (nearest == nullptr || std::tie(output.fraction, shape.userKey, shape.serial) <
									  std::tie(nearestOutput.fraction, nearest->userKey, nearest->serial)) {
			nearest = &shape;
			nearestOutput = output;
		}
		// Only shapes up to the nearest hit matter from here on (a hit at 0 must not end the walk, ties there
		// are still compared).
		return std::max(nearestOutput.fraction, std::numeric_limits<float>::min());
	});
	if (nearest == nullptr) {
		return std::nullopt;
	}
	return rayHitOf(*nearest, grid.source(nearest->entry), *ray, nearestOutput);
}

std::vector<RayHit> PhysicsWorld::rayCastAll(Vec2 origin, Vec2 direction, float maxDistance, QueryFilter filter) const {
	std::vector<RayHit> hits;
	const std::optional<Ray> ray = makeRay(origin, direction, maxDistance);
	if (!ray) {
		return hits;
	}
	m_impl->readyQueries();
	const QueryGrid& grid = m_impl->queryGrid;
	const b2RayCastInput input{ray->from, ray->to, 1.0f};
	grid.alongSegment(ray->from, ray->to, filter, [&](const QueryShape& shape) {
		constexpr float kGoOn = 1.0f;
		const QueryShapeSource& source = grid.source(shape.entry);
		b2RayCastOutput output;
		if (source.shape->RayCast(&output, input, source.transform, 0)) {
			hits.push_back(rayHitOf(shape, source, *ray, output));
		}
		return kGoOn;
	});
	std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
		if (a.distance != b.distance) {
			return a.distance < b.distance;
		}
		if (a.userKey != b.userKey) {
			return a.userKey < b.userKey;
		}
		return a.collider.index < b.collider.index;
	});
	// A shape met in two cells of the walk is the same hit twice.
	hits.erase(std::unique(hits.begin(), hits.end(),
						   [](const RayHit& a, const RayHit& b) { return a.collider == b.collider; }),
			   hits.end());
	return hits;
}

void PhysicsWorld::discardQueries() {
	m_impl->queriesStale = true;
}

void PhysicsWorld::prepareQueries() {
	if (m_impl->queriedBeforeStep) {
		m_impl->readyQueries();
		m_impl->queriedSinceStep = false; // this is no query
	}
}

bool PhysicsWorld::lineCast(Vec2 from, Vec2 to, QueryFilter filter) const {
	const Vec2 delta = to - from;
	const std::optional<Ray> ray = makeRay(from, delta, std::hypot(delta.x, delta.y));
	if (!ray) {
		return false;
	}
	m_impl->readyQueries();
	const QueryGrid& grid = m_impl->queryGrid;
	const b2RayCastInput input{ray->from, ray->to, 1.0f};
	bool blocked = false;
	grid.alongSegment(ray->from, ray->to, filter, [&](const QueryShape& shape) {
		constexpr float kGoOn = 1.0f;
		constexpr float kStop = 0.0f;
		const QueryShapeSource& source = grid.source(shape.entry);
		b2RayCastOutput output;
		blocked = source.shape->RayCast(&output, input, source.transform, 0);
		return blocked ? kStop : kGoOn;
	});
	return blocked;
}

} // namespace platform
