// Contact bookkeeping of PhysicsWorld: Box2D reports begin and end per fixture pair; we keep one record per
// collider pair so that events come once per pair, survive fixture rebuilds, and give stays each step.

#include "platform/physics/physics_impl.h"

#include <algorithm>
#include <iterator>

namespace platform {

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
	// Our 32-layer matrix replaces Box2D's 16 category bits entirely.
	return layers.collides(colliderOf(fixtureA).def.layer, colliderOf(fixtureB).def.layer);
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
	b2Fixture* fixtureA = contact->GetFixtureA();
	b2Fixture* fixtureB = contact->GetFixtureB();
	std::uint32_t a = indexOf(fixtureA);
	std::uint32_t b = indexOf(fixtureB);
	const bool swapped = colliders[a].serial > colliders[b].serial;
	if (swapped) {
		std::swap(a, b);
	}
	const PairKey key{colliders[a].serial, colliders[b].serial};
	if (PairState* found = pairs.find(key)) {
		// A rebuilt fixture found its partner again: the pair simply goes on.
		found->carried = false;
		return;
	}
	PairState pair;
	pair.colliderA = a;
	pair.colliderB = b;
	pair.trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
	pair.enteredAt = pairs.steps();
	addPair(key, pair);
	if (pair.trigger) {
		queueEvent(ContactEventKind::TriggerEnter, pair);
		return;
	}
	b2WorldManifold manifold;
	contact->GetWorldManifold(&manifold);
	const Vec2 normal = fromB2(manifold.normal);
	queueEvent(ContactEventKind::CollisionEnter, pair, fromB2(manifold.points[0]), swapped ? -normal : normal);
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
	const std::uint32_t a = indexOf(contact->GetFixtureA());
	const std::uint32_t b = indexOf(contact->GetFixtureB());
	const std::uint64_t serialA = colliders[a].serial;
	const std::uint64_t serialB = colliders[b].serial;
	const PairKey key = serialA < serialB ? PairKey{serialA, serialB} : PairKey{serialB, serialA};
	const PairState* found = pairs.find(key);
	if (found == nullptr || found->carried) {
		return;
	}
	if (found->trigger) {
		queueEvent(ContactEventKind::TriggerExit, *found);
	}
	erasePair(key, *found);
}

void PhysicsWorld::Impl::addPair(const PairKey& key, const PairState& pair) {
	pairs.insert(key, pair);
	colliders[pair.colliderA].partners.push_back(key.second);
	colliders[pair.colliderB].partners.push_back(key.first);
}

void PhysicsWorld::Impl::erasePair(const PairKey& key, const PairState& pair) {
	std::erase(colliders[pair.colliderA].partners, key.second);
	std::erase(colliders[pair.colliderB].partners, key.first);
	pairs.erase(key);
}

const std::vector<PairKey>& PhysicsWorld::Impl::pairKeysOf(std::uint32_t colliderIndex) {
	const std::uint64_t serial = colliders[colliderIndex].serial;
	pairScratch.clear();
	for (const std::uint64_t partner : colliders[colliderIndex].partners) {
		pairScratch.push_back(serial < partner ? PairKey{serial, partner} : PairKey{partner, serial});
	}
	std::sort(pairScratch.begin(), pairScratch.end());
	return pairScratch;
}

void PhysicsWorld::Impl::queueEvent(ContactEventKind kind, const PairState& pair, Vec2 point, Vec2 normal) {
	const ColliderSlot& a = colliders[pair.colliderA];
	const ColliderSlot& b = colliders[pair.colliderB];
	ContactEvent event;
	event.kind = kind;
	event.colliderA = colliderId(pair.colliderA);
	event.colliderB = colliderId(pair.colliderB);
	event.bodyA = bodyId(a.bodyIndex);
	event.bodyB = bodyId(b.bodyIndex);
	event.keyA = bodyRest[a.bodyIndex].userKey;
	event.keyB = bodyRest[b.bodyIndex].userKey;
	event.point = point;
	event.normal = normal;
	events.push_back(event);
}

void PhysicsWorld::Impl::carryPairsOf(std::uint32_t colliderIndex) {
	for (const PairKey& key : pairKeysOf(colliderIndex)) {
		if (PairState* found = pairs.find(key)) {
			found->carried = true;
			pairs.watch(key);
		}
	}
}

void PhysicsWorld::Impl::dropPairsOf(std::uint32_t colliderIndex) {
	// In key order, as a walk over every pair would meet them.
	for (const PairKey& key : pairKeysOf(colliderIndex)) {
		const PairState* found = pairs.find(key);
		if (found == nullptr) {
			continue;
		}
		if (found->trigger) {
			queueEvent(ContactEventKind::TriggerExit, *found);
		}
		erasePair(key, *found);
	}
}

void PhysicsWorld::Impl::finishStep() {
	// Only triggers and carried pairs have anything to say here; the table walks them in key order.
	const std::uint32_t step = pairs.steps();
	pairs.walk([&](const PairKey& key, const PairState& pair) {
		if (pair.carried) {
			if (pair.trigger) {
				queueEvent(ContactEventKind::TriggerExit, pair);
			}
			erasePair(key, pair);
			return false;
		}
		if (pair.trigger && pair.enteredAt != step) {
			queueEvent(ContactEventKind::TriggerStay, pair);
		}
		return pair.trigger;
	});
}

} // namespace platform
