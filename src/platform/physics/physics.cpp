/*
 * Wraps a Box2D world behind handles made of an index and a generation, which live() resolves to a
 * slot, or to null once the object is destroyed. A collider's slot keeps its definition, from
 * which createFixture builds a Box2D fixture or, where no contact is possible, a bare shape for
 * queries. Changes that need a new fixture destroy and rebuild it, with the touching pairs either
 * carried over or dropped. step raises the stepping flag while Box2D runs, so that structural
 * changes are refused, and contact events wait in a queue until takeEvents.
 */
#include "platform/physics/physics.h"

#include "platform/base/log.h"
#include "platform/physics/physics_impl.h"
#include "platform/physics/plane.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {

// Solver iterations per step: Box2D's recommended values; crowds of zombies rest fine with them.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr std::size_t kMinPolygonPoints = 3;
// Box2D's own limit, normally 8; the message in shapeProblem spells the number out and has to
// follow it.
constexpr std::size_t kMaxPolygonPoints = b2_maxPolygonVertices;
// Smallest polygon area Box2D can take without collapsing it (its weld distance is the linear slop).
constexpr float kMinPolygonArea = 4.0f * b2_linearSlop * b2_linearSlop;

b2BodyType toB2(BodyType type) {
	switch (type) {
		case BodyType::Static:
			return b2_staticBody;
		case BodyType::Kinematic:
			return b2_kinematicBody;
		case BodyType::Dynamic:
			return b2_dynamicBody;
	}
	// Reached just for a value outside the enum; static is the fallback in both directions.
	return b2_staticBody;
}

BodyType fromB2(b2BodyType type) {
	switch (type) {
		case b2_staticBody:
			return BodyType::Static;
		case b2_kinematicBody:
			return BodyType::Kinematic;
		case b2_dynamicBody:
			return BodyType::Dynamic;
	}
	return BodyType::Static;
}

// The position, velocity, force and impulse calls screen their vectors with this, because a NaN
// inside Box2D spreads to whatever the body touches.
bool finite(Vec2 v) {
	return std::isfinite(v.x) && std::isfinite(v.y);
}

// Positive when b lies counter-clockwise from a: (1, 0) and (0, 1) give 1.
float cross(Vec2 a, Vec2 b) {
	return a.x * b.y - a.y * b.x;
}

/// Why a collider shape cannot be built, or empty when it can.
std::string shapeProblem(const ColliderDef& def) {
	if (def.layer < 0 || def.layer >= kLayerCount) {
		return "layer out of [0, 32)";
	}
	if (!finite(def.center)) {
		return "centre is not finite";
	}
	switch (def.shape) {
		case ShapeType::Circle:
			return std::isfinite(def.radius) && def.radius > 0.0f ? "" : "radius must be > 0";
		case ShapeType::Box:
			return finite(def.halfExtents) && def.halfExtents.x > 0.0f && def.halfExtents.y > 0.0f
					   ? ""
					   : "half extents must be > 0";
		// Circles and boxes have returned by now; the polygon checks follow the switch.
		case ShapeType::Polygon:
			break;
	}
	const std::vector<Vec2>& p = def.points;
	if (p.size() < kMinPolygonPoints || p.size() > kMaxPolygonPoints) {
		return "a polygon needs 3 to 8 points";
	}
	float twiceArea = 0.0f;
	float turnSign = 0.0f;
	// Walks the corners a, b, c with the indices wrapping round: with 4 points and i = 3, b is
	// p[0] and c is p[1]. The same pass sums the area and compares the turns.
	for (std::size_t i = 0; i < p.size(); ++i) {
		const Vec2 a = p[i];
		const Vec2 b = p[(i + 1) % p.size()];
		const Vec2 c = p[(i + 2) % p.size()];
		if (!finite(a)) {
			return "a polygon point is not finite";
		}
		twiceArea += cross(a, b);
		const float turn = cross(b - a, c - b);
		// A zero turn means three points in a line, which is allowed and leaves the sign alone.
		// Either winding passes, but left and right turns together mean a dent. The unit square
		// taken counter-clockwise turns by +1 at all four corners.
		if (turn != 0.0f) {
			if (turnSign != 0.0f && (turn > 0.0f) != (turnSign > 0.0f)) {
				return "the polygon is not convex";
			}
			turnSign = turn;
		}
	}
	// The sum is twice the signed area, negative for clockwise points, hence the abs. The unit
	// square sums to 2, so its area is 1. With Box2D's usual slop of 0.005 m the smallest area
	// accepted is 0.0001 square metres.
	return std::abs(twiceArea) * 0.5f >= kMinPolygonArea ? "" : "the polygon has no area";
}

} // namespace

