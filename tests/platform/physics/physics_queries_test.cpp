// Queries of PhysicsWorld against plain geometry: shapes of every size (inside one grid cell, across several,
// level-sized), on both sides of the origin, with changes made between steps and no step to pick them up.

#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace {

using platform::BodyDef;
using platform::BodyId;
using platform::BodyType;
using platform::ColliderDef;
using platform::ColliderId;
using platform::ContactEventKind;
using platform::PhysicsWorld;
using platform::QueryFilter;
using platform::ShapeType;
using platform::Vec2;

constexpr int kUnit = 1;
constexpr int kWall = 2;
constexpr int kGround = 3; // collides with nothing
// Shapes closer than this to a query's edge may be found or not: the answer there is rounding.
constexpr float kEdge = 1e-3f;
// Box2D's polygons overlap with a skin this thick (its polygon radius); rays see the bare polygon.
constexpr float kPolygonSkin = 0.01f;

platform::LayerTable testLayers() {
	platform::LayerTable table;
	for (int layer = 0; layer < platform::kLayerCount; ++layer) {
		table.setCollides(kGround, layer, false);
	}
	return table;
}

/// One collider as plain geometry: a circle, or an axis-aligned box.
struct Shape {
	std::uint64_t key = 0;
	ColliderId id;
	BodyId body;
	bool circle = true;
	Vec2 centre{0.0f};
	float radius = 0.0f;
	Vec2 half{0.0f};
	int layer = kUnit;
	bool trigger = false;
};

