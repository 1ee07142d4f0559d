/*
 * Exercises the 2D physics world through its public interface: contact events, layer filtering,
 * overlap and ray queries, and the lifetime and motion of bodies. The fixture owns a world with a
 * small layer table; tests build bodies and colliders through its helpers, step at a fixed rate
 * and compare what comes back. Events and hits are matched to bodies by the user keys given at
 * creation, so expectations do not depend on slot numbers unless slot reuse is the subject. The
 * stepping helper drains the event queue after each step, so a count covers the steps and changes
 * since the last drain.
 */
#include "platform/physics/physics.h"

#include "platform/physics/plane.h"
#include "support/log_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

using platform::BodyDef;
using platform::BodyId;
using platform::BodyType;
using platform::ColliderDef;
using platform::ColliderId;
using platform::ContactEvent;
using platform::ContactEventKind;
using platform::PhysicsWorld;
using platform::QueryFilter;
using platform::ShapeType;
using platform::Vec2;

// Fifty steps make one second. Speeds, distances and step counts in the tests are worked out from
// this value, so changing it shifts when bodies meet and part.
constexpr float kStep = 0.02f;
constexpr int kUnit = 1;
constexpr int kWall = 2;
constexpr int kGhost = 3; // collides with nothing
constexpr int kShot = 4; // hits walls, passes units

// Pairs not set here keep the table's default. The tests rely on that default letting units touch
// units and walls, since only the rows for kGhost and kShot are written.
platform::LayerTable testLayers() {
	platform::LayerTable table;
	table.setName(kUnit, "Unit");
	table.setName(kWall, "Wall");
	table.setName(kGhost, "Ghost");
	table.setName(kShot, "Shot");
	for (int layer = 0; layer < platform::kLayerCount; ++layer) {
		// The ghost row is cleared against all layers, itself included, while the shot row is left
		// true for kWall alone.
		table.setCollides(kGhost, layer, false);
		table.setCollides(kShot, layer, layer == kWall);
	}
	return table;
}

// The cast from the iterator's signed difference type lets results be compared with plain int
// literals.
int countKind(const std::vector<ContactEvent>& events, ContactEventKind kind) {
	return static_cast<int>(
		std::count_if(events.begin(), events.end(), [&](const ContactEvent& e) { return e.kind == kind; }));
}

// Holds one world per test and wraps its creation calls, so that a test names only the values it
// depends on. The defaults matter: a circle is a solid on kUnit and a box is a solid on kWall, so
// a trigger box for units has to pass both the layer and the flag.
class PhysicsTest : public ::testing::Test {
protected:
	// The key is what events and query hits report back, which is how a test tells the bodies
	// apart. Keys need not be unique; some tests give two bodies the same one when only the count
	// matters.
	BodyId body(BodyType type, Vec2 position, std::uint64_t key) {
		BodyDef def;
		def.type = type;
		def.position = position;
		def.userKey = key;
		return world.createBody(def);
	}

	ColliderId circle(BodyId owner, float radius, int layer = kUnit, bool trigger = false) {
		ColliderDef def;
		def.shape = ShapeType::Circle;
		def.radius = radius;
		def.layer = layer;
		def.isTrigger = trigger;
		return world.createCollider(owner, def);
	}

	ColliderId box(BodyId owner, Vec2 halfExtents, int layer = kWall, bool trigger = false) {
		ColliderDef def;
		def.shape = ShapeType::Box;
		def.halfExtents = halfExtents;
		def.layer = layer;
		def.isTrigger = trigger;
		return world.createCollider(owner, def);
	}

	/// Steps `count` times and returns every event taken after each step.
	std::vector<ContactEvent> step(int count = 1) {
		// Changes such as destroying a collider can queue events before the next step. The first
		// drain picks those up too, so an exit caused just before this call is part of the result.
		std::vector<ContactEvent> all;
		for (int i = 0; i < count; ++i) {
			world.step(kStep);
			const std::vector<ContactEvent> taken = world.takeEvents();
			all.insert(all.end(), taken.begin(), taken.end());
		}
		return all;
	}

	/// A fresh world for the next case of a table (the `world` reference stays valid).
	void resetWorld() { m_world.emplace(testLayers()); }

	// Must be declared before the reference below, because members are initialised in declaration
	// order and the reference binds to the world inside this optional. Emplacing builds the new
	// world in the same storage, but body and collider handles from the old world must not be
	// carried over.
	std::optional<PhysicsWorld> m_world{std::in_place, testLayers()};
	PhysicsWorld& world = *m_world;
};

// ---- Contact events ----

