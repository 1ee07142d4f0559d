// The battle's physics on Chipmunk2D 7: the same bodies as on Box2D, as near as Chipmunk has them. Fixed
// rotation is an infinite moment; per-body linear damping (Chipmunk damps the whole space) is Box2D's formula
// in a velocity function; the layer matrix maps one to one onto Chipmunk's 32 category and mask bits; the
// solver runs the engine's velocity iterations (Chipmunk has no position iterations); a retired shot leaves
// the space and comes back at its next launch. Chipmunk has no continuous collision.

#pragma once

#include "physics_library_workload.h"

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace physics_library {

struct ChipmunkOptions {
	/// The spatial hash instead of the default bounding-box tree, cells of about a unit's diameter.
	bool spatialHash = false;
	/// Idle shots stay in the space, parked apart from the field and colliding with nothing, instead of
	/// leaving it: Chipmunk's removal looks over every cached contact and every body of the space.
	bool parkShots = false;
};

class ChipmunkBackend {
public:
	ChipmunkBackend(const Workload& workload, ChipmunkOptions options);
	~ChipmunkBackend();
	ChipmunkBackend(const ChipmunkBackend&) = delete;
	ChipmunkBackend& operator=(const ChipmunkBackend&) = delete;

	// Building the field.
	int addUnit(const BodyKind& kind, Vec2 at);
	void addWall(const WallSpot& wall, Vec2 halfExtents, int layer);
	/// A pooled shot body of `kind`, out of the space until launched; `shot` comes back in its hits.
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
	/// Bodies made (pooled shots out of the space included) and of those the ones simulated (not idle).
	int bodyCount() const { return static_cast<int>(m_allBodies.size()); }
	int enabledBodyCount() const { return m_bodiesInSpace; }

private:
	enum class Tag : std::uint8_t { Unit, Shot, Wall };
	struct ShotBody {
		cpBody* body = nullptr;
		cpShape* shape = nullptr;
		cpShapeFilter filter{};
		int shot = 0;
	};

	static cpDataPointer pack(Tag tag, int layer, int number);
	static Tag tagOf(const cpShape* shape);
	static int layerOf(const cpShape* shape);
	static int numberOf(cpDataPointer userData);
	static cpBool begin(cpArbiter* arbiter, cpSpace* space, cpDataPointer self);
	static void separate(cpArbiter* arbiter, cpSpace* space, cpDataPointer self);
	static void dampedVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt);

	cpShape* makeCircle(cpBody* body, const BodyKind& kind, cpDataPointer userData) const;
	/// Where idle shot `index` waits when shots are parked: a spot of its own, far from the field.
	static cpVect parkingSpot(std::size_t index);

	const Workload& m_workload;
	ChipmunkOptions m_options;
	cpSpace* m_space = nullptr;
	std::vector<cpBody*> m_units;
	/// Linear damping per unit body, read by the velocity function.
	std::vector<float> m_damping;
	std::vector<ShotBody> m_shots;
	std::vector<cpBody*> m_allBodies;
	std::vector<cpShape*> m_allShapes;
	int m_bodiesInSpace = 0;
	ContactLog m_log;
};

// ---- Implementation ----

namespace chipmunk_detail {
// The engine's velocity iterations.
constexpr int kIterations = 8;
/// How deep shapes may sink before they are pushed apart: Box2D's linear slop, so that both rest alike.
constexpr cpFloat kCollisionSlop = 0.005;
/// Chipmunk's advice: about ten cells per body in the space.
constexpr int kHashCellsPerBody = 10;
constexpr int kLayerBits = 5;
constexpr int kTagBits = 2;
/// Parked shots stand in rows of this many, this far apart, from this corner, metres.
constexpr std::size_t kParkingRow = 256;
constexpr cpFloat kParkingSpacing = 1.0;
constexpr cpVect kParkingCorner{-1.0e4, -1.0e4};
} // namespace chipmunk_detail

inline ChipmunkBackend::ChipmunkBackend(const Workload& workload, ChipmunkOptions options)
	: m_workload(workload), m_options(options), m_space(cpSpaceNew()), m_log(workload) {
	using namespace chipmunk_detail;
	cpSpaceSetUserData(m_space, this);
	cpSpaceSetIterations(m_space, kIterations);
	cpSpaceSetGravity(m_space, cpvzero);
	cpSpaceSetCollisionSlop(m_space, kCollisionSlop);
	if (options.spatialHash) {
		const int bodies = static_cast<int>(workload.heroes.size() + workload.zombies.size() + workload.walls.size());
		cpSpaceUseSpatialHash(m_space, workload.unitDiameter(), kHashCellsPerBody * bodies);
	}
	cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(m_space);
	handler->beginFunc = &ChipmunkBackend::begin;
	handler->separateFunc = &ChipmunkBackend::separate;
	handler->userData = this;
}