/// Signed distance from a point to the shape, grown by `grow` metres (negative inside).
float signedDistance(const Shape& s, Vec2 p, float grow = 0.0f) {
	if (s.circle) {
		return glm::length(p - s.centre) - (s.radius + grow);
	}
	const Vec2 d = glm::abs(p - s.centre) - (s.half + Vec2(grow));
	return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

/// Where a ray from outside first enters the shape grown by `grow`, as a fraction of its length.
std::optional<float> entryOf(const Shape& s, Vec2 from, Vec2 to, float grow = 0.0f) {
	const Vec2 d = to - from;
	if (s.circle) {
		const float radius = s.radius + grow;
		const Vec2 m = from - s.centre;
		const float a = glm::dot(d, d);
		const float b = glm::dot(m, d);
		const float c = glm::dot(m, m) - radius * radius;
		const float disc = b * b - a * c;
		if (disc < 0.0f) {
			return std::nullopt;
		}
		const float t = (-b - std::sqrt(disc)) / a;
		return t >= 0.0f && t <= 1.0f ? std::optional<float>(t) : std::nullopt;
	}
	float low = 0.0f;
	float high = 1.0f;
	for (int axis = 0; axis < 2; ++axis) {
		const float lo = s.centre[axis] - s.half[axis] - grow;
		const float hi = s.centre[axis] + s.half[axis] + grow;
		if (d[axis] == 0.0f) {
			if (from[axis] < lo || from[axis] > hi) {
				return std::nullopt;
			}
			continue;
		}
		float t0 = (lo - from[axis]) / d[axis];
		float t1 = (hi - from[axis]) / d[axis];
		if (t0 > t1) {
			std::swap(t0, t1);
		}
		low = std::max(low, t0);
		high = std::min(high, t1);
	}
	return low <= high ? std::optional<float>(low) : std::nullopt;
}

bool passes(const Shape& s, const QueryFilter& filter) {
	return (filter.layers & platform::layerBit(s.layer)) != 0 && (filter.includeTriggers || !s.trigger);
}

class PhysicsQueriesTest : public ::testing::Test {
protected:
	Shape& add(Shape s, BodyType type = BodyType::Static) {
		BodyDef body;
		body.type = type;
		body.position = s.centre;
		body.userKey = s.key;
		s.body = world.createBody(body);
		ColliderDef def;
		def.shape = s.circle ? ShapeType::Circle : ShapeType::Box;
		def.radius = s.radius;
		def.halfExtents = s.half;
		def.layer = s.layer;
		def.isTrigger = s.trigger;
		s.id = world.createCollider(s.body, def);
		shapes.push_back(s);
		return shapes.back();
	}

	/// A crowd of small circles, walls across several cells and a level-sized ground, around the origin.
	void populate(std::uint32_t seed) {
		std::mt19937 random(seed);
		std::uniform_real_distribution<float> place(-60.0f, 60.0f);
		std::uniform_real_distribution<float> size(0.2f, 0.6f);
		std::uint64_t key = 1000;
		for (int i = 0; i < 300; ++i) {
			Shape s;
			s.key = key--; // keys run against creation order
			s.centre = Vec2(place(random), place(random));
			s.radius = size(random);
			s.layer = i % 3 == 0 ? kWall : kUnit;
			s.trigger = i % 7 == 0;
			add(s);
		}
		for (int i = 0; i < 30; ++i) {
			Shape s;
			s.key = key--;
			s.circle = false;
			s.centre = Vec2(place(random), place(random));
			s.half = i % 2 == 0 ? Vec2(6.0f, 0.5f) : Vec2(0.5f, 9.0f);
			s.layer = kWall;
			add(s);
		}
		Shape ground;
		ground.key = key--;
		ground.circle = false;
		ground.half = Vec2(70.0f, 70.0f);
		ground.layer = kGround;
		ground.trigger = true;
		add(ground);
	}

	bool live(const Shape& s) const { return world.exists(s.id) && world.isEnabled(s.id) && world.isEnabled(s.body); }

	/// Checks one overlap query against the geometry: the same colliders, once each, in key order.
	void expectOverlap(Vec2 centre, float radius, const QueryFilter& filter) {
		SCOPED_TRACE(testing::Message() << "overlap at " << centre.x << ", " << centre.y << " r " << radius);
		std::set<std::uint64_t> found;
		std::uint64_t lastKey = 0;
		for (const platform::OverlapHit& hit : world.overlapCircle(centre, radius, filter)) {
			EXPECT_TRUE(found.insert(hit.userKey).second) << "reported twice: " << hit.userKey;
			EXPECT_GE(hit.userKey, lastKey);
			lastKey = hit.userKey;
		}
		for (const Shape& s : shapes) {
			const bool candidate = live(s) && passes(s, filter);
			const float d = signedDistance(s, centre, s.circle ? 0.0f : kPolygonSkin);
			if (candidate && std::abs(d - radius) < kEdge) {
				continue; // touching: either answer will do
			}
			EXPECT_EQ(found.count(s.key), candidate && d < radius ? 1u : 0u) << "key " << s.key << " at " << d;
		}
	}

	/// Checks the ray queries against the geometry: every collider the segment enters from outside, nearest
	/// first, each once.
	void expectRay(Vec2 from, Vec2 to, const QueryFilter& filter) {
		SCOPED_TRACE(testing::Message() << "ray " << from.x << ", " << from.y << " to " << to.x << ", " << to.y);
		const float length = glm::length(to - from);
		std::map<std::uint64_t, float> must; // key -> distance
		std::set<std::uint64_t> mayBe;
		for (const Shape& s : shapes) {
			if (!live(s) || !passes(s, filter) || signedDistance(s, from) < -kEdge) {
				continue; // a ray from inside does not report the shape
			}
			const std::optional<float> inner = entryOf(s, from, to, -kEdge);
			if (signedDistance(s, from) > kEdge && inner) {
				must[s.key] = *entryOf(s, from, to) * length;
			} else if (entryOf(s, from, to, kEdge)) {
				mayBe.insert(s.key); // grazing, or starting on the edge
			}
		}
		const std::vector<platform::RayHit> all = world.rayCastAll(from, to - from, length, filter);
		std::set<std::uint64_t> found;
		for (const platform::RayHit& hit : all) {
			EXPECT_TRUE(found.insert(hit.userKey).second) << "reported twice: " << hit.userKey;
			if (const auto it = must.find(hit.userKey); it != must.end()) {
				// Box2D's ray test runs in floats on squares of the distance from the ray's start: its rounding
				// grows with that distance squared (a few millimetres 100 m out).
				EXPECT_NEAR(hit.distance, it->second, 2e-3f + 1e-6f * it->second * it->second) << hit.userKey;
			} else {
				EXPECT_EQ(mayBe.count(hit.userKey), 1u) << "not on the ray: " << hit.userKey;
			}
		}
		for (const auto& [key, distance] : must) {
			EXPECT_EQ(found.count(key), 1u) << "missed " << key << " at " << distance;
		}
		EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
								   [](const auto& a, const auto& b) { return a.distance < b.distance; }));
		const std::optional<platform::RayHit> first = world.rayCast(from, to - from, length, filter);
		ASSERT_EQ(first.has_value(), !all.empty());
		if (first) {
			EXPECT_EQ(first->collider, all.front().collider);
			EXPECT_EQ(first->distance, all.front().distance);
		}
		EXPECT_EQ(world.lineCast(from, to, filter), !all.empty());
	}

	void expectRandomQueries(std::uint32_t seed) {
		std::mt19937 random(seed);
		std::uniform_real_distribution<float> place(-75.0f, 75.0f);
		const QueryFilter filters[] = {QueryFilter{}, QueryFilter{platform::layerBit(kUnit), false},
									   QueryFilter{platform::kAllLayers, true}};
		for (int i = 0; i < 120; ++i) {
			const QueryFilter& filter = filters[i % 3];
			const float radius = i % 4 == 0 ? 40.0f : (i % 4 == 1 ? 0.5f : 10.0f);
			expectOverlap(Vec2(place(random), place(random)), radius, filter);
			const Vec2 from(place(random), place(random));
			const Vec2 to = i % 5 == 0 ? Vec2(from.x, place(random)) : Vec2(place(random), place(random));
			expectRay(from, to, filter);
		}
	}

	PhysicsWorld world{testLayers()};
	std::vector<Shape> shapes;
};