// ---- Impl: handles, fixtures, mass ----

PhysicsWorld::Impl::Impl(LayerTable table) : layers(std::move(table)) {
	// Box2D keeps these as raw pointers, so this object must not move while the world uses it;
	// PhysicsWorld holds it through a unique_ptr, which keeps the address fixed.
	world.SetContactListener(this);
	world.SetContactFilter(this);
	// Sleeping bodies stop updating their contacts, which would leave triggers stale after a teleport.
	world.SetAllowSleeping(false);
	keepBox2dTimerQuiet();
}

// Slots are reused, so the index alone does not identify a body. If slot 5 at generation 1 is
// destroyed and filled again at generation 2, the old handle (5, 1) gives null instead of the new
// body.
PhysicsWorld::Impl::BodySlot* PhysicsWorld::Impl::live(BodyId id) {
	if (id.index >= bodies.size()) {
		return nullptr;
	}
	BodySlot& slot = bodies[id.index];
	return slot.body != nullptr && slot.generation == id.generation ? &slot : nullptr;
}

// Casts const away to share one lookup; the other overload changes nothing, and the result is
// const again.
const PhysicsWorld::Impl::BodySlot* PhysicsWorld::Impl::live(BodyId id) const {
	return const_cast<Impl*>(this)->live(id);
}