inline ChipmunkBackend::~ChipmunkBackend() {
	// The space first: it wakes its bodies as it goes.
	cpSpaceFree(m_space);
	for (cpShape* shape : m_allShapes) {
		cpShapeFree(shape);
	}
	for (cpBody* body : m_allBodies) {
		cpBodyFree(body);
	}
}

inline cpDataPointer ChipmunkBackend::pack(Tag tag, int layer, int number) {
	using namespace chipmunk_detail;
	const std::uintptr_t packed = (static_cast<std::uintptr_t>(number) << (kLayerBits + kTagBits)) |
								  (static_cast<std::uintptr_t>(tag) << kLayerBits) | static_cast<std::uintptr_t>(layer);
	return reinterpret_cast<cpDataPointer>(packed);
}

inline ChipmunkBackend::Tag ChipmunkBackend::tagOf(const cpShape* shape) {
	using namespace chipmunk_detail;
	const auto packed = reinterpret_cast<std::uintptr_t>(cpShapeGetUserData(shape));
	return static_cast<Tag>((packed >> kLayerBits) & ((1u << kTagBits) - 1));
}

inline int ChipmunkBackend::layerOf(const cpShape* shape) {
	using namespace chipmunk_detail;
	return static_cast<int>(reinterpret_cast<std::uintptr_t>(cpShapeGetUserData(shape)) & ((1u << kLayerBits) - 1));
}

inline int ChipmunkBackend::numberOf(cpDataPointer userData) {
	using namespace chipmunk_detail;
	return static_cast<int>(reinterpret_cast<std::uintptr_t>(userData) >> (kLayerBits + kTagBits));
}

inline cpShape* ChipmunkBackend::makeCircle(cpBody* body, const BodyKind& kind, cpDataPointer userData) const {
	cpShape* shape = cpCircleShapeNew(body, kind.radius, cpvzero);
	cpShapeSetFriction(shape, kind.friction);
	cpShapeSetElasticity(shape, kind.restitution);
	cpShapeSetSensor(shape, kind.sensor ? cpTrue : cpFalse);
	cpShapeSetFilter(shape, cpShapeFilterNew(CP_NO_GROUP, platform::layerBit(kind.layer),
											 m_workload.layers.collisionMask(kind.layer)));
	cpShapeSetUserData(shape, userData);
	return shape;
}

inline int ChipmunkBackend::addUnit(const BodyKind& kind, Vec2 at) {
	const int number = static_cast<int>(m_units.size());
	cpBody* body = cpBodyNew(kind.mass, INFINITY);
	cpBodySetPosition(body, cpv(at.x, at.y));
	cpBodySetUserData(body, pack(Tag::Unit, kind.layer, number));
	if (kind.damping > 0.0f) {
		cpBodySetVelocityUpdateFunc(body, &ChipmunkBackend::dampedVelocity);
	}
	cpSpaceAddBody(m_space, body);
	cpShape* shape = makeCircle(body, kind, pack(Tag::Unit, kind.layer, number));
	cpSpaceAddShape(m_space, shape);
	m_units.push_back(body);
	m_damping.push_back(kind.damping);
	m_allBodies.push_back(body);
	m_allShapes.push_back(shape);
	++m_bodiesInSpace;
	return number;
}

inline void ChipmunkBackend::addWall(const WallSpot& wall, Vec2 halfExtents, int layer) {
	cpBody* body = cpBodyNewStatic();
	cpBodySetPosition(body, cpv(wall.centre.x, wall.centre.y));
	cpBodySetAngle(body, wall.angle);
	cpSpaceAddBody(m_space, body);
	cpShape* shape = cpBoxShapeNew(body, 2.0f * halfExtents.x, 2.0f * halfExtents.y, 0.0);
	cpShapeSetFilter(shape,
					 cpShapeFilterNew(CP_NO_GROUP, platform::layerBit(layer), m_workload.layers.collisionMask(layer)));
	cpShapeSetUserData(shape, pack(Tag::Wall, layer, 0));
	cpSpaceAddShape(m_space, shape);
	m_allBodies.push_back(body);
	m_allShapes.push_back(shape);
	++m_bodiesInSpace;
}

inline cpVect ChipmunkBackend::parkingSpot(std::size_t index) {
	using namespace chipmunk_detail;
	return cpvadd(kParkingCorner, cpv(static_cast<cpFloat>(index % kParkingRow) * kParkingSpacing,
									  static_cast<cpFloat>(index / kParkingRow) * kParkingSpacing));
}