TEST_F(PhysicsTest, TriggerReportsEnterOncePerPairStaysEachStepAndExitsOnSeparation) {
	const BodyId zone = body(BodyType::Static, Vec2(0.0f, 0.0f), 1);
	box(zone, Vec2(1.0f, 1.0f), kUnit, true);
	const BodyId walker = body(BodyType::Dynamic, Vec2(-3.0f, 0.0f), 2);
	circle(walker, 0.25f);
	world.setVelocity(walker, Vec2(5.0f, 0.0f)); // 0.1 m per step: crosses the 2.5 m overlap in 25 steps

	int enters = 0;
	int stays = 0;
	int exits = 0;
	int stepsInside = 0;
	// 100 steps carry the walker 10 m, from x = -3 to x = 7. That is well past the zone, whose
	// contact range ends at 1.25 (half width 1 plus radius 0.25), so the exit falls inside the
	// loop.
	for (int i = 0; i < 100; ++i) {
		const std::vector<ContactEvent> events = step();
		enters += countKind(events, ContactEventKind::TriggerEnter);
		stays += countKind(events, ContactEventKind::TriggerStay);
		exits += countKind(events, ContactEventKind::TriggerExit);
		for (const ContactEvent& e : events) {
			// Which side of the pair is A is left open here; only the two keys matter.
			EXPECT_TRUE((e.keyA == 1 && e.keyB == 2) || (e.keyA == 2 && e.keyB == 1));
		}
		// Counted after the step's events are added, so the entering step counts as inside and the
		// exit step does not. The entering step reports an enter but no stay, hence the minus one
		// below.
		stepsInside += enters > exits ? 1 : 0;
	}
	EXPECT_EQ(enters, 1);
	EXPECT_EQ(exits, 1);
	EXPECT_EQ(stays, stepsInside - 1); // every step inside after the entering one
	EXPECT_GT(stays, 20);
}

TEST_F(PhysicsTest, EachColliderOfABodyIsItsOwnPair) {
	const BodyId zone = body(BodyType::Static, Vec2(0.0f, 0.0f), 1);
	box(zone, Vec2(2.0f, 2.0f), kUnit, true);
	const BodyId unit = body(BodyType::Dynamic, Vec2(0.0f, 0.0f), 2);
	const ColliderId first = circle(unit, 0.3f);
	const ColliderId second = circle(unit, 0.5f);

	const std::vector<ContactEvent> events = step();
	// Asserted rather than expected, because the two entries of the list below are read by index.
	ASSERT_EQ(countKind(events, ContactEventKind::TriggerEnter), 2);
	std::vector<ColliderId> seen;
	for (const ContactEvent& e : events) {
		// The unit's collider may be on either side of the pair, so the side is picked by
		// comparing with both of its handles.
		seen.push_back(e.colliderA == first || e.colliderA == second ? e.colliderA : e.colliderB);
	}
	EXPECT_NE(seen[0], seen[1]);
}

using Change = void (*)(PhysicsWorld&, BodyId unit, ColliderId collider);

// One way to break contact and its inverse. Plain function pointers are enough because the lambdas
// in the table capture nothing; everything they act on comes in as arguments.
struct LeaveCase {
	const char* name;
	Change leave;
	Change comeBack; // null when leaving cannot be undone
};

// Every way a body can stop touching a volume must report the exit exactly once, and undoing it the enter.
const LeaveCase kLeaveCases[] = {
	{"destroy body", [](PhysicsWorld& w, BodyId b, ColliderId) { w.destroyBody(b); }, nullptr},
	{"destroy collider", [](PhysicsWorld& w, BodyId, ColliderId c) { w.destroyCollider(c); }, nullptr},
	{"disable collider", [](PhysicsWorld& w, BodyId, ColliderId c) { w.setEnabled(c, false); },
	 [](PhysicsWorld& w, BodyId, ColliderId c) { w.setEnabled(c, true); }},
	{"disable body", [](PhysicsWorld& w, BodyId b, ColliderId) { w.setEnabled(b, false); },
	 [](PhysicsWorld& w, BodyId b, ColliderId) { w.setEnabled(b, true); }},
	{"teleport away", [](PhysicsWorld& w, BodyId b, ColliderId) { w.setPosition(b, Vec2(50.0f, 0.0f)); },
	 [](PhysicsWorld& w, BodyId b, ColliderId) { w.setPosition(b, Vec2(0.0f)); }},
	{"layer that ignores it", [](PhysicsWorld& w, BodyId, ColliderId c) { w.setLayer(c, kGhost); },
	 [](PhysicsWorld& w, BodyId, ColliderId c) { w.setLayer(c, kUnit); }},
};