// Tests `alive` and not the fixture, because a disabled or query-only collider exists without one.
PhysicsWorld::Impl::ColliderSlot* PhysicsWorld::Impl::live(ColliderId id) {
	if (id.index >= colliders.size()) {
		return nullptr;
	}
	ColliderSlot& slot = colliders[id.index];
	return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

const PhysicsWorld::Impl::ColliderSlot* PhysicsWorld::Impl::live(ColliderId id) const {
	return const_cast<Impl*>(this)->live(id);
}

// Box2D locks its world during Step and cannot create or destroy anything then. As this logs an
// error, callers with a handle test it first, so that a stale handle is ignored silently.
bool PhysicsWorld::Impl::refuseWhileStepping(std::string_view what) const {
	if (!stepping) {
		return false;
	}
	logError("PhysicsWorld: " + std::string(what) + " refused during a step; do it after the step");
	return true;
}

// Builds the shape from slot.def and leaves either `fixture` or `queryOnlyShape` set, with
// builtShape pointing at it. The collider must have no fixture at this point: the pointer would be
// overwritten and the old fixture would stay in Box2D.
void PhysicsWorld::Impl::createFixture(std::uint32_t colliderIndex) {
	ColliderSlot& slot = colliders[colliderIndex];
	BodySlot& owner = bodies[slot.bodyIndex];
	const ColliderDef& def = slot.def;

	// Declared outside the switch because fixtureDef.shape points at one of them until
	// CreateFixture, which makes its own copy.
	b2CircleShape circle;
	b2PolygonShape polygon;
	b2FixtureDef fixtureDef;
	switch (def.shape) {
		case ShapeType::Circle:
			circle.m_p = platform::toB2(def.center);
			circle.m_radius = def.radius;
			fixtureDef.shape = &circle;
			break;
		case ShapeType::Box:
			polygon.SetAsBox(def.halfExtents.x, def.halfExtents.y, platform::toB2(def.center),
							 planeAngleFromYaw(def.boxYaw));
			fixtureDef.shape = &polygon;
			break;
		case ShapeType::Polygon: {
			std::vector<b2Vec2> points;
			points.reserve(def.points.size());
			for (const Vec2 p : def.points) {
				points.push_back(platform::toB2(p));
			}
			polygon.Set(points.data(), static_cast<int32>(points.size()));
			fixtureDef.shape = &polygon;
			break;
		}
	}
	touchQueries(colliderIndex);
	if (queryOnly(slot)) {
		if (def.shape == ShapeType::Circle) {
			slot.queryOnlyShape = std::make_unique<b2CircleShape>(circle);
		} else {
			slot.queryOnlyShape = std::make_unique<b2PolygonShape>(polygon);
		}
		slot.builtShape = slot.queryOnlyShape.get();
		return;
	}
	fixtureDef.isSensor = def.isTrigger;
	fixtureDef.density = def.density;
	fixtureDef.friction = def.friction;
	fixtureDef.restitution = def.restitution;
	fixtureDef.userData.pointer = colliderIndex;
	slot.fixture = owner.body->CreateFixture(&fixtureDef);
	// The fixture's own copy of the shape, not the local one, which ends with this call.
	slot.builtShape = slot.fixture->GetShape();
	// Box2D works the body's mass out again from the densities when a fixture is added, which
	// would undo a mass set by hand.
	applyMassOverride(owner);
}

// A collider that meets no layer makes no contacts, so Box2D need not know it. On a dynamic body
// it still gets a fixture, because its density counts towards the mass. The answer depends on
// layer and body type, so setLayer and setType have to rebuild when either changes.
bool PhysicsWorld::Impl::queryOnly(const ColliderSlot& slot) const {
	return layers.collisionMask(slot.def.layer) == 0 && bodies[slot.bodyIndex].body->GetType() != b2_dynamicBody;
}

// Leaves slot.def alone, so that createFixture can build the collider again from it. A collider
// without a fixture just loses its query shape.
void PhysicsWorld::Impl::destroyFixture(std::uint32_t colliderIndex) {
	ColliderSlot& slot = colliders[colliderIndex];
	touchQueries(colliderIndex);
	slot.queryOnlyShape.reset();
	slot.builtShape = nullptr;
	if (slot.fixture == nullptr) {
		return;
	}
	BodySlot& owner = bodies[slot.bodyIndex];
	// Box2D ends the fixture's contacts here, which reports exits through EndContact.
	owner.body->DestroyFixture(slot.fixture);
	// Cleared after DestroyFixture and not before, so the slot still names its fixture while the
	// exits are reported.
	slot.fixture = nullptr;
	applyMassOverride(owner);
}

// Replaces the mass Box2D computed and scales the rotational inertia with it, so the way the mass
// is spread stays the same. Fixtures of 2 kg with inertia 0.5 and an override of 80 kg give a
// ratio of 40 and an inertia of 20. A second call finds ratio 1 and changes nothing. It has to
// follow each operation that makes Box2D recompute the mass.
void PhysicsWorld::Impl::applyMassOverride(BodySlot& slot) {
	const float massOverride = rest(slot).massOverride;
	if (massOverride <= 0.0f || slot.body->GetType() != b2_dynamicBody) {
		return;
	}
	b2MassData data;
	slot.body->GetMassData(&data);
	// A body whose fixtures weigh nothing has no ratio to scale by; its inertia is kept.
	const float ratio = data.mass > 0.0f ? massOverride / data.mass : 1.0f;
	data.I *= ratio;
	data.mass = massOverride;
	slot.body->SetMassData(&data);
}

// Returns a slot to the free list. It just forgets the fixture pointer, so the fixture must
// already be gone from Box2D, through destroyFixture or with its whole body.
void PhysicsWorld::Impl::releaseCollider(std::uint32_t colliderIndex) {
	ColliderSlot& slot = colliders[colliderIndex];
	slot.alive = false;
	slot.fixture = nullptr;
	slot.queryOnlyShape.reset();
	slot.builtShape = nullptr;
	slot.partners.clear();
	slot.def = ColliderDef();
	// The new generation makes the old handles stale. When the counter wraps round it skips 0 and
	// continues at 1.
	slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
	freeColliders.push_back(colliderIndex);
}

// ---- PhysicsWorld: simulation ----

PhysicsWorld::PhysicsWorld(LayerTable layers) : m_impl(std::make_unique<Impl>(std::move(layers))) {}

PhysicsWorld::~PhysicsWorld() {
	// The world's destructor frees bodies without callbacks; detach the listener first all the same.
	m_impl->world.SetContactListener(nullptr);
}

void PhysicsWorld::step(float seconds) {
	// Written as !(x > 0) so that NaN is refused too; `seconds <= 0` would be false for it.
	if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
		logWarning("PhysicsWorld::step: the step must be > 0 seconds; nothing simulated");
		return;
	}
	m_impl->stepping = true;
	m_impl->world.Step(seconds, kVelocityIterations, kPositionIterations);
	m_impl->stepping = false;
	m_impl->queriesStale = true; // every body may have moved
	// Shifts the flag back by one step, so it must be copied before it is cleared.
	m_impl->queriedBeforeStep = m_impl->queriedSinceStep;
	m_impl->queriedSinceStep = false;
	m_impl->finishStep();
}