TEST_F(PhysicsQueriesTest, OverlapsAndRaysMatchTheShapesOfEverySize) {
	populate(3);
	world.step(0.02f); // statics stay where they were made
	expectRandomQueries(5);
}

TEST_F(PhysicsQueriesTest, ShapesFarFromTheCrowdAreFoundAsWellAsTheCrowd) {
	populate(6);
	// Small groups kilometres away on every side: the grid then spans far more ground than the crowd fills.
	const Vec2 groups[] = {Vec2(-3100.0f, 4.0f), Vec2(2500.0f, -1800.0f), Vec2(3.0f, 2900.0f)};
	std::uint64_t key = 2000;
	for (const Vec2 at : groups) {
		for (int i = 0; i < 4; ++i) {
			Shape s;
			s.key = key++;
			s.centre = at + Vec2(static_cast<float>(i) * 1.5f, static_cast<float>(i % 2));
			s.radius = 0.4f;
			s.layer = i % 2 == 0 ? kUnit : kWall;
			add(s);
		}
	}
	world.step(0.02f);
	expectRandomQueries(7);
	for (const Vec2 at : groups) {
		expectOverlap(at, 3.0f, QueryFilter{});
		expectOverlap(at, 0.5f, QueryFilter{platform::layerBit(kWall), false});
		expectRay(at - Vec2(20.0f, 0.5f), at + Vec2(20.0f, 1.5f), QueryFilter{});
		expectRay(at + Vec2(1.0f, 30.0f), at + Vec2(1.5f, -30.0f), QueryFilter{});
	}
	// Between the groups, where nothing is, and into a group from afar (the geometry above loses its
	// precision on longer rays).
	expectOverlap(Vec2(-1500.0f, -900.0f), 10.0f, QueryFilter{});
	expectRay(Vec2(-1500.0f, -900.0f), Vec2(-1400.0f, -950.0f), QueryFilter{});
	expectRay(groups[1] + Vec2(90.0f, 2.0f), groups[1], QueryFilter{});
}