TEST_F(PhysicsTest, EveryWayOfLeavingATriggerReportsOneExitAndComingBackOneEnter) {
	for (const LeaveCase& c : kLeaveCases) {
		SCOPED_TRACE(c.name);
		// Some rows destroy the unit or move it 50 m away, so each row starts from an empty world.
		resetWorld();
		const BodyId zone = body(BodyType::Static, Vec2(0.0f, 0.0f), 1);
		box(zone, Vec2(1.0f, 1.0f), kUnit, true);
		const BodyId unit = body(BodyType::Dynamic, Vec2(0.0f, 0.0f), 2);
		const ColliderId collider = circle(unit, 0.3f);
		ASSERT_EQ(countKind(step(), ContactEventKind::TriggerEnter), 1);

		c.leave(world, unit, collider);
		// Three steps instead of one, so that an exit repeated on a later step would raise the
		// count above one. Stays must be zero as well: the pair has to be gone from the first step
		// after the change.
		std::vector<ContactEvent> events = step(3);
		EXPECT_EQ(countKind(events, ContactEventKind::TriggerExit), 1);
		EXPECT_EQ(countKind(events, ContactEventKind::TriggerEnter), 0);
		EXPECT_EQ(countKind(events, ContactEventKind::TriggerStay), 0);
		if (c.comeBack == nullptr) {
			continue;
		}
		c.comeBack(world, unit, collider);
		events = step(3);
		EXPECT_EQ(countKind(events, ContactEventKind::TriggerEnter), 1);
		EXPECT_EQ(countKind(events, ContactEventKind::TriggerExit), 0);
	}
}

TEST_F(PhysicsTest, ATriggerThatGoesReportsEachOfItsPairsOnceAndLeavesTheOthers) {
	// Two overlapping zones and five units apart inside both.
	std::vector<BodyId> units;
	for (int i = 0; i < 5; ++i) {
		// The units are 0.3 m apart with radius 0.1, which leaves 0.1 m between neighbours. They
		// never touch each other, so the events counted below all come from the zones.
		units.push_back(body(BodyType::Dynamic, Vec2(0.3f * static_cast<float>(i), 0.0f), 10 + i));
		circle(units.back(), 0.1f);
	}
	const BodyId zones = body(BodyType::Static, Vec2(0.0f), 1);
	const ColliderId first = box(zones, Vec2(2.0f, 2.0f), kUnit, true);
	box(zones, Vec2(3.0f, 3.0f), kUnit, true);
	// Five units in each of two zones give ten pairs. The zones share one body and make no pair
	// with each other.
	ASSERT_EQ(countKind(step(), ContactEventKind::TriggerEnter), 10);

	world.destroyCollider(first);
	// Taken without a step: destroying the collider queues its exits at once, while the keys of
	// both sides can still be reported.
	const std::vector<ContactEvent> gone = world.takeEvents();
	ASSERT_EQ(gone.size(), 5u);
	std::vector<std::uint64_t> left;
	for (const ContactEvent& e : gone) {
		EXPECT_EQ(e.kind, ContactEventKind::TriggerExit);
		left.push_back(e.keyA == 1 ? e.keyB : e.keyA);
	}
	// Sorted first because the order of these exits is not part of what is checked, only that each
	// unit appears once.
	std::sort(left.begin(), left.end());
	EXPECT_EQ(left, (std::vector<std::uint64_t>{10, 11, 12, 13, 14}));
	// The second zone keeps its pairs; a new zone in the freed slot starts with none of the old ones.
	const ColliderId reused = box(zones, Vec2(2.0f, 2.0f), kUnit, true);
	// The reused slot is the point of this part. If pairs were tied to the slot index alone, the
	// old pairs of the destroyed zone could pass to the new one and show up as stays instead of
	// five fresh enters.
	EXPECT_EQ(reused.index, first.index);
	const std::vector<ContactEvent> after = step();
	EXPECT_EQ(countKind(after, ContactEventKind::TriggerEnter), 5);
	EXPECT_EQ(countKind(after, ContactEventKind::TriggerStay), 5);
	EXPECT_EQ(countKind(after, ContactEventKind::TriggerExit), 0);
	world.destroyBody(units[2]);
	EXPECT_EQ(countKind(world.takeEvents(), ContactEventKind::TriggerExit), 2) << "one per zone it was in";
	// Four units are left in two zones, which makes eight stays. The exits of the destroyed unit
	// were drained on the line before and must not come again.
	EXPECT_EQ(countKind(step(), ContactEventKind::TriggerStay), 8);
}