std::vector<ContactEvent> PhysicsWorld::takeEvents() {
	std::vector<ContactEvent> taken;
	taken.swap(m_impl->events);
	return taken;
}

// Swaps buffers so that both keep their capacity: the caller's emptied vector collects the next
// events. Without the clear, its old contents would come back as new events.
void PhysicsWorld::takeEvents(std::vector<ContactEvent>& taken) {
	taken.clear();
	taken.swap(m_impl->events);
}

const LayerTable& PhysicsWorld::layers() const {
	return m_impl->layers;
}

// ---- PhysicsWorld: bodies ----

BodyId PhysicsWorld::createBody(const BodyDef& def) {
	if (m_impl->refuseWhileStepping("createBody")) {
		return BodyId{};
	}
	std::uint32_t index = 0;
	// bodies and bodyRest share one index and grow together. A reused slot keeps the generation
	// that destroyBody raised, so handles to its former body stay stale.
	if (!m_impl->freeBodies.empty()) {
		index = m_impl->freeBodies.back();
		m_impl->freeBodies.pop_back();
	} else {
		index = static_cast<std::uint32_t>(m_impl->bodies.size());
		m_impl->bodies.emplace_back();
		m_impl->bodyRest.emplace_back();
	}

	b2BodyDef bodyDef;
	bodyDef.type = toB2(def.type);
	bodyDef.position = platform::toB2(def.position);
	bodyDef.angle = planeAngleFromYaw(def.yaw);
	bodyDef.linearVelocity = platform::toB2(def.velocity);
	bodyDef.angularVelocity = planeAngularVelocityFromYawRate(def.angularVelocity);
	bodyDef.linearDamping = def.linearDamping;
	bodyDef.angularDamping = def.angularDamping;
	bodyDef.fixedRotation = def.fixedRotation;
	bodyDef.bullet = def.bullet;
	bodyDef.enabled = def.enabled;
	bodyDef.allowSleep = false;
	bodyDef.userData.pointer = index;

	Impl::BodySlot& slot = m_impl->bodies[index];
	slot.body = m_impl->world.CreateBody(&bodyDef);
	slot.enabled = def.enabled;
	Impl::BodyRest& rest = m_impl->rest(slot);
	rest.userKey = def.userKey;
	// 0 means no override: the mass then comes from the collider densities.
	rest.massOverride = def.mass > 0.0f ? def.mass : 0.0f;
	rest.colliders.clear();
	m_impl->applyMassOverride(slot);
	++m_impl->liveBodies;
	return m_impl->bodyId(index);
}

void PhysicsWorld::destroyBody(BodyId id) {
	Impl::BodySlot* slot = m_impl->live(id);
	// From here on the body is gone for callers; the order below lets Box2D report exits while the
	// collider slots are still filled.
	if (slot == nullptr || m_impl->refuseWhileStepping("destroyBody")) {
		return;
	}
	// Box2D ends every contact of the body here (exits come through EndContact); then the slots go.
	m_impl->world.DestroyBody(slot->body);
	slot->body = nullptr;
	std::vector<std::uint32_t>& colliders = m_impl->rest(*slot).colliders;
	// Box2D has already freed these fixtures with the body, so their pointers are cleared here
	// instead of going through destroyFixture. dropPairsOf comes before releaseCollider, which
	// empties the slot's partners.
	for (const std::uint32_t collider : colliders) {
		m_impl->touchQueries(collider);
		m_impl->colliders[collider].fixture = nullptr;
		m_impl->colliders[collider].queryOnlyShape.reset();
		m_impl->colliders[collider].builtShape = nullptr;
		m_impl->dropPairsOf(collider);
		m_impl->releaseCollider(collider);
	}
	colliders.clear();
	slot->generation = slot->generation + 1 == 0 ? 1 : slot->generation + 1;
	m_impl->freeBodies.push_back(id.index);
	--m_impl->liveBodies;
}

bool PhysicsWorld::exists(BodyId id) const {
	return m_impl->live(id) != nullptr;
}

