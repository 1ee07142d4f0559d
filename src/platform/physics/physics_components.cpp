#include "platform/physics/physics_components.h"

#include "platform/base/assert.h"
#include "platform/base/log.h"
#include "platform/physics/plane.h"
#include "platform/scene/time.h"

#include <algorithm>
#include <bit>

namespace platform {
namespace {

float yawRadians(const Transform& t) {
	return yawDegrees(t.rotation()) * kDegToRad;
}

bool moved(Vec3 a, Vec3 b) {
	return glm::dot(a - b, a - b) > 1e-10f;
}

bool turned(const Quat& a, const Quat& b) {
	return std::abs(glm::dot(a, b)) < 1.0f - 1e-7f;
}

LayerTable contentLayers() {
	if (auto table = LayerTable::loadContent()) {
		return *table;
	}
	logError("physics layers could not be read from content; every layer collides with every other");
	return LayerTable();
}

} // namespace

PhysicsSystem& physics() {
	return World::current().system<PhysicsSystem>();
}

// Rigidbody

void Rigidbody::awake() {
	auto& sys = world().system<PhysicsSystem>();
	BodyDef def;
	def.type = bodyType;
	def.position = toPlane(transform().position());
	def.yaw = yawRadians(transform());
	def.linearDamping = drag;
	def.angularDamping = angularDrag;
	def.fixedRotation = freezeRotation;
	def.bullet = continuous;
	def.mass = bodyType == BodyType::Dynamic ? mass : 0.0f;
	def.userKey = gameObject().instanceId();
	def.enabled = false;
	m_body = sys.bodies().createBody(def);
	sys.registerBody(*this);
	// Shapes that were made before this body existed move onto it.
	for (Collider* c : gameObject().getComponentsInChildren<Collider>(true)) {
		if (c->m_collider.isSet() && c->attachedRigidbody() != this) {
			c->rebuild();
		}
	}
}

void Rigidbody::onEnable() {
	auto& sys = physics();
	sys.bodies().setEnabled(m_body, true);
	sys.bodyActive(*this, true);
}

void Rigidbody::onDisable() {
	auto& sys = physics();
	sys.bodies().setEnabled(m_body, false);
	sys.bodyActive(*this, false);
}

void Rigidbody::onDestroy() {
	auto& sys = physics();
	sys.unregisterBody(*this);
	for (ColliderId c : sys.bodies().colliders(m_body)) {
		sys.unregisterCollider(c);
	}
	sys.bodies().destroyBody(m_body);
	m_body = {};
	for (Collider* c : gameObject().getComponentsInChildren<Collider>(true)) {
		c->m_collider = {};
		c->m_carrier = nullptr;
	}
}

void Rigidbody::setKinematic(bool kinematic) {
	bodyType = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
	physics().bodies().setType(m_body, bodyType);
}

Vec3 Rigidbody::velocity() const {
	return fromPlane(physics().bodies().velocity(m_body));
}

void Rigidbody::setVelocity(Vec3 metresPerSecond) {
	physics().bodies().setVelocity(m_body, toPlane(metresPerSecond));
}

float Rigidbody::angularVelocity() const {
	return physics().bodies().angularVelocity(m_body);
}

void Rigidbody::setAngularVelocity(float yawRate) {
	physics().bodies().setAngularVelocity(m_body, yawRate);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
	auto& b = physics().bodies();
	switch (mode) {
		case ForceMode::Force:
			b.applyForce(m_body, toPlane(force));
			break;
		case ForceMode::Impulse:
			b.applyImpulse(m_body, toPlane(force));
			break;
		case ForceMode::VelocityChange:
			b.setVelocity(m_body, b.velocity(m_body) + toPlane(force));
			break;
	}
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
	auto& b = physics().bodies();
	if (mode == ForceMode::Impulse) {
		b.applyImpulseAt(m_body, toPlane(force), toPlane(worldPoint));
	} else {
		b.applyForceAt(m_body, toPlane(force), toPlane(worldPoint));
	}
}

void Rigidbody::addTorque(float yawTorque) {
	physics().bodies().applyTorque(m_body, yawTorque);
}

void Rigidbody::movePosition(Vec3 position) {
	transform().setPosition(position);
	auto& sys = physics();
	sys.bodies().setPosition(m_body, toPlane(position));
	sys.bodyMoved(*this);
}

void Rigidbody::setDrag(float linearDamping) {
	drag = linearDamping;
	physics().bodies().setLinearDamping(m_body, linearDamping);
}

// Collider

Rigidbody* Collider::attachedRigidbody() const {
	return m_carrier.get();
}

void Collider::onEnable() {
	if (!m_collider.isSet()) {
		build();
	} else {
		physics().bodies().setEnabled(m_collider, true);
		if (m_ownBody.isSet()) {
			physics().bodies().setEnabled(m_ownBody, true);
		}
	}
}

void Collider::onDisable() {
	if (m_collider.isSet()) {
		physics().bodies().setEnabled(m_collider, false);
	}
	if (m_ownBody.isSet()) {
		physics().bodies().setEnabled(m_ownBody, false);
	}
}

void Collider::onDestroy() {
	release();
}

void Collider::setTrigger(bool trigger) {
	isTrigger = trigger;
	if (m_collider.isSet()) {
		physics().bodies().setTrigger(m_collider, trigger);
	}
}

void Collider::setRadius(float metres) {
	radius = metres;
	if (m_collider.isSet()) {
		physics().bodies().setRadius(m_collider, metres);
	}
}

void Collider::rebuild() {
	release();
	if (isActiveAndEnabled()) {
		build();
	}
}

void Collider::release() {
	auto& sys = physics();
	if (m_collider.isSet()) {
		sys.unregisterCollider(m_collider);
		sys.bodies().destroyCollider(m_collider);
	}
	if (m_ownBody.isSet()) {
		sys.bodies().destroyBody(m_ownBody);
	}
	m_collider = {};
	m_ownBody = {};
	m_carrier = nullptr;
}

void Collider::build() {
	auto& sys = world().system<PhysicsSystem>();
	Rigidbody* carrier = gameObject().getComponentInParent<Rigidbody>();
	if (carrier != nullptr && !carrier->body().isSet()) {
		carrier = nullptr; // not awake yet: it takes this shape over when it wakes
	}
	BodyId body;
	Vec3 offset = center;
	if (carrier != nullptr) {
		body = carrier->body();
		// A shape on a child sits where the child sits relative to the body's object.
		offset = carrier->transform().inverseTransformPoint(transform().transformPoint(center));
	} else {
		BodyDef def;
		def.type = BodyType::Static;
		def.position = toPlane(transform().position());
		def.yaw = yawRadians(transform());
		def.userKey = gameObject().instanceId();
		m_ownBody = sys.bodies().createBody(def);
		body = m_ownBody;
		m_syncedPosition = transform().position();
		m_syncedRotation = transform().rotation();
	}
	const Vec3 scale = transform().lossyScale();
	ColliderDef def;
	def.shape = shape;
	def.center = Vec2(offset.x, offset.z);
	def.radius = radius * std::max(std::abs(scale.x), std::abs(scale.z));
	def.halfExtents = Vec2(size.x * std::abs(scale.x), size.z * std::abs(scale.z)) * 0.5f;
	def.points = points;
	def.isTrigger = isTrigger;
	def.layer = gameObject().layer();
	def.friction = friction;
	def.restitution = bounciness;
	m_collider = sys.bodies().createCollider(body, def);
	m_carrier = carrier;
	if (m_collider.isSet()) {
		sys.registerCollider(*this);
	}
}

// PhysicsSystem

PhysicsSystem::PhysicsSystem(World& world) : m_world(world), m_physics(contentLayers()) {
	world.addPhaseHook(FramePhase::PhysicsStep, [this] { step(); });
}

void PhysicsSystem::registerCollider(Collider& collider) {
	const ColliderId id = collider.m_collider;
	if (id.index >= m_colliders.size()) {
		m_colliders.resize(id.index + 1);
		m_colliderHandles.resize(id.index + 1);
	}
	m_colliders[id.index] = ColliderEntry{id.generation, &collider};
	m_colliderHandles[id.index] = Ref<Collider>(&collider);
	if (collider.m_ownBody.isSet()) {
		m_staticShapes.emplace_back(&collider);
	}
}

void PhysicsSystem::unregisterCollider(ColliderId id) {
	if (id.index < m_colliders.size() && m_colliders[id.index].generation == id.generation) {
		m_colliders[id.index] = ColliderEntry{};
		m_colliderHandles[id.index] = nullptr;
	}
}

void PhysicsSystem::registerBody(Rigidbody& body) {
	++m_rigidbodyWakes;
	body.m_listIndex = m_bodies.size();
	Transform& t = body.transform();
	m_bodies.push_back(BodyEntry{&body, &t, body.m_body, t.position(), t.rotation()});
	m_bodyHandles.emplace_back(&body);
	m_activeBodies.resize((m_bodies.size() + 63) / 64, 0);
}

void PhysicsSystem::unregisterBody(Rigidbody& body) {
	if (body.m_listIndex < m_bodies.size() && m_bodies[body.m_listIndex].rigidbody == &body) {
		m_bodies[body.m_listIndex] = BodyEntry{};
		m_bodyHandles[body.m_listIndex] = nullptr;
		setActiveBit(body.m_listIndex, false);
		++m_bodyGaps;
	}
	body.m_listIndex = Rigidbody::kNotListed;
}

PhysicsSystem::BodyEntry* PhysicsSystem::entryOf(const Rigidbody& body) {
	// A copy made from a listed body carries its index until it wakes: only the listed body itself counts.
	if (body.m_listIndex < m_bodies.size() && m_bodies[body.m_listIndex].rigidbody == &body) {
		return &m_bodies[body.m_listIndex];
	}
	return nullptr;
}

void PhysicsSystem::bodyMoved(const Rigidbody& body) {
	if (BodyEntry* entry = entryOf(body)) {
		entry->syncedPosition = body.transform().position();
	}
}

void PhysicsSystem::bodyActive(const Rigidbody& body, bool active) {
	if (entryOf(body) != nullptr) {
		setActiveBit(body.m_listIndex, active);
	}
}

void PhysicsSystem::setActiveBit(std::size_t index, bool active) {
	const std::uint64_t bit = std::uint64_t{1} << (index % 64);
	std::uint64_t& word = m_activeBodies[index / 64];
	word = active ? word | bit : word & ~bit;
}

bool PhysicsSystem::activeBitsAgree() const {
	for (std::size_t i = 0; i < m_bodies.size(); ++i) {
		const Rigidbody* rb = m_bodies[i].rigidbody;
		const bool active = activeBit(i);
		// A component asked to be destroyed before it was ever enabled gets no onEnable.
		if (rb == nullptr ? active : active != rb->isActiveAndEnabled() && !rb->isBeingDestroyed()) {
			return false;
		}
	}
	return true;
}

void PhysicsSystem::compactBodies() {
	if (m_bodyGaps == 0 || m_bodyGaps * 2 < m_bodies.size()) {
		return;
	}
	std::size_t kept = 0;
	for (std::size_t i = 0; i < m_bodies.size(); ++i) {
		if (m_bodies[i].rigidbody != nullptr) {
			const bool active = activeBit(i);
			m_bodies[i].rigidbody->m_listIndex = kept;
			m_bodyHandles[kept] = std::move(m_bodyHandles[i]);
			m_bodies[kept] = m_bodies[i];
			// Below i: its word is already rewritten, or is i's own.
			setActiveBit(kept++, active);
		}
	}
	for (std::size_t i = kept; i < m_bodies.size(); ++i) {
		setActiveBit(i, false);
	}
	m_bodies.resize(kept);
	m_bodyHandles.resize(kept);
	m_activeBodies.resize((kept + 63) / 64);
	m_bodyGaps = 0;
}

Collider* PhysicsSystem::colliderFor(ColliderId id) const {
	if (!id.isSet() || id.index >= m_colliders.size()) {
		return nullptr;
	}
	const ColliderEntry& entry = m_colliders[id.index];
	if (entry.generation != id.generation) {
		return nullptr;
	}
	ZG_ASSERT(m_colliderHandles[id.index].get() == entry.collider);
	return entry.collider;
}

void PhysicsSystem::syncToBodies() {
	// Transforms moved by game code since the last step move their bodies.
	compactBodies();
	for (const BodyEntry& entry : m_bodies) {
		if (entry.rigidbody == nullptr) {
			continue;
		}
		ZG_ASSERT(m_bodyHandles[entry.rigidbody->m_listIndex].get() == entry.rigidbody);
		const Transform& t = *entry.transform;
		if (moved(t.position(), entry.syncedPosition)) {
			m_physics.setPosition(entry.body, toPlane(t.position()));
		}
		if (turned(t.rotation(), entry.syncedRotation)) {
			m_physics.setYaw(entry.body, yawRadians(t));
		}
	}
	std::erase_if(m_staticShapes, [](const Ref<Collider>& r) { return !r || !r->m_ownBody.isSet(); });
	for (const auto& ref : m_staticShapes) {
		Collider& c = *ref;
		const Transform& t = c.transform();
		if (moved(t.position(), c.m_syncedPosition) || turned(t.rotation(), c.m_syncedRotation)) {
			m_physics.setPosition(c.m_ownBody, toPlane(t.position()));
			m_physics.setYaw(c.m_ownBody, yawRadians(t));
			c.m_syncedPosition = t.position();
			c.m_syncedRotation = t.rotation();
		}
	}
}

void PhysicsSystem::syncFromBodies() {
	ZG_ASSERT(activeBitsAgree());
	for (std::size_t word = 0; word < m_activeBodies.size(); ++word) {
		for (std::uint64_t bits = m_activeBodies[word]; bits != 0; bits &= bits - 1) {
			BodyEntry& entry = m_bodies[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
			const Rigidbody* rb = entry.rigidbody;
			Transform& t = *entry.transform;
			const Vec2 p = m_physics.position(entry.body);
			t.setPosition(fromPlane(p, t.position().y));
			if (!rb->freezeRotation && rb->bodyType != BodyType::Static) {
				const Vec3 euler = t.eulerAngles();
				t.setRotation(fromEulerDegrees({euler.x, m_physics.yaw(entry.body) * kRadToDeg, euler.z}));
			}
			entry.syncedPosition = t.position();
			entry.syncedRotation = t.rotation();
		}
	}
}

void PhysicsSystem::step() {
	// The sync moves many bodies and the step all of them: no query comes between, so the grid goes now
	// rather than record after record.
	m_physics.discardQueries();
	syncToBodies();
	m_physics.step(kFixedStep);
	syncFromBodies();
	// The sync has just read the bodies the query grid is made from.
	m_physics.prepareQueries();
	m_physics.takeEvents(m_events);
	for (const ContactEvent& event : m_events) {
		deliver(event);
	}
}

void PhysicsSystem::deliver(const ContactEvent& event) {
	Collider* a = colliderFor(event.colliderA);
	Collider* b = colliderFor(event.colliderB);
	if (a == nullptr || b == nullptr) {
		return;
	}
	Ref<Collider> refA(a);
	Ref<Collider> refB(b);
	// Each side's own object hears it, and the body's object when the shape sits on a child. The list is
	// kept between events (no hook delivers events itself), so delivering makes none.
	std::vector<Ref<Component>>& list = m_receivers;
	auto collect = [&list](Collider& c) {
		list.clear();
		auto add = [&list](GameObject& o) {
			for (const auto& comp : o.components()) {
				list.emplace_back(comp.get());
			}
		};
		add(c.gameObject());
		if (Rigidbody* rb = c.attachedRigidbody(); rb != nullptr && &rb->gameObject() != &c.gameObject()) {
			add(rb->gameObject());
		}
	};
	auto send = [&](const Ref<Collider>& self, const Ref<Collider>& other, float normalSign) {
		if (!self || !other) {
			return;
		}
		collect(*self);
		for (const auto& receiverRef : list) {
			Component* receiver = receiverRef.get();
			Collider* o = other.get();
			if (receiver == nullptr || o == nullptr || !receiver->gameObject().activeInHierarchy()) {
				continue;
			}
			try {
				switch (event.kind) {
					case ContactEventKind::TriggerEnter:
						receiver->onTriggerEnter(*o);
						break;
					case ContactEventKind::TriggerStay:
						receiver->onTriggerStay(*o);
						break;
					case ContactEventKind::TriggerExit:
						receiver->onTriggerExit(*o);
						break;
					case ContactEventKind::CollisionEnter: {
						Collision collision;
						collision.collider = other;
						collision.gameObject = Ref<GameObject>(&o->gameObject());
						collision.point = fromPlane(event.point);
						collision.normal = fromPlane(event.normal * normalSign);
						receiver->onCollisionEnter(collision);
						break;
					}
				}
			} catch (const std::exception& e) {
				logError(std::string("exception in a contact hook: ") + e.what());
			}
		}
	};
	// The normal points from A toward B: B receives it as is, A reversed.
	send(refA, refB, -1.0f);
	send(refB, refA, 1.0f);
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 center, float radius, QueryFilter filter) const {
	std::vector<Collider*> found;
	overlapSphere(center, radius, filter, found);
	return found;
}

void PhysicsSystem::overlapSphere(Vec3 center, float radius, QueryFilter filter, std::vector<Collider*>& found) const {
	found.clear();
	m_physics.overlapCircle(toPlane(center), radius, filter, m_overlapHits);
	for (const OverlapHit& hit : m_overlapHits) {
		if (Collider* c = colliderFor(hit.collider)) {
			found.push_back(c);
		}
	}
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance,
												 QueryFilter filter) const {
	const auto hit = m_physics.rayCast(toPlane(origin), toPlane(direction), maxDistance, filter);
	Collider* c = hit ? colliderFor(hit->collider) : nullptr;
	if (c == nullptr) {
		return std::nullopt;
	}
	return RaycastHit{Ref<Collider>(c), fromPlane(hit->point, origin.y), fromPlane(hit->normal), hit->distance};
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
												  QueryFilter filter) const {
	std::vector<RaycastHit> hits;
	for (const RayHit& hit : m_physics.rayCastAll(toPlane(origin), toPlane(direction), maxDistance, filter)) {
		if (Collider* c = colliderFor(hit.collider)) {
			hits.push_back({Ref<Collider>(c), fromPlane(hit.point, origin.y), fromPlane(hit.normal), hit.distance});
		}
	}
	return hits;
}

bool PhysicsSystem::linecast(Vec3 from, Vec3 to, QueryFilter filter) const {
	return m_physics.lineCast(toPlane(from), toPlane(to), filter);
}

} // namespace platform