TEST_F(PhysicsTest, ReenablingATriggerReportsTheBodiesAlreadyInside) {
	const BodyId flame = body(BodyType::Dynamic, Vec2(0.0f, 0.0f), 1);
	const ColliderId volume = circle(flame, 2.0f, kUnit, true);
	// The zombies stand 1 m apart with radius 0.3, so they do not touch each other, and both lie
	// within the 2 m volume.
	for (const float x : {0.5f, -0.5f}) {
		const BodyId zombie = body(BodyType::Dynamic, Vec2(x, 1.0f), 10);
		circle(zombie, 0.3f);
	}
	ASSERT_EQ(countKind(step(), ContactEventKind::TriggerEnter), 2);

	world.setEnabled(volume, false);
	EXPECT_EQ(countKind(step(2), ContactEventKind::TriggerExit), 2);
	// The filter asks for triggers too, so the volume would be a third hit if it were still
	// enabled.
	EXPECT_TRUE(world.overlapCircle(Vec2(0.0f), 2.0f, QueryFilter{platform::kAllLayers, true}).size() == 2)
		<< "a disabled volume is out of queries too";

	world.setEnabled(volume, true);
	const std::vector<ContactEvent> events = step();
	// The bodies have not moved since the volume was switched off. Enabling it must find them
	// again as new pairs, not wait for one of them to cross the edge.
	EXPECT_EQ(countKind(events, ContactEventKind::TriggerEnter), 2);
	EXPECT_EQ(countKind(events, ContactEventKind::TriggerStay), 0);
}

TEST_F(PhysicsTest, GrowingARadiusKeepsPairsInsideAndReportsNewcomers) {
	const BodyId mine = body(BodyType::Dynamic, Vec2(0.0f, 0.0f), 1);
	const ColliderId blast = circle(mine, 1.0f, kUnit, true);
	const BodyId nearZombie = body(BodyType::Static, Vec2(0.5f, 0.0f), 2);
	circle(nearZombie, 0.2f);
	const BodyId farZombie = body(BodyType::Static, Vec2(3.0f, 0.0f), 3);
	circle(farZombie, 0.2f);
	ASSERT_EQ(countKind(step(), ContactEventKind::TriggerEnter), 1);

	// The far zombie's near edge is at 3 - 0.2 = 2.8, outside radius 1 but inside radius 4. The
	// near one was already touching, so it must report a stay; an exit followed by an enter would
	// mean the resize had dropped its pair.
	world.setRadius(blast, 4.0f);
	const std::vector<ContactEvent> events = step();
	ASSERT_EQ(countKind(events, ContactEventKind::TriggerEnter), 1);
	EXPECT_EQ(countKind(events, ContactEventKind::TriggerExit), 0);
	EXPECT_EQ(countKind(events, ContactEventKind::TriggerStay), 1);
	const auto enter = std::find_if(events.begin(), events.end(),
									[](const ContactEvent& e) { return e.kind == ContactEventKind::TriggerEnter; });
	EXPECT_TRUE(enter->keyA == 3 || enter->keyB == 3);

	world.setRadius(blast, 0.1f);
	// The near zombie's edge is at 0.5 - 0.2 = 0.3, beyond the new radius of 0.1, so both pairs
	// end.
	EXPECT_EQ(countKind(step(), ContactEventKind::TriggerExit), 2);
}

TEST_F(PhysicsTest, AStepsEndReportsStaysAndExitsInTheOrderTheCollidersWereMade) {
	// The order colliders were made in, against their slots: the first slot is freed and taken again late.
	std::map<std::uint32_t, int> madeAs; // collider slot -> place in the order made
	int made = 0;
	// Has to be called once per collider right after it is made, since the counter is the place in
	// the creation order. The collider on the body to be destroyed is left out, so its slot has no
	// entry until a later collider takes it.
	auto note = [&](ColliderId c) { madeAs[c.index] = made++; };
	const BodyId gone = body(BodyType::Static, Vec2(40.0f, 0.0f), 99);
	circle(gone, 0.2f);
	std::vector<ColliderId> zones;
	ColliderId blast;
	for (int i = 0; i < 6; ++i) {
		// Freed only now, after seven colliders have been noted (places 0 to 6). The next unit
		// takes the slot and gets place 7, so sorting by slot and sorting by creation order give
		// different results.
		if (i == 4) {
			world.destroyBody(gone);
		}
		// Units are 0.5 m apart with radius 0.2, so they make no pairs among themselves and only
		// the zones and the blast add to the counts.
		const BodyId unit = body(BodyType::Dynamic, Vec2(0.5f * static_cast<float>(i) - 1.2f, 0.3f), 10 + i);
		note(circle(unit, 0.2f));
		if (i % 2 == 0) {
			zones.push_back(circle(body(BodyType::Static, Vec2(0.0f), 20 + i), 3.0f, kUnit, true));
			note(zones.back());
		}
		if (i == 3) {
			blast = circle(body(BodyType::Dynamic, Vec2(0.0f, -0.2f), 30), 3.0f, kUnit, true);
			note(blast);
		}
	}
	ASSERT_GT(madeAs.at(0), 5) << "a later collider took the freed first slot";
	auto isZone = [&](ColliderId c) { return std::find(zones.begin(), zones.end(), c) != zones.end(); };
	// Each zone holds the six units and the blast; the blast holds the units too.
	ASSERT_EQ(countKind(step(), ContactEventKind::TriggerEnter), 3 * 7 + 6);

	// Shrunk, the blast's pairs are carried through the step: those with the units exit at its end, among the
	// stays, and those with the zones are found again and stay.
	world.setRadius(blast, 0.01f);
	const std::vector<ContactEvent> events = step();
	ASSERT_EQ(countKind(events, ContactEventKind::TriggerStay), 3 * 7);
	ASSERT_EQ(countKind(events, ContactEventKind::TriggerExit), 6);
	ASSERT_EQ(events.size(), 3u * 7u + 6u);
	std::vector<std::pair<int, int>> order;
	for (const ContactEvent& e : events) {
		const int a = madeAs.at(e.colliderA.index);
		const int b = madeAs.at(e.colliderB.index);
		EXPECT_LT(a, b) << "A is the older collider";
		const bool blastAndUnit =
			(e.colliderA == blast || e.colliderB == blast) && !isZone(e.colliderA) && !isZone(e.colliderB);
		// Holds in both directions: each blast and unit pair must exit, and every other pair must
		// stay.
		EXPECT_EQ(e.kind == ContactEventKind::TriggerExit, blastAndUnit);
		order.emplace_back(a, b);
	}
	// Pairs compare by the older collider first and the younger second. The exits have to fall in
	// their places among the stays, so reporting all stays and then all exits would fail. Once the
	// list is sorted, a pair reported twice would be adjacent, which is what the next check looks
	// for.
	EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
	EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end()) << "each pair once";
}

