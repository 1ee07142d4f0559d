#pragma once

// Private to the physics .cpp files: the Box2D side of PhysicsWorld.

#include "platform/physics/physics.h"
#include "platform/physics/physics_pair_table.h"
#include "platform/physics/physics_query_grid.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
	static constexpr std::uint32_t kNoQueryEntry = 0xFFFFFFFFu;

	/// What nearly every call on a body reads, four to a cache line: the handle's check and Box2D's body.
	struct BodySlot {
		b2Body* body = nullptr;
		std::uint32_t generation = 1;
		/// Box2D's enabled flag, kept beside (only setEnabled changes it), so that the queries pass the idle
		/// pooled bodies of a battle over without a trip to Box2D's body.
		bool enabled = false;
	};
	/// The rest of a body, beside its slot (in bodyRest).
	struct BodyRest {
		std::uint64_t userKey = 0;
		float massOverride = 0.0f;
		std::vector<std::uint32_t> colliders;
	};

	struct ColliderSlot {
		b2Fixture* fixture = nullptr; // null while disabled
		// The shape of a collider that can never make a contact (its layer collides with none and its body
		// takes no mass from it): kept out of Box2D, whose tree a level-sized ground box would spoil for
		// everything else, and seen by the queries only.
		std::unique_ptr<b2Shape> queryOnlyShape;
		/// The shape of the fixture or the query-only shape; null while disabled. Kept here, so that the queries'
		/// records are made without a trip through the fixture.
		const b2Shape* builtShape = nullptr;
		std::uint32_t generation = 1;
		bool alive = false;
		/// Whether it waits for a fresh record in the query grid (listed in touchedColliders).
		bool queryTouched = false;
		/// Whether its QueryRecord waits to be made again (listed in staleRecords).
		bool recordStale = false;
		std::uint32_t bodyIndex = 0;
		std::uint64_t serial = 0; // creation order, never reused
		ColliderDef def;
		// The serials of the colliders it has a pair with, so that its pairs are found without a search.
		std::vector<std::uint64_t> partners;

		/// Whether its shape is made (it is enabled), in Box2D or out of it.
		bool built() const { return builtShape != nullptr; }
		const b2Shape* shape() const { return builtShape; }
	};

	/// What the query rebuild reads of a collider and its body, in one line of its own, so that a rebuild walks
	/// one dense array rather than the collider's slot and its body's. Made again before a query whenever
	/// touchQueries said that the slot or its body changed.
	struct alignas(64) QueryRecord {
		const b2Body* body = nullptr;
		const b2Shape* shape = nullptr;
		std::uint64_t userKey = 0;
		std::uint64_t serial = 0;
		b2Vec2 circleCentre{0.0f, 0.0f}; // in the body's axes
		float radius = 0.0f;
		LayerMask layerBit = 0;
		std::uint32_t colliderGeneration = 0;
		std::uint32_t bodyIndex = 0;
		std::uint32_t bodyGeneration = 0;
		bool trigger = false;
		bool circle = false;

		bool operator==(const QueryRecord&) const = default;
	};

	explicit Impl(LayerTable table);
	~Impl() override = default;

	// Box2D callbacks; they only record (no body or fixture changes happen inside a step).
	void BeginContact(b2Contact* contact) override;
	void EndContact(b2Contact* contact) override;
	bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

	// Handles.
	BodySlot* live(BodyId id);
	const BodySlot* live(BodyId id) const;
	ColliderSlot* live(ColliderId id);
	const ColliderSlot* live(ColliderId id) const;
	BodyId bodyId(std::uint32_t index) const { return BodyId{index, bodies[index].generation}; }
	BodyRest& rest(const BodySlot& slot) { return bodyRest[static_cast<std::size_t>(&slot - bodies.data())]; }
	const BodyRest& rest(const BodySlot& slot) const {
		return bodyRest[static_cast<std::size_t>(&slot - bodies.data())];
	}
	ColliderId colliderId(std::uint32_t index) const { return ColliderId{index, colliders[index].generation}; }
	/// The collider slot a fixture belongs to (Box2D offers user data only on a non-const fixture).
	static std::uint32_t indexOf(b2Fixture* fixture) {
		return static_cast<std::uint32_t>(fixture->GetUserData().pointer);
	}
	const ColliderSlot& colliderOf(b2Fixture* fixture) const { return colliders[indexOf(fixture)]; }
	/// Logs and answers true when a change is asked for while the world steps.
	bool refuseWhileStepping(std::string_view what) const;

	// Fixtures and mass.
	/// Whether a collider's shape stays out of Box2D (see ColliderSlot::queryOnlyShape).
	bool queryOnly(const ColliderSlot& slot) const;
	/// Makes the collider's shape: a fixture, or a query-only shape.
	void createFixture(std::uint32_t colliderIndex);
	void destroyFixture(std::uint32_t colliderIndex);
	void applyMassOverride(BodySlot& slot);
	void releaseCollider(std::uint32_t colliderIndex);

	// Pair bookkeeping.
	/// Records a new pair, in the table and with both colliders.
	void addPair(const PairKey& key, const PairState& pair);
	/// Forgets a pair (`pair` is its state in the table).
	void erasePair(const PairKey& key, const PairState& pair);
	/// The keys of a collider's pairs in key order (written to pairScratch).
	const std::vector<PairKey>& pairKeysOf(std::uint32_t colliderIndex);
	void queueEvent(ContactEventKind kind, const PairState& pair, Vec2 point = {}, Vec2 normal = {});
	/// Marks every pair of a collider as carried over a fixture rebuild.
	void carryPairsOf(std::uint32_t colliderIndex);
	/// Ends every remaining pair of a collider (exits for triggers).
	void dropPairsOf(std::uint32_t colliderIndex);
	/// After a step: carried pairs that did not come back exit; trigger pairs still touching stay.
	void finishStep();

	// Queries.
	/// A collider's shape, place, layer or kind changed: its query record goes until the next query.
	void touchQueries(std::uint32_t colliderIndex);
	/// The body moved: its colliders' records go.
	void touchQueries(const BodySlot& body);
	/// The body was enabled or disabled: its colliders' records go and are made again.
	void touchQueriesOfAll(const BodySlot& body);
	/// A new collider slot: nothing of it is filed yet.
	void addQuerySlot();
	/// Whether the grid files a collider, and what of it, as its slot and body stand now.
	bool queryFiledNow(std::uint32_t colliderIndex) const;
	QueryRecord queryRecordNow(std::uint32_t colliderIndex) const;
	/// Brings the query grid up to date before a query.
	void readyQueries();
	void addQueryShape(std::uint32_t colliderIndex);

	LayerTable layers;
	b2World world{b2Vec2(0.0f, 0.0f)};
	std::vector<BodySlot> bodies;
	std::vector<BodyRest> bodyRest;
	std::vector<std::uint32_t> freeBodies;
	std::size_t liveBodies = 0;
	std::vector<ColliderSlot> colliders;
	std::vector<std::uint32_t> freeColliders;
	std::uint64_t nextSerial = 1;
	PairTable pairs;
	std::vector<PairKey> pairScratch;
	std::vector<ContactEvent> events;
	bool stepping = false;
	QueryGrid queryGrid;
	// Beside the collider slots, by their index: the records the rebuild reads, whether each is filed (so
	// that the idle ones cost the rebuild a byte each) and its entry in the grid.
	std::vector<QueryRecord> queryRecords;
	std::vector<std::uint8_t> queryFiled;
	std::vector<std::uint32_t> queryEntries;
	std::vector<std::uint32_t> staleRecords;
	std::vector<std::uint32_t> touchedColliders;
	bool queriesStale = true;
	/// Whether a query came since the last step, and whether one came in the interval before.
	bool queriedSinceStep = false;
	bool queriedBeforeStep = false;
	/// An overlap's hits before they are sorted; kept to save the allocations.
	struct OverlapFound {
		std::uint64_t userKey;
		std::uint64_t serial;
		std::uint32_t entry;
	};
	std::vector<OverlapFound> overlapFound;
};

/// Keeps box2d_timer.cpp (Box2D's timer made silent) in every program that steps a world.
void keepBox2dTimerQuiet();

/// Box2D's vector for a plane vector, and back.
inline b2Vec2 toB2(Vec2 v) {
	return b2Vec2(v.x, v.y);
}
inline Vec2 fromB2(const b2Vec2& v) {
	return Vec2(v.x, v.y);
}

} // namespace platform