inline int ChipmunkBackend::makeShot(const BodyKind& kind, int shot) {
	cpBody* body = cpBodyNew(kind.mass, INFINITY);
	cpShape* shape = makeCircle(body, kind, pack(Tag::Shot, kind.layer, shot));
	m_shots.push_back({body, shape, cpShapeGetFilter(shape), shot});
	m_allBodies.push_back(body);
	m_allShapes.push_back(shape);
	if (m_options.parkShots) {
		cpShapeSetFilter(shape, CP_SHAPE_FILTER_NONE);
		cpBodySetPosition(body, parkingSpot(m_shots.size() - 1));
		cpSpaceAddBody(m_space, body);
		cpSpaceAddShape(m_space, shape);
	}
	return static_cast<int>(m_shots.size()) - 1;
}

inline void ChipmunkBackend::launchShot(int body, Vec2 at, Vec2 velocity) {
	const ShotBody& shot = m_shots[static_cast<std::size_t>(body)];
	m_log.launched(shot.shot);
	cpBodySetPosition(shot.body, cpv(at.x, at.y));
	cpBodySetVelocity(shot.body, cpv(velocity.x, velocity.y));
	if (m_options.parkShots) {
		cpShapeSetFilter(shot.shape, shot.filter);
	} else {
		cpSpaceAddBody(m_space, shot.body);
		cpSpaceAddShape(m_space, shot.shape);
	}
	++m_bodiesInSpace;
}

inline void ChipmunkBackend::retireShot(int body) {
	const ShotBody& shot = m_shots[static_cast<std::size_t>(body)];
	if (m_options.parkShots) {
		// Its contacts end within the next step, when the filter no longer lets them be found.
		cpShapeSetFilter(shot.shape, CP_SHAPE_FILTER_NONE);
		cpBodySetVelocity(shot.body, cpvzero);
		cpBodySetPosition(shot.body, parkingSpot(static_cast<std::size_t>(body)));
	} else {
		// Chipmunk ends the shape's contacts here (separate callbacks), as Box2D does when a body is disabled.
		cpSpaceRemoveShape(m_space, shot.shape);
		cpSpaceRemoveBody(m_space, shot.body);
	}
	--m_bodiesInSpace;
}

inline void ChipmunkBackend::setVelocity(int body, Vec2 velocity) {
	cpBodySetVelocity(m_units[static_cast<std::size_t>(body)], cpv(velocity.x, velocity.y));
}

inline Vec2 ChipmunkBackend::position(int body) const {
	const cpVect p = cpBodyGetPosition(m_units[static_cast<std::size_t>(body)]);
	return Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
}

inline void ChipmunkBackend::step() {
	cpSpaceStep(m_space, platform::kFixedStep);
}

inline cpBool ChipmunkBackend::begin(cpArbiter* arbiter, cpSpace* /*space*/, cpDataPointer self) {
	auto& backend = *static_cast<ChipmunkBackend*>(self);
	backend.m_log.begun();
	cpShape* a = nullptr;
	cpShape* b = nullptr;
	cpArbiterGetShapes(arbiter, &a, &b);
	if (!cpShapeGetSensor(a) && !cpShapeGetSensor(b)) {
		// The engine reads the first point of every solid contact for its collision event.
		const cpContactPointSet points = cpArbiterGetContactPointSet(arbiter);
		benchmark::DoNotOptimize(points.points[0]);
	}
	if (tagOf(a) == Tag::Shot) {
		backend.m_log.shotTouched(numberOf(cpShapeGetUserData(a)), layerOf(b));
	} else if (tagOf(b) == Tag::Shot) {
		backend.m_log.shotTouched(numberOf(cpShapeGetUserData(b)), layerOf(a));
	}
	return cpTrue;
}

inline void ChipmunkBackend::separate(cpArbiter* /*arbiter*/, cpSpace* /*space*/, cpDataPointer self) {
	static_cast<ChipmunkBackend*>(self)->m_log.ended();
}

inline void ChipmunkBackend::dampedVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
	cpBodyUpdateVelocity(body, gravity, damping, dt);
	const auto& backend = *static_cast<const ChipmunkBackend*>(cpSpaceGetUserData(cpBodyGetSpace(body)));
	const float linearDamping = backend.m_damping[static_cast<std::size_t>(numberOf(cpBodyGetUserData(body)))];
	// Box2D's damping: v' = v / (1 + h d).
	cpBodySetVelocity(body, cpvmult(cpBodyGetVelocity(body), 1.0 / (1.0 + dt * linearDamping)));
}

} // namespace physics_library