TEST_F(PhysicsTest, SwitchingTheBodyTypeKeepsPairsThatStillTouch) {
	const BodyId volume = body(BodyType::Dynamic, Vec2(0.0f, 0.0f), 1);
	circle(volume, 1.0f, kUnit, true);
	const BodyId hero = body(BodyType::Dynamic, Vec2(0.2f, 0.0f), 2);
	circle(hero, 0.3f);
	ASSERT_EQ(countKind(step(), ContactEventKind::TriggerEnter), 1);

	// The bodies still overlap after the switch, so the change of type must be seen as a stay,
	// even if the contact is rebuilt underneath.
	world.setType(hero, BodyType::Kinematic); // still sees the dynamic volume
	std::vector<ContactEvent> events = step();
	EXPECT_EQ(countKind(events, ContactEventKind::TriggerEnter), 0);
	EXPECT_EQ(countKind(events, ContactEventKind::TriggerExit), 0);
	EXPECT_EQ(countKind(events, ContactEventKind::TriggerStay), 1);

	world.setType(volume, BodyType::Static); // static against kinematic: Box2D has no contact
	EXPECT_EQ(countKind(step(), ContactEventKind::TriggerExit), 1);
}

TEST_F(PhysicsTest, SwitchingSolidToTriggerReportsThePairAsTheNewKind) {
	const BodyId mark = body(BodyType::Dynamic, Vec2(0.0f, 0.0f), 1);
	const ColliderId collider = circle(mark, 1.0f, kUnit, true);
	const BodyId zombie = body(BodyType::Static, Vec2(0.5f, 0.0f), 2);
	circle(zombie, 0.3f);
	ASSERT_EQ(countKind(step(), ContactEventKind::TriggerEnter), 1);

	// The switch goes from trigger to solid while the shapes overlap. The old pair ends with the
	// kind it began with, and the same step opens it again as a collision, so a listener for
	// either kind sees a balanced sequence.
	world.setTrigger(collider, false);
	const std::vector<ContactEvent> events = step();
	EXPECT_EQ(countKind(events, ContactEventKind::TriggerExit), 1);
	EXPECT_EQ(countKind(events, ContactEventKind::CollisionEnter), 1);
	EXPECT_FALSE(world.isTrigger(collider));
}

TEST_F(PhysicsTest, FastBulletHitsAThinStaticWallWithTheContactPoint) {
	const BodyId wall = body(BodyType::Static, Vec2(5.0f, 0.0f), 1);
	box(wall, Vec2(0.05f, 2.0f)); // thinner than one step of travel
	BodyDef def;
	def.type = BodyType::Dynamic;
	def.bullet = true;
	def.velocity = Vec2(40.0f, 0.0f); // 0.8 m per step
	def.userKey = 2;
	const BodyId bullet = world.createBody(def);
	circle(bullet, 0.05f, kShot);

	std::vector<ContactEvent> hits;
	// The near face of the wall is at x = 4.95. At 0.8 m per step the bullet reaches it in the
	// seventh step, so 20 is only a limit for the case where no hit comes. The whole step that has
	// the first hit is still scanned, so a duplicate in it would be caught by the size check.
	for (int i = 0; i < 20 && hits.empty(); ++i) {
		for (const ContactEvent& e : step()) {
			if (e.kind == ContactEventKind::CollisionEnter) {
				hits.push_back(e);
			}
		}
	}
	ASSERT_EQ(hits.size(), 1u);
	const ContactEvent& hit = hits[0];
	EXPECT_NEAR(hit.point.x, 4.95f, 0.06f);
	EXPECT_NEAR(hit.point.y, 0.0f, 0.06f);
	// The normal points from A toward B: from the bullet into the wall when the bullet is A.
	const float intoWall = hit.keyA == 2 ? 1.0f : -1.0f;
	EXPECT_NEAR(hit.normal.x, intoWall, 1e-3f);
	EXPECT_LT(world.position(bullet).x, 5.0f) << "the bullet tunnelled through the wall";
	// Goes on after the hit, while the bullet may still rest against the wall, to see that the
	// contact is not reported as new again.
	EXPECT_EQ(countKind(step(5), ContactEventKind::CollisionEnter), 0) << "one enter per pair";
}

