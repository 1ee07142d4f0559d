// Queries of PhysicsWorld. Box2D reports fixtures in tree order, sensors included, so every query filters
// by our layer mask and trigger choice itself and sorts its results into a deterministic order.

#include "platform/physics_impl.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

namespace {

// Lets a lambda receive the fixtures of a Box2D box query, so that each query can keep its state
// in local variables.
class AabbQuery final : public b2QueryCallback {
public:
	explicit AabbQuery(std::function<void(b2Fixture*)> report) : m_report(std::move(report)) {}
	bool ReportFixture(b2Fixture* fixture) override {
		m_report(fixture);
		// True asks for the next candidate; false would end the search at the first one.
		return true;
	}

private:
	std::function<void(b2Fixture*)> m_report;
};

/// Forwards Box2D's ray reports; the handler answers Box2D's way (-1 skip, 0 stop, fraction clip, 1 go on).
class RayQuery final : public b2RayCastCallback {
public:
	using Handler = std::function<float(b2Fixture*, const b2Vec2&, const b2Vec2&, float)>;
	explicit RayQuery(Handler handler) : m_handler(std::move(handler)) {}
	float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
		return m_handler(fixture, point, normal, fraction);
	}

private:
	Handler m_handler;
};

// A checked segment in Box2D's terms. `length` is kept because Box2D reports hits as fractions of
// the segment, and hits are given in metres.
struct Ray {
	b2Vec2 from;
	b2Vec2 to;
	float length = 0.0f;
};

/// The ray's segment, or nullopt for a zero or non-finite direction or length (Box2D asserts on those).
std::optional<Ray> makeRay(Vec2 origin, Vec2 direction, float maxDistance) {
	const float directionLength = std::hypot(direction.x, direction.y);
	// The comparisons are negated so that NaN fails them too.
	if (!(maxDistance > 0.0f) || !std::isfinite(maxDistance) || !(directionLength > 0.0f) ||
		!std::isfinite(directionLength) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) {
		return std::nullopt;
	}
	// The direction need not be of unit length: (3, 4) with a distance of 10 is scaled by 2, so
	// the ray ends at (6, 8) from the origin.
	const Vec2 end = origin + direction * (maxDistance / directionLength);
	return Ray{toB2(origin), toB2(end), maxDistance};
}

} // namespace

// The layer comes from our own collider slot, while the trigger choice is read from the fixture's
// sensor flag.
bool PhysicsWorld::Impl::accepts(b2Fixture* fixture, const QueryFilter& filter) const {
	const ColliderSlot& slot = colliderOf(fixture);
	return (filter.layers & layerBit(slot.def.layer)) != 0 && (filter.includeTriggers || !fixture->IsSensor());
}

// Works in three steps: the box query finds candidates, an exact shape test keeps the real
// overlaps, and the sorted survivors become hits. A radius or centre that is not usable gives an
// empty result.
std::vector<OverlapHit> PhysicsWorld::overlapCircle(Vec2 center, float radius, QueryFilter filter) const {
	std::vector<OverlapHit> hits;
	if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y)) {
		return hits;
	}
	b2CircleShape circle;
	circle.m_radius = radius;
	circle.m_p = toB2(center);
	// The circle's centre is already in world coordinates, so its transform must add nothing.
	b2Transform identity;
	identity.SetIdentity();
	b2AABB box;
	box.lowerBound = b2Vec2(center.x - radius, center.y - radius);
	box.upperBound = b2Vec2(center.x + radius, center.y + radius);

	// Carries the serial that the sort needs but a hit has no place for.
	struct Found {
		std::uint64_t userKey;
		std::uint64_t serial;
		std::uint32_t index;
	};
	std::vector<Found> found;
	AabbQuery query([&](b2Fixture* fixture) {
		// Box2D's tree compares enlarged bounds, so a reported fixture may not touch the circle at
		// all. The cheap filter runs before the exact test.
		if (!m_impl->accepts(fixture, filter) ||
			!b2TestOverlap(fixture->GetShape(), 0, &circle, 0, fixture->GetBody()->GetTransform(), identity)) {
			return;
		}
		const auto index = Impl::indexOf(fixture);
		const Impl::ColliderSlot& slot = m_impl->colliders[index];
		found.push_back(Found{m_impl->bodies[slot.bodyIndex].userKey, slot.serial, index});
	});
	m_impl->world.QueryAABB(&query, box);

	// Tree order depends on insertion history; user key, then creation, does not.
	std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
		return a.userKey != b.userKey ? a.userKey < b.userKey : a.serial < b.serial;
	});
	hits.reserve(found.size());
	for (const Found& f : found) {
		const Impl::ColliderSlot& slot = m_impl->colliders[f.index];
		hits.push_back(OverlapHit{m_impl->colliderId(f.index), m_impl->bodyId(slot.bodyIndex), f.userKey});
	}
	return hits;
}

