// The battle's physics on Box2D 2.4, configured as src/platform/physics/physics.cpp configures it (fixed
// rotation, the engine's iterations, no sleeping, continuous collision on, the template's bullet flag, the
// layer matrix as a contact filter, a contact listener), with the switches whose effect the comparison
// measures. The engine's silenced per-island profile clock comes with it: the bench links the engine.

#pragma once

#include "physics_library_workload.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace physics_library {

struct Box2dOptions {
	bool allowSleeping = false;
	bool continuous = true;
	/// Retired shots are destroyed and made again at the next launch instead of being disabled.
	bool destroyShots = false;
	/// One Box2D world per battle instead of one for the field (shots are then always destroyed: a pooled
	/// body cannot move to another battle's world).
	bool worldPerBattle = false;
};

class Box2dBackend final : public b2ContactListener, public b2ContactFilter {
public:
	Box2dBackend(const Workload& workload, Box2dOptions options);

	// Building the field.
	int addUnit(const BodyKind& kind, Vec2 at);
	void addWall(const WallSpot& wall, Vec2 halfExtents, int layer);
	/// A pooled shot body of `kind`, out of the simulation until launched; `shot` comes back in its hits.
	int makeShot(const BodyKind& kind, int shot);

	// Each step.
	void launchShot(int body, Vec2 at, Vec2 velocity);
	void retireShot(int body);
	void setVelocity(int body, Vec2 velocity);
	Vec2 position(int body) const;
	void step();
	/// The first contacts of flying shots since the last call, appended to `hits`.
	void takeShotHits(std::vector<ShotHit>& hits) { m_log.takeShotHits(hits); }

	// Counts.
	ContactCounts contactCounts() const { return m_log.counts(); }
	/// Bodies in Box2D's list (disabled pooled shots included) and of those the enabled ones.
	int bodyCount() const;
	int enabledBodyCount() const;
	/// Box2D's contacts: every pair whose boxes overlap, touching or not.
	int libraryContactCount() const;

	// Listener and filter.
	bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
	void BeginContact(b2Contact* contact) override;
	void EndContact(b2Contact* contact) override;

private:
	enum class Tag : std::uint8_t { Unit, Shot, Wall };
	/// What a fixture's user data holds: what it belongs to, its layer and, for a shot, the run's shot number.
	static std::uintptr_t pack(Tag tag, int layer, int shot);
	static Tag tagOf(b2Fixture* fixture);
	static int layerOf(b2Fixture* fixture);
	static int shotOf(b2Fixture* fixture);

	b2Body* makeBody(const BodyKind& kind, Vec2 at, bool enabled, std::uintptr_t userData);
	/// The world that simulates what stands at `at`: its battle's, or the only one.
	b2World& worldAt(Vec2 at);

	struct ShotBody {
		BodyKind kind;
		int shot = 0;
		b2Body* body = nullptr;
	};

	const Workload& m_workload;
	Box2dOptions m_options;
	std::vector<std::unique_ptr<b2World>> m_worlds;
	std::vector<b2Body*> m_bodies;
	std::vector<ShotBody> m_shots;
	ContactLog m_log;
};

// ---- Implementation ----

namespace box2d_detail {
// The engine's solver iterations per step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr int kLayerBits = 5;
constexpr int kTagBits = 2;
} // namespace box2d_detail

inline Box2dBackend::Box2dBackend(const Workload& workload, Box2dOptions options)
	: m_workload(workload), m_options(options), m_log(workload) {
	if (options.worldPerBattle) {
		m_options.destroyShots = true;
	}
	const std::size_t worlds = options.worldPerBattle ? std::max<std::size_t>(1, workload.battles.size()) : 1;
	for (std::size_t i = 0; i < worlds; ++i) {
		auto& world = *m_worlds.emplace_back(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f)));
		world.SetContactListener(this);
		world.SetContactFilter(this);
		world.SetAllowSleeping(options.allowSleeping);
		world.SetContinuousPhysics(options.continuous);
	}
}

inline b2World& Box2dBackend::worldAt(Vec2 at) {
	if (m_worlds.size() == 1) {
		return *m_worlds.front();
	}
	std::size_t nearest = 0;
	float nearestDistance = std::numeric_limits<float>::max();
	for (std::size_t b = 0; b < m_workload.battles.size(); ++b) {
		const float distance = glm::length(m_workload.battles[b].centre - at);
		if (distance < nearestDistance) {
			nearest = b;
			nearestDistance = distance;
		}
	}
	return *m_worlds[nearest];
}

inline int Box2dBackend::bodyCount() const {
	int bodies = 0;
	for (const auto& world : m_worlds) {
		bodies += world->GetBodyCount();
	}
	return bodies;
}

inline int Box2dBackend::libraryContactCount() const {
	int contacts = 0;
	for (const auto& world : m_worlds) {
		contacts += world->GetContactCount();
	}
	return contacts;
}

inline std::uintptr_t Box2dBackend::pack(Tag tag, int layer, int shot) {
	using namespace box2d_detail;
	return (static_cast<std::uintptr_t>(shot) << (kLayerBits + kTagBits)) |
		   (static_cast<std::uintptr_t>(tag) << kLayerBits) | static_cast<std::uintptr_t>(layer);
}

inline Box2dBackend::Tag Box2dBackend::tagOf(b2Fixture* fixture) {
	using namespace box2d_detail;
	return static_cast<Tag>((fixture->GetUserData().pointer >> kLayerBits) & ((1u << kTagBits) - 1));
}