// ---- Layers ----

TEST_F(PhysicsTest, LayerMatrixDecidesWhichBodiesCollide) {
	struct Case {
		int layerA;
		int layerB;
		bool collide;
	};
	const Case cases[] = {{kUnit, kUnit, true}, {kUnit, kGhost, false}, {kShot, kUnit, false}, {kShot, kWall, true}};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.layerA << " vs " << c.layerB);
		resetWorld();
		const BodyId a = body(BodyType::Dynamic, Vec2(-1.0f, 0.0f), 1);
		circle(a, 0.5f, c.layerA);
		const BodyId b = body(BodyType::Dynamic, Vec2(1.0f, 0.0f), 2);
		circle(b, 0.5f, c.layerB);
		// The bodies close at 4 m/s over a 1 m gap and meet after about a quarter of a second. In
		// the full second each would travel 2 m, so a pair that does not collide ends with its
		// places swapped: a at x = 1 and b at x = -1.
		world.setVelocity(a, Vec2(2.0f, 0.0f));
		world.setVelocity(b, Vec2(-2.0f, 0.0f));
		const std::vector<ContactEvent> events = step(50);
		EXPECT_EQ(countKind(events, ContactEventKind::CollisionEnter), c.collide ? 1 : 0);
		EXPECT_EQ(world.position(a).x < world.position(b).x, c.collide) << "solid bodies must not pass";
	}
}

// ---- Queries ----

TEST_F(PhysicsTest, OverlapOrderFollowsUserKeysWhateverTheCreationOrder) {
	// Neither rising nor falling, so creation order cannot pass for key order by chance.
	for (const std::uint64_t key : {7u, 3u, 9u, 1u, 5u}) {
		const BodyId b = body(BodyType::Static, Vec2(static_cast<float>(key) * 0.1f, 0.0f), key);
		circle(b, 0.2f);
	}
	// One body with two colliders gives two hits with the same key. The tie is settled by creation
	// order, which the checks on entries 2 and 3 fix.
	const BodyId two = body(BodyType::Static, Vec2(0.0f, 0.5f), 4);
	const ColliderId firstMade = circle(two, 0.2f);
	const ColliderId secondMade = circle(two, 0.3f);

	const std::vector<platform::OverlapHit> hits = world.overlapCircle(Vec2(0.0f), 3.0f);
	std::vector<std::uint64_t> keys;
	for (const platform::OverlapHit& hit : hits) {
		keys.push_back(hit.userKey);
	}
	EXPECT_EQ(keys, (std::vector<std::uint64_t>{1, 3, 4, 4, 5, 7, 9}));
	EXPECT_EQ(hits[2].collider, firstMade);
	EXPECT_EQ(hits[3].collider, secondMade);
}

TEST_F(PhysicsTest, OverlapUsesTheExactShapeAndTheFilter) {
	// The centre is about 1.414 from the origin, so the nearest point is at 1.114, outside the
	// query radius of 1. Its bounding box starts at 0.7 on both axes and does overlap the query's
	// box, so a test on boxes alone would report it.
	const BodyId corner = body(BodyType::Static, Vec2(1.0f, 1.0f), 1);
	circle(corner, 0.3f); // inside the query's box, outside its circle
	const BodyId wall = body(BodyType::Static, Vec2(0.5f, 0.0f), 2);
	box(wall, Vec2(0.2f, 0.2f));
	const BodyId zone = body(BodyType::Static, Vec2(-0.5f, 0.0f), 3);
	box(zone, Vec2(0.2f, 0.2f), kUnit, true);

	struct Case {
		QueryFilter filter;
		std::vector<std::uint64_t> keys;
	};
	// The default filter leaves triggers out. With the kUnit bit the solid circle in the corner
	// also passes the filter, so its absence from the third row is due to its shape alone.
	const Case cases[] = {
		{QueryFilter{}, {2}},
		{QueryFilter{platform::kAllLayers, true}, {2, 3}},
		{QueryFilter{platform::layerBit(kUnit), true}, {3}},
		{QueryFilter{platform::layerBit(kGhost), true}, {}},
	};
	for (const Case& c : cases) {
		std::vector<std::uint64_t> keys;
		for (const platform::OverlapHit& hit : world.overlapCircle(Vec2(0.0f), 1.0f, c.filter)) {
			keys.push_back(hit.userKey);
		}
		EXPECT_EQ(keys, c.keys);
	}
}