std::size_t PhysicsWorld::bodyCount() const {
	return m_impl->liveBodies;
}

// A stale handle reads as Static; call exists() to tell the two apart.
BodyType PhysicsWorld::type(BodyId id) const {
	const Impl::BodySlot* slot = m_impl->live(id);
	return slot != nullptr ? fromB2(slot->body->GetType()) : BodyType::Static;
}

void PhysicsWorld::setType(BodyId id, BodyType bodyType) {
	Impl::BodySlot* slot = m_impl->live(id);
	if (slot == nullptr || slot->body->GetType() == toB2(bodyType) || m_impl->refuseWhileStepping("setType")) {
		return;
	}
	const std::vector<std::uint32_t>& colliders = m_impl->rest(*slot).colliders;
	// Has to come before SetType, which destroys the body's contacts.
	for (const std::uint32_t collider : colliders) {
		m_impl->carryPairsOf(collider);
	}
	slot->body->SetType(toB2(bodyType));
	// SetType only touches the proxies, so Box2D would find the pairs again one step late and the carried
	// pairs would read as exits; rebuilt fixtures are matched within the next step.
	for (const std::uint32_t collider : colliders) {
		// Disabled colliders have nothing built and stay that way. The rebuild also applies
		// queryOnly again: a collider on a layer without collisions loses its fixture when its
		// body stops being dynamic, and gains one when it becomes dynamic.
		if (m_impl->colliders[collider].built()) {
			m_impl->destroyFixture(collider);
			m_impl->createFixture(collider);
		}
	}
	// SetType recomputes the mass, and a body without built colliders has had no createFixture
	// call to restore the override.
	m_impl->applyMassOverride(*slot);
}

Vec2 PhysicsWorld::position(BodyId id) const {
	const Impl::BodySlot* slot = m_impl->live(id);
	return slot != nullptr ? fromB2(slot->body->GetPosition()) : Vec2(0.0f);
}

float PhysicsWorld::yaw(BodyId id) const {
	const Impl::BodySlot* slot = m_impl->live(id);
	return slot != nullptr ? yawFromPlaneAngle(slot->body->GetAngle()) : 0.0f;
}

void PhysicsWorld::setPosition(BodyId id, Vec2 position) {
	Impl::BodySlot* slot = m_impl->live(id);
	if (slot == nullptr || !finite(position) || m_impl->refuseWhileStepping("setPosition")) {
		return;
	}
	// A teleport: the angle and the velocities stay as they are.
	slot->body->SetTransform(platform::toB2(position), slot->body->GetAngle());
	m_impl->touchQueries(*slot);
}

void PhysicsWorld::setYaw(BodyId id, float yawRadians) {
	Impl::BodySlot* slot = m_impl->live(id);
	if (slot == nullptr || !std::isfinite(yawRadians) || m_impl->refuseWhileStepping("setYaw")) {
		return;
	}
	slot->body->SetTransform(slot->body->GetPosition(), planeAngleFromYaw(wrapAngle(yawRadians)));
	m_impl->touchQueries(*slot);
}

Vec2 PhysicsWorld::velocity(BodyId id) const {
	const Impl::BodySlot* slot = m_impl->live(id);
	return slot != nullptr ? fromB2(slot->body->GetLinearVelocity()) : Vec2(0.0f);
}

// Unlike setPosition this works during a step too, since it changes a number on the body and moves
// no fixture. Box2D ignores it for static bodies.
void PhysicsWorld::setVelocity(BodyId id, Vec2 metresPerSecond) {
	if (Impl::BodySlot* slot = m_impl->live(id); slot != nullptr && finite(metresPerSecond)) {
		slot->body->SetLinearVelocity(platform::toB2(metresPerSecond));
	}
}

float PhysicsWorld::angularVelocity(BodyId id) const {
	const Impl::BodySlot* slot = m_impl->live(id);
	return slot != nullptr ? yawRateFromPlaneAngularVelocity(slot->body->GetAngularVelocity()) : 0.0f;
}

void PhysicsWorld::setAngularVelocity(BodyId id, float yawRate) {
	if (Impl::BodySlot* slot = m_impl->live(id); slot != nullptr && std::isfinite(yawRate)) {
		slot->body->SetAngularVelocity(planeAngularVelocityFromYawRate(yawRate));
	}
}