inline int Box2dBackend::layerOf(b2Fixture* fixture) {
	using namespace box2d_detail;
	return static_cast<int>(fixture->GetUserData().pointer & ((1u << kLayerBits) - 1));
}

inline int Box2dBackend::shotOf(b2Fixture* fixture) {
	using namespace box2d_detail;
	return static_cast<int>(fixture->GetUserData().pointer >> (kLayerBits + kTagBits));
}

inline b2Body* Box2dBackend::makeBody(const BodyKind& kind, Vec2 at, bool enabled, std::uintptr_t userData) {
	b2BodyDef def;
	def.type = b2_dynamicBody;
	def.position.Set(at.x, at.y);
	def.linearDamping = kind.damping;
	def.fixedRotation = true;
	def.bullet = kind.bullet;
	def.enabled = enabled;
	def.allowSleep = m_options.allowSleeping;
	b2Body* body = worldAt(Vec2(def.position.x, def.position.y)).CreateBody(&def);
	b2CircleShape circle;
	circle.m_radius = kind.radius;
	b2FixtureDef fixture;
	fixture.shape = &circle;
	fixture.density = 1.0f;
	fixture.friction = kind.friction;
	fixture.restitution = kind.restitution;
	fixture.isSensor = kind.sensor;
	fixture.userData.pointer = userData;
	body->CreateFixture(&fixture);
	// The template's mass, as the engine sets it over the shape's.
	b2MassData mass;
	body->GetMassData(&mass);
	mass.mass = kind.mass;
	body->SetMassData(&mass);
	return body;
}

inline int Box2dBackend::addUnit(const BodyKind& kind, Vec2 at) {
	m_bodies.push_back(makeBody(kind, at, true, pack(Tag::Unit, kind.layer, 0)));
	return static_cast<int>(m_bodies.size()) - 1;
}

inline void Box2dBackend::addWall(const WallSpot& wall, Vec2 halfExtents, int layer) {
	b2BodyDef def;
	def.position.Set(wall.centre.x, wall.centre.y);
	def.angle = wall.angle;
	b2Body* body = worldAt(Vec2(def.position.x, def.position.y)).CreateBody(&def);
	b2PolygonShape box;
	box.SetAsBox(halfExtents.x, halfExtents.y);
	b2FixtureDef fixture;
	fixture.shape = &box;
	fixture.userData.pointer = pack(Tag::Wall, layer, 0);
	body->CreateFixture(&fixture);
}

inline int Box2dBackend::makeShot(const BodyKind& kind, int shot) {
	ShotBody made{kind, shot, nullptr};
	if (!m_options.destroyShots) {
		made.body = makeBody(kind, Vec2(0.0f), false, pack(Tag::Shot, kind.layer, shot));
	}
	m_shots.push_back(made);
	return static_cast<int>(m_shots.size()) - 1;
}

inline void Box2dBackend::launchShot(int body, Vec2 at, Vec2 velocity) {
	ShotBody& shot = m_shots[static_cast<std::size_t>(body)];
	m_log.launched(shot.shot);
	if (m_options.destroyShots) {
		shot.body = makeBody(shot.kind, at, true, pack(Tag::Shot, shot.kind.layer, shot.shot));
	} else {
		shot.body->SetTransform(b2Vec2(at.x, at.y), 0.0f);
		shot.body->SetEnabled(true);
	}
	shot.body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

inline void Box2dBackend::retireShot(int body) {
	ShotBody& shot = m_shots[static_cast<std::size_t>(body)];
	if (m_options.destroyShots) {
		shot.body->GetWorld()->DestroyBody(shot.body);
		shot.body = nullptr;
	} else {
		shot.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
		shot.body->SetEnabled(false);
	}
}

inline void Box2dBackend::setVelocity(int body, Vec2 velocity) {
	m_bodies[static_cast<std::size_t>(body)]->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

inline Vec2 Box2dBackend::position(int body) const {
	const b2Vec2 p = m_bodies[static_cast<std::size_t>(body)]->GetPosition();
	return Vec2(p.x, p.y);
}

inline void Box2dBackend::step() {
	for (const auto& world : m_worlds) {
		world->Step(platform::kFixedStep, box2d_detail::kVelocityIterations, box2d_detail::kPositionIterations);
	}
}

inline int Box2dBackend::enabledBodyCount() const {
	int enabled = 0;
	for (const auto& world : m_worlds) {
		for (const b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
			enabled += body->IsEnabled() ? 1 : 0;
		}
	}
	return enabled;
}

inline bool Box2dBackend::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
	return m_workload.layers.collides(layerOf(fixtureA), layerOf(fixtureB));
}

inline void Box2dBackend::BeginContact(b2Contact* contact) {
	m_log.begun();
	b2Fixture* a = contact->GetFixtureA();
	b2Fixture* b = contact->GetFixtureB();
	if (!a->IsSensor() && !b->IsSensor()) {
		// The engine reads the first point of every solid contact for its collision event.
		b2WorldManifold manifold;
		contact->GetWorldManifold(&manifold);
		benchmark::DoNotOptimize(manifold.points[0]);
	}
	if (tagOf(a) == Tag::Shot) {
		m_log.shotTouched(shotOf(a), layerOf(b));
	} else if (tagOf(b) == Tag::Shot) {
		m_log.shotTouched(shotOf(b), layerOf(a));
	}
}

inline void Box2dBackend::EndContact(b2Contact* /*contact*/) {
	m_log.ended();
}

} // namespace physics_library