class RayTest : public PhysicsTest {
protected:
	void SetUp() override {
		// Created far to near, so that tree order and distance order differ.
		for (const float x : {8.0f, 6.0f, 4.0f}) {
			const BodyId wall = body(BodyType::Static, Vec2(x, 0.0f), static_cast<std::uint64_t>(x));
			box(wall, Vec2(0.5f, 1.0f));
		}
		const BodyId zone = body(BodyType::Static, Vec2(2.0f, 0.0f), 2);
		box(zone, Vec2(0.5f, 1.0f), kUnit, true);
	}
};

TEST_F(RayTest, FirstHitSkipsTriggersUnlessAsked) {
	// The direction has length 2 on purpose: the distance must still come out as 3.5 m, so it is
	// measured in world units and not in multiples of the direction.
	const std::optional<platform::RayHit> solid = world.rayCast(Vec2(0.0f), Vec2(2.0f, 0.0f), 20.0f);
	ASSERT_TRUE(solid);
	EXPECT_EQ(solid->userKey, 4u);
	EXPECT_NEAR(solid->distance, 3.5f, 1e-3f);
	EXPECT_NEAR(solid->point.x, 3.5f, 1e-3f);
	EXPECT_NEAR(solid->normal.x, -1.0f, 1e-3f);

	const std::optional<platform::RayHit> any =
		world.rayCast(Vec2(0.0f), Vec2(1.0f, 0.0f), 20.0f, QueryFilter{platform::kAllLayers, true});
	ASSERT_TRUE(any);
	EXPECT_EQ(any->userKey, 2u);

	// The trigger at 1.5 is within reach but skipped by the default filter, and the first wall
	// starts at 3.5.
	EXPECT_FALSE(world.rayCast(Vec2(0.0f), Vec2(1.0f, 0.0f), 3.0f)) << "too short to reach";
	EXPECT_FALSE(world.rayCast(Vec2(0.0f), Vec2(0.0f), 20.0f)) << "no direction";
}

TEST_F(RayTest, AllHitsComeNearestFirst) {
	std::vector<std::uint64_t> keys;
	std::vector<float> distances;
	for (const platform::RayHit& hit :
		 world.rayCastAll(Vec2(0.0f), Vec2(1.0f, 0.0f), 20.0f, QueryFilter{platform::kAllLayers, true})) {
		keys.push_back(hit.userKey);
		distances.push_back(hit.distance);
	}
	EXPECT_EQ(keys, (std::vector<std::uint64_t>{2, 4, 6, 8}));
	EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
}

TEST_F(RayTest, RayFromInsideAColliderDoesNotReportIt) {
	// Starts at the centre of the wall with key 4, so only the walls at 6 and 8 are left ahead.
	const std::vector<platform::RayHit> hits = world.rayCastAll(Vec2(4.0f, 0.0f), Vec2(1.0f, 0.0f), 20.0f);
	ASSERT_EQ(hits.size(), 2u);
	EXPECT_EQ(hits[0].userKey, 6u);
}

TEST_F(RayTest, LineCastAnswersWhetherTheSegmentIsBlocked) {
	EXPECT_TRUE(world.lineCast(Vec2(0.0f), Vec2(10.0f, 0.0f)));
	EXPECT_FALSE(world.lineCast(Vec2(0.0f), Vec2(3.0f, 0.0f))) << "the trigger alone does not block";
	EXPECT_TRUE(world.lineCast(Vec2(0.0f), Vec2(3.0f, 0.0f), QueryFilter{platform::kAllLayers, true}));
	// The only collider on kUnit here is the trigger zone, and this filter leaves triggers out, so
	// nothing can block the segment.
	EXPECT_FALSE(world.lineCast(Vec2(0.0f), Vec2(10.0f, 0.0f), QueryFilter{platform::layerBit(kUnit), false}));
	EXPECT_FALSE(world.lineCast(Vec2(0.0f, 5.0f), Vec2(10.0f, 5.0f)));
	// A segment of zero length has no direction and must answer false.
	EXPECT_FALSE(world.lineCast(Vec2(1.0f), Vec2(1.0f)));
}

// ---- Bodies and handles ----