TEST_F(PhysicsQueriesTest, QueriesSeeChangesMadeSinceTheLastStep) {
	populate(4);
	std::mt19937 random(9);
	std::uniform_real_distribution<float> place(-60.0f, 60.0f);
	std::uniform_real_distribution<float> size(0.2f, 0.6f);
	// Changes made while the queries are ready for this step (they update the grid), right after a step before
	// any query (the grid is made again), and after a step whose grid was made at once; a few changes, then a
	// great many: all must show.
	enum class Before { Query, Step, PreparedStep };
	for (const Before before : {Before::Query, Before::Step, Before::PreparedStep}) {
		for (const int changes : {5, 400}) {
			SCOPED_TRACE(testing::Message() << static_cast<int>(before) << ", " << changes);
			const bool readyFirst = before == Before::Query;
			if (!readyFirst || changes == 5) {
				world.step(0.02f);
			}
			if (readyFirst && changes == 5) {
				world.overlapCircle(Vec2(0.0f), 1.0f);
			}
			if (before == Before::PreparedStep) {
				world.prepareQueries();
			}
			for (int i = 0; i < changes; ++i) {
				Shape& s = shapes[static_cast<std::size_t>(random() % shapes.size())];
				if (!world.exists(s.id)) {
					continue;
				}
				switch (i % 8) {
					case 0:
					case 1:
						s.centre = Vec2(place(random), place(random));
						world.setPosition(s.body, s.centre);
						break;
					case 2:
						s.layer = s.layer == kUnit ? kWall : kUnit;
						world.setLayer(s.id, s.layer);
						break;
					case 3:
						s.trigger = !s.trigger;
						world.setTrigger(s.id, s.trigger);
						break;
					case 4:
						world.setEnabled(s.id, !world.isEnabled(s.id));
						break;
					case 5:
						world.destroyBody(s.body);
						break;
					case 6:
						world.setEnabled(s.body, !world.isEnabled(s.body));
						break;
					case 7:
						if (s.circle) {
							s.radius = size(random);
							world.setRadius(s.id, s.radius);
						}
						break;
				}
			}
			// Newcomers take the slots of the bodies that went.
			Shape newcomer;
			newcomer.key = 5000u + static_cast<std::uint64_t>(changes) + 1000u * static_cast<std::uint64_t>(before);
			newcomer.centre = Vec2(place(random), place(random));
			newcomer.radius = 0.4f;
			const Shape made = add(newcomer);
			expectOverlap(made.centre, 2.0f, QueryFilter{});
			expectRandomQueries(static_cast<std::uint32_t>(changes));
		}
	}
}

TEST_F(PhysicsQueriesTest, ShapesOnALayerThatCollidesWithNothingAreFoundAndStillSwitchToContacts) {
	Shape ground;
	ground.key = 1;
	ground.circle = false;
	ground.half = Vec2(50.0f, 50.0f);
	ground.layer = kGround;
	ground.trigger = true;
	const Shape zone = add(ground);
	Shape unit;
	unit.key = 2;
	unit.radius = 0.3f;
	unit.centre = Vec2(3.0f, 3.0f);
	add(unit, BodyType::Dynamic);

	const QueryFilter all{platform::kAllLayers, true};
	EXPECT_EQ(world.overlapCircle(Vec2(-20.0f, 10.0f), 1.0f, all).size(), 1u);
	const std::optional<platform::RayHit> hit = world.rayCast(Vec2(-60.0f, 0.0f), Vec2(1.0f, 0.0f), 20.0f, all);
	ASSERT_TRUE(hit);
	EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
	world.step(0.02f);
	EXPECT_TRUE(world.takeEvents().empty());

	world.setLayer(zone.id, kUnit);
	world.step(0.02f);
	std::vector<platform::ContactEvent> events = world.takeEvents();
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(events[0].kind, ContactEventKind::TriggerEnter);

	world.setLayer(zone.id, kGround);
	world.step(0.02f);
	events = world.takeEvents();
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(events[0].kind, ContactEventKind::TriggerExit);
	EXPECT_EQ(world.overlapCircle(Vec2(-20.0f, 10.0f), 1.0f, all).size(), 1u);
}

TEST_F(PhysicsQueriesTest, AColliderOnALayerThatCollidesWithNothingStillGivesItsBodyMass) {
	Shape ghost;
	ghost.key = 1;
	ghost.circle = false;
	ghost.half = Vec2(1.0f, 0.5f);
	ghost.layer = kGround;
	const Shape made = add(ghost, BodyType::Dynamic);
	EXPECT_NEAR(world.mass(made.body), 2.0f, 1e-4f); // 2 m x 1 m at 1 kg per square metre
	world.setType(made.body, BodyType::Static);
	world.setType(made.body, BodyType::Dynamic);
	EXPECT_NEAR(world.mass(made.body), 2.0f, 1e-4f);
	EXPECT_EQ(world.overlapCircle(Vec2(0.0f), 0.1f).size(), 1u);
}

} // namespace