// Adds the part that comes from spinning: at 2 rad/s counter-clockwise in the plane, a point 1 m
// to the +x side of the mass centre gains (0, 2) m/s.
Vec2 PhysicsWorld::pointVelocity(BodyId id, Vec2 worldPoint) const {
	const Impl::BodySlot* slot = m_impl->live(id);
	return slot != nullptr ? fromB2(slot->body->GetLinearVelocityFromWorldPoint(platform::toB2(worldPoint)))
						   : Vec2(0.0f);
}

// A stale handle gives the local point back unchanged, not zero as the other vector readers do.
Vec2 PhysicsWorld::worldPoint(BodyId id, Vec2 localPoint) const {
	const Impl::BodySlot* slot = m_impl->live(id);
	return slot != nullptr ? fromB2(slot->body->GetWorldPoint(platform::toB2(localPoint))) : localPoint;
}

// Box2D gathers forces and uses them up in the next step, so a lasting push must be applied again
// before each step.
void PhysicsWorld::applyForce(BodyId id, Vec2 force) {
	if (Impl::BodySlot* slot = m_impl->live(id); slot != nullptr && finite(force)) {
		slot->body->ApplyForceToCenter(platform::toB2(force), true);
	}
}

void PhysicsWorld::applyForceAt(BodyId id, Vec2 force, Vec2 worldPoint) {
	if (Impl::BodySlot* slot = m_impl->live(id); slot != nullptr && finite(force) && finite(worldPoint)) {
		slot->body->ApplyForce(platform::toB2(force), platform::toB2(worldPoint), true);
	}
}

// Changes the velocity at once by impulse / mass: 10 N·s on a 5 kg body adds 2 m/s. Bodies that
// are not dynamic ignore it.
void PhysicsWorld::applyImpulse(BodyId id, Vec2 impulse) {
	if (Impl::BodySlot* slot = m_impl->live(id); slot != nullptr && finite(impulse)) {
		slot->body->ApplyLinearImpulseToCenter(platform::toB2(impulse), true);
	}
}

void PhysicsWorld::applyImpulseAt(BodyId id, Vec2 impulse, Vec2 worldPoint) {
	if (Impl::BodySlot* slot = m_impl->live(id); slot != nullptr && finite(impulse) && finite(worldPoint)) {
		slot->body->ApplyLinearImpulse(platform::toB2(impulse), platform::toB2(worldPoint), true);
	}
}

void PhysicsWorld::applyTorque(BodyId id, float torque) {
	if (Impl::BodySlot* slot = m_impl->live(id); slot != nullptr && std::isfinite(torque)) {
		// Torque goes through the angular velocity conversion because it has to turn the body in
		// the same sense as a yaw rate of that sign.
		slot->body->ApplyTorque(planeAngularVelocityFromYawRate(torque), true);
	}
}

void PhysicsWorld::setLinearDamping(BodyId id, float damping) {
	if (Impl::BodySlot* slot = m_impl->live(id)) {
		// Negative damping would speed the body up. NaN also ends as 0, because std::max keeps its
		// first argument when the comparison fails.
		slot->body->SetLinearDamping(std::max(0.0f, damping));
	}
}

void PhysicsWorld::setAngularDamping(BodyId id, float damping) {
	if (Impl::BodySlot* slot = m_impl->live(id)) {
		slot->body->SetAngularDamping(std::max(0.0f, damping));
	}
}

void PhysicsWorld::setFixedRotation(BodyId id, bool fixed) {
	if (Impl::BodySlot* slot = m_impl->live(id); slot != nullptr && !m_impl->refuseWhileStepping("setFixedRotation")) {
		slot->body->SetFixedRotation(fixed);
		// SetFixedRotation recomputes the mass from the fixtures, so the override has to be put
		// back.
		m_impl->applyMassOverride(*slot);
	}
}

void PhysicsWorld::setBullet(BodyId id, bool bullet) {
	if (Impl::BodySlot* slot = m_impl->live(id)) {
		slot->body->SetBullet(bullet);
	}
}