TEST_F(PhysicsTest, HandlesReadAsGoneAfterDestroyEvenWhenTheSlotIsReused) {
	const BodyId first = body(BodyType::Dynamic, Vec2(0.0f), 1);
	const ColliderId firstCollider = circle(first, 0.5f);
	world.destroyBody(first);
	EXPECT_FALSE(world.exists(first));
	// Destroying a body takes its colliders with it, so their handles go stale without a separate
	// call.
	EXPECT_FALSE(world.exists(firstCollider));

	const BodyId second = body(BodyType::Dynamic, Vec2(3.0f, 0.0f), 2);
	const ColliderId secondCollider = circle(second, 0.5f);
	// Without slot reuse the checks after it would prove little: the old and new handles share an
	// index, and only the rest of the handle tells them apart.
	EXPECT_EQ(second.index, first.index);
	EXPECT_FALSE(world.exists(first));
	EXPECT_FALSE(world.exists(firstCollider));
	EXPECT_TRUE(world.exists(secondCollider));
	world.setVelocity(first, Vec2(9.0f, 0.0f)); // ignored: must not move the new body
	EXPECT_EQ(world.velocity(second), Vec2(0.0f));
	EXPECT_EQ(world.bodyCount(), 1u);
}

TEST_F(PhysicsTest, BodyYawAndLocalPointsFollowThePlaneMapping) {
	for (const float degrees : {0.0f, 90.0f, -135.0f}) {
		SCOPED_TRACE(degrees);
		const float yaw = degrees * platform::kDegToRad;
		BodyDef def;
		def.type = BodyType::Dynamic;
		def.position = Vec2(2.0f, 3.0f);
		def.yaw = yaw;
		const BodyId b = world.createBody(def);
		// Compared modulo a full turn, because a returned yaw may differ from the one given by 2
		// pi and still mean the same heading.
		EXPECT_NEAR(std::remainder(world.yaw(b) - yaw, 2.0f * platform::kPi), 0.0f, 1e-5f);
		const Vec2 ahead = world.worldPoint(b, Vec2(0.0f, 1.0f)) - def.position;
		EXPECT_NEAR(ahead.x, platform::planeForward(yaw).x, 1e-5f);
		EXPECT_NEAR(ahead.y, platform::planeForward(yaw).y, 1e-5f);
	}
	// A positive yaw rate turns +z toward +x.
	BodyDef spinner;
	spinner.type = BodyType::Dynamic;
	spinner.angularVelocity = 1.0f;
	const BodyId b = world.createBody(spinner);
	circle(b, 0.5f);
	step(10);
	// 1 rad/s over 10 steps of 0.02 s turns the body by 0.2 rad.
	EXPECT_NEAR(world.yaw(b), 0.2f, 1e-3f);
	EXPECT_GT(world.worldPoint(b, Vec2(0.0f, 1.0f)).x, 0.0f);
}

TEST_F(PhysicsTest, MassOverrideSurvivesColliderChanges) {
	BodyDef def;
	def.type = BodyType::Dynamic;
	def.mass = 1500.0f;
	const BodyId car = world.createBody(def);
	box(car, Vec2(1.0f, 2.0f));
	EXPECT_FLOAT_EQ(world.mass(car), 1500.0f);
	// Box2D derives a body's mass from its shapes when they change. Adding and then removing a
	// collider goes through both kinds of change, and the given mass must hold after each.
	const ColliderId bumper = circle(car, 0.5f);
	world.destroyCollider(bumper);
	EXPECT_FLOAT_EQ(world.mass(car), 1500.0f);

	// 3000 / 1500 = 2 m/s, so the override is what the motion uses and not just what the getter
	// returns.
	world.applyImpulse(car, Vec2(3000.0f, 0.0f));
	EXPECT_NEAR(world.velocity(car).x, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, InvalidShapesAreRefusedWithoutACollider) {
	const BodyId b = body(BodyType::Dynamic, Vec2(0.0f), 1);
	ColliderDef concave;
	concave.shape = ShapeType::Polygon;
	// The third point lies above the bottom edge and dents the outline inward. The next shape has
	// its three points on one line and so encloses no area.
	concave.points = {Vec2(0, 0), Vec2(2, 0), Vec2(1, 0.2f), Vec2(2, 2), Vec2(0, 2)};
	ColliderDef flat;
	flat.shape = ShapeType::Polygon;
	flat.points = {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0)};
	ColliderDef noRadius;
	noRadius.radius = 0.0f;
	ColliderDef badLayer;
	badLayer.layer = 32;
	// Created before the loop so that it is in place when the refusals are logged. Each refused
	// definition must add one message, which makes four.
	testing_support::LogRecorder log;
	for (const ColliderDef& def : {concave, flat, noRadius, badLayer}) {
		EXPECT_FALSE(world.createCollider(b, def).isSet());
	}
	EXPECT_EQ(log.count("no collider made"), 4u);
	EXPECT_TRUE(world.colliders(b).empty());

	ColliderDef triangle;
	triangle.shape = ShapeType::Polygon;
	triangle.points = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 0)}; // clockwise is fine
	EXPECT_TRUE(world.createCollider(b, triangle).isSet());
}

} // namespace
