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
	if (const auto found = pairs.find(key); found != pairs.end()) {
		// A rebuilt fixture found its partner again: the pair simply goes on.
		found->second.carried = false;
		return;
	}
	PairState pair;
	pair.colliderA = a;
	pair.colliderB = b;
	pair.trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
	pair.enteredThisStep = true;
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
	const auto found = pairs.find(serialA < serialB ? PairKey{serialA, serialB} : PairKey{serialB, serialA});
	if (found == pairs.end() || found->second.carried) {
		return;
	}
	if (found->second.trigger) {
		queueEvent(ContactEventKind::TriggerExit, found->second);
	}
	erasePair(found);
}

void PhysicsWorld::Impl::addPair(const PairKey& key, const PairState& pair) {
	pairs.emplace(key, pair);
	colliders[pair.colliderA].partners.push_back(key.second);
	colliders[pair.colliderB].partners.push_back(key.first);
}

PhysicsWorld::Impl::PairMap::iterator PhysicsWorld::Impl::erasePair(PairMap::iterator pair) {
	const auto& [key, state] = *pair;
	std::erase(colliders[state.colliderA].partners, key.second);
	std::erase(colliders[state.colliderB].partners, key.first);
	return pairs.erase(pair);
}

const std::vector<PhysicsWorld::Impl::PairKey>& PhysicsWorld::Impl::pairKeysOf(std::uint32_t colliderIndex) {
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
	event.keyA = bodies[a.bodyIndex].userKey;
	event.keyB = bodies[b.bodyIndex].userKey;
	event.point = point;
	event.normal = normal;
	events.push_back(event);
}

void PhysicsWorld::Impl::carryPairsOf(std::uint32_t colliderIndex) {
	for (const PairKey& key : pairKeysOf(colliderIndex)) {
		if (const auto found = pairs.find(key); found != pairs.end()) {
			found->second.carried = true;
		}
	}
}

void PhysicsWorld::Impl::dropPairsOf(std::uint32_t colliderIndex) {
	// In the map's order, as a walk over every pair would meet them.
	for (const PairKey& key : pairKeysOf(colliderIndex)) {
		const auto found = pairs.find(key);
		if (found == pairs.end()) {
			continue;
		}
		if (found->second.trigger) {
			queueEvent(ContactEventKind::TriggerExit, found->second);
		}
		erasePair(found);
	}
}

void PhysicsWorld::Impl::finishStep() {
	for (auto it = pairs.begin(); it != pairs.end();) {
		PairState& pair = it->second;
		if (pair.carried) {
			if (pair.trigger) {
				queueEvent(ContactEventKind::TriggerExit, pair);
			}
			it = erasePair(it);
			continue;
		}
		if (pair.trigger && !pair.enteredThisStep) {
			queueEvent(ContactEventKind::TriggerStay, pair);
		}
		pair.enteredThisStep = false;
		++it;
	}
}

} // namespace platform