// Switches the whole body and leaves each collider's own def.enabled alone, so colliders that were
// off stay off when the body returns.
void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
	Impl::BodySlot* slot = m_impl->live(id);
	if (slot == nullptr || slot->body->IsEnabled() == enabled || m_impl->refuseWhileStepping("setEnabled")) {
		return;
	}
	slot->body->SetEnabled(enabled);
	slot->enabled = enabled;
	m_impl->touchQueriesOfAll(*slot);
	// Switching off ends the pairs here; after switching on, Box2D finds the touching pairs in the
	// next step.
	if (!enabled) {
		for (const std::uint32_t collider : m_impl->rest(*slot).colliders) {
			m_impl->dropPairsOf(collider);
		}
	}
}

bool PhysicsWorld::isEnabled(BodyId id) const {
	const Impl::BodySlot* slot = m_impl->live(id);
	return slot != nullptr && slot->body->IsEnabled();
}

float PhysicsWorld::mass(BodyId id) const {
	const Impl::BodySlot* slot = m_impl->live(id);
	return slot != nullptr ? slot->body->GetMass() : 0.0f;
}

void PhysicsWorld::setMass(BodyId id, float kilograms) {
	Impl::BodySlot* slot = m_impl->live(id);
	if (slot == nullptr || m_impl->refuseWhileStepping("setMass")) {
		return;
	}
	if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
		logWarning("PhysicsWorld::setMass: the mass must be > 0 kg; unchanged");
		return;
	}
	// Stored even when the body is not dynamic; it then takes effect once setType makes it so.
	m_impl->rest(*slot).massOverride = kilograms;
	m_impl->applyMassOverride(*slot);
}

std::uint64_t PhysicsWorld::userKey(BodyId id) const {
	const Impl::BodySlot* slot = m_impl->live(id);
	return slot != nullptr ? m_impl->rest(*slot).userKey : 0;
}

// Lists disabled colliders as well, in the order they were created.
std::vector<ColliderId> PhysicsWorld::colliders(BodyId id) const {
	std::vector<ColliderId> result;
	if (const Impl::BodySlot* slot = m_impl->live(id)) {
		for (const std::uint32_t collider : m_impl->rest(*slot).colliders) {
			result.push_back(m_impl->colliderId(collider));
		}
	}
	return result;
}

// ---- PhysicsWorld: colliders ----

ColliderId PhysicsWorld::createCollider(BodyId id, const ColliderDef& def) {
	Impl::BodySlot* owner = m_impl->live(id);
	if (owner == nullptr || m_impl->refuseWhileStepping("createCollider")) {
		return ColliderId{};
	}
	// Checked before a slot is taken, so a refused shape leaves nothing to undo.
	if (const std::string problem = shapeProblem(def); !problem.empty()) {
		logError("PhysicsWorld::createCollider: " + problem + "; no collider made");
		return ColliderId{};
	}
	std::uint32_t index = 0;
	if (!m_impl->freeColliders.empty()) {
		index = m_impl->freeColliders.back();
		m_impl->freeColliders.pop_back();
	} else {
		index = static_cast<std::uint32_t>(m_impl->colliders.size());
		m_impl->colliders.emplace_back();
		// Keeps the query data as long as the collider array, since both are addressed by the same
		// index.
		m_impl->addQuerySlot();
	}
	Impl::ColliderSlot& slot = m_impl->colliders[index];
	slot.alive = true;
	slot.bodyIndex = id.index;
	// Keeps counting when an index is reused, so a newer collider in an old slot gets a different
	// serial.
	slot.serial = m_impl->nextSerial++;
	slot.def = def;
	m_impl->rest(*owner).colliders.push_back(index);
	// A disabled collider still gets its slot and a valid handle; setEnabled builds the shape
	// later from the stored definition.
	if (def.enabled) {
		m_impl->createFixture(index);
	}
	return m_impl->colliderId(index);
}

void PhysicsWorld::destroyCollider(ColliderId id) {
	Impl::ColliderSlot* slot = m_impl->live(id);
	if (slot == nullptr || m_impl->refuseWhileStepping("destroyCollider")) {
		return;
	}
	// The fixture goes first, while the slot still describes the collider, and releaseCollider
	// last, because it empties the slot and offers it for reuse.
	m_impl->destroyFixture(id.index);
	m_impl->dropPairsOf(id.index);
	// An index left in the owner's list would make destroyBody release the slot a second time.
	std::erase(m_impl->bodyRest[slot->bodyIndex].colliders, id.index);
	m_impl->releaseCollider(id.index);
}