std::optional<RayHit> PhysicsWorld::rayCast(Vec2 origin, Vec2 direction, float maxDistance, QueryFilter filter) const {
	const std::optional<Ray> ray = makeRay(origin, direction, maxDistance);
	if (!ray) {
		return std::nullopt;
	}
	std::optional<RayHit> nearest;
	// Above any fraction on the segment, which ends at 1, so the first accepted fixture is always
	// taken.
	float nearestFraction = 2.0f;
	RayQuery query([&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) {
		if (!m_impl->accepts(fixture, filter)) {
			// Skips the fixture without shortening the ray, so a filtered shape cannot hide one
			// behind it.
			return -1.0f;
		}
		// Reports do not come in order of distance, so a later one may replace the hit stored
		// here.
		if (fraction < nearestFraction) {
			const auto index = Impl::indexOf(fixture);
			const Impl::ColliderSlot& slot = m_impl->colliders[index];
			nearestFraction = fraction;
			nearest = RayHit{m_impl->colliderId(index),
							 m_impl->bodyId(slot.bodyIndex),
							 m_impl->bodies[slot.bodyIndex].userKey,
							 fromB2(point),
							 fromB2(normal),
							 fraction * ray->length};
		}
		return fraction; // clip: only nearer fixtures are reported from here on
	});
	m_impl->world.RayCast(&query, ray->from, ray->to);
	return nearest;
}

// Collects every accepted hit along the whole ray and sorts by distance afterwards, because the
// tree does not report them from near to far.
std::vector<RayHit> PhysicsWorld::rayCastAll(Vec2 origin, Vec2 direction, float maxDistance, QueryFilter filter) const {
	std::vector<RayHit> hits;
	const std::optional<Ray> ray = makeRay(origin, direction, maxDistance);
	if (!ray) {
		return hits;
	}
	RayQuery query([&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) {
		if (!m_impl->accepts(fixture, filter)) {
			return -1.0f;
		}
		const auto index = Impl::indexOf(fixture);
		const Impl::ColliderSlot& slot = m_impl->colliders[index];
		hits.push_back(RayHit{m_impl->colliderId(index), m_impl->bodyId(slot.bodyIndex),
							  m_impl->bodies[slot.bodyIndex].userKey, fromB2(point), fromB2(normal),
							  fraction * ray->length});
		// Keeps the ray at full length; returning the fraction, as rayCast() does, would lose the
		// hits farther away.
		return 1.0f;
	});
	m_impl->world.RayCast(&query, ray->from, ray->to);
	std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
		// Equal distances fall back to the user key and then the collider index, so the order of
		// reports does not decide.
		if (a.distance != b.distance) {
			return a.distance < b.distance;
		}
		if (a.userKey != b.userKey) {
			return a.userKey < b.userKey;
		}
		return a.collider.index < b.collider.index;
	});
	return hits;
}

// Only asks whether something accepted lies between the points. Box2D's ray cast ignores shapes
// that contain the starting point, so a shape around `from` does not block the line.
bool PhysicsWorld::lineCast(Vec2 from, Vec2 to, QueryFilter filter) const {
	const Vec2 delta = to - from;
	// The distance is the length of `delta` itself, so the ray ends at `to`. Two equal points give
	// no ray and count as not blocked.
	const std::optional<Ray> ray = makeRay(from, delta, std::hypot(delta.x, delta.y));
	if (!ray) {
		return false;
	}
	bool blocked = false;
	RayQuery query([&](b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float) {
		if (!m_impl->accepts(fixture, filter)) {
			return -1.0f;
		}
		blocked = true;
		// Ends the cast at once: any accepted fixture settles the answer, so the nearest need not
		// be found.
		return 0.0f;
	});
	m_impl->world.RayCast(&query, ray->from, ray->to);
	return blocked;
}

} // namespace platform