bool PhysicsWorld::exists(ColliderId id) const {
	return m_impl->live(id) != nullptr;
}

BodyId PhysicsWorld::body(ColliderId id) const {
	const Impl::ColliderSlot* slot = m_impl->live(id);
	return slot != nullptr ? m_impl->bodyId(slot->bodyIndex) : BodyId{};
}

void PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
	Impl::ColliderSlot* slot = m_impl->live(id);
	if (slot == nullptr || slot->def.isTrigger == isTrigger || m_impl->refuseWhileStepping("setTrigger")) {
		return;
	}
	slot->def.isTrigger = isTrigger;
	// Without a built shape the new definition is enough; it is used when the collider is enabled.
	if (slot->built()) {
		// Rebuilt rather than flagged, so that the pairs already touching report as the new kind.
		m_impl->destroyFixture(id.index);
		m_impl->dropPairsOf(id.index);
		m_impl->createFixture(id.index);
	}
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
	const Impl::ColliderSlot* slot = m_impl->live(id);
	return slot != nullptr && slot->def.isTrigger;
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
	Impl::ColliderSlot* slot = m_impl->live(id);
	if (slot == nullptr || slot->def.enabled == enabled || m_impl->refuseWhileStepping("setEnabled")) {
		return;
	}
	slot->def.enabled = enabled;
	if (enabled) {
		m_impl->createFixture(id.index);
	} else {
		m_impl->destroyFixture(id.index);
		// Dropped and not carried: a disabled collider is not rebuilt, so nothing would match
		// carried pairs again.
		m_impl->dropPairsOf(id.index);
	}
}

bool PhysicsWorld::isEnabled(ColliderId id) const {
	const Impl::ColliderSlot* slot = m_impl->live(id);
	return slot != nullptr && slot->def.enabled;
}

void PhysicsWorld::setRadius(ColliderId id, float radius) {
	Impl::ColliderSlot* slot = m_impl->live(id);
	if (slot == nullptr || m_impl->refuseWhileStepping("setRadius")) {
		return;
	}
	// Unlike createCollider, a bad radius here keeps the old one and logs a warning.
	if (slot->def.shape != ShapeType::Circle || !(radius > 0.0f) || !std::isfinite(radius)) {
		logWarning("PhysicsWorld::setRadius: needs a circle collider and a radius > 0; unchanged");
		return;
	}
	slot->def.radius = radius;
	if (slot->built()) {
		// Box2D cannot resize a shape in place: rebuild it and keep the pairs that still touch.
		m_impl->carryPairsOf(id.index);
		// carryPairsOf must run before this, because destroying the fixture ends its contacts.
		m_impl->destroyFixture(id.index);
		m_impl->createFixture(id.index);
	}
}

void PhysicsWorld::setLayer(ColliderId id, int layerIndex) {
	Impl::ColliderSlot* slot = m_impl->live(id);
	if (slot == nullptr || m_impl->refuseWhileStepping("setLayer")) {
		return;
	}
	if (layerIndex < 0 || layerIndex >= kLayerCount) {
		logWarning("PhysicsWorld::setLayer: layer out of [0, 32); unchanged");
		return;
	}
	// Read before the layer changes, because it records how the collider is built now, while
	// queryOnly answers for the new layer.
	const bool wasQueryOnly = slot->queryOnlyShape != nullptr;
	slot->def.layer = layerIndex;
	m_impl->touchQueries(id.index);
	// For example, a static body's collider moved to a layer with an empty collision mask loses
	// its fixture and keeps a bare shape. If it was query-only and stays so, neither branch runs,
	// since there is no fixture to refilter.
	if (slot->built() && m_impl->queryOnly(*slot) != wasQueryOnly) {
		// Into or out of Box2D: a layer that makes no contacts ends the pairs at once.
		m_impl->destroyFixture(id.index);
		m_impl->dropPairsOf(id.index);
		m_impl->createFixture(id.index);
	} else if (slot->fixture != nullptr) {
		// Pairs the matrix no longer allows end within the next step; new ones begin.
		slot->fixture->Refilter();
	}
}

// A stale handle gives 0, which is also a valid layer index; use exists() where the difference
// matters.
int PhysicsWorld::layer(ColliderId id) const {
	const Impl::ColliderSlot* slot = m_impl->live(id);
	return slot != nullptr ? slot->def.layer : 0;
}

} // namespace platform
