#pragma once

// physics/: bodies, colliders, layers, contacts and queries on the ground plane, and the vehicle.

#include "platform/base/math.h"
#include "platform/physics/layer_table.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Rigid bodies on the ground plane (see plane.h): positions are plane points (x = world x, y = world z) in
// metres, angles are world yaws in radians (positive turns +z toward +x). Zero gravity; heights are not
// simulated. Bodies never sleep, so triggers on resting bodies stay exact.
//
// Contacts exist only between pairs with at least one dynamic body (static and kinematic bodies never see
// each other), and only when the layer matrix lets the two layers collide.

enum class BodyType { Static, Kinematic, Dynamic };
enum class ShapeType { Circle, Box, Polygon };

/// A body handle; reads as gone once the body is destroyed (generation checked).
struct BodyId {
	std::uint32_t index = 0;
	std::uint32_t generation = 0;
	/// False for the default (never created) handle; a destroyed body's handle stays true: ask the world.
	bool isSet() const { return generation != 0; }
	friend bool operator==(BodyId, BodyId) = default;
};

/// A collider handle; reads as gone once the collider or its body is destroyed.
struct ColliderId {
	std::uint32_t index = 0;
	std::uint32_t generation = 0;
	bool isSet() const { return generation != 0; }
	friend bool operator==(ColliderId, ColliderId) = default;
};

struct BodyDef {
	BodyType type = BodyType::Static;
	Vec2 position{0.0f, 0.0f};
	float yaw = 0.0f;
	Vec2 velocity{0.0f, 0.0f};
	/// Yaw rate, radians per second.
	float angularVelocity = 0.0f;
	float linearDamping = 0.0f;
	float angularDamping = 0.0f;
	bool fixedRotation = false;
	/// Continuous collision against other dynamic bodies, for small fast projectiles.
	bool bullet = false;
	bool enabled = true;
	/// Kilograms; 0 keeps the mass that the colliders' densities give.
	float mass = 0.0f;
	/// The owning game object's id, returned by events and queries.
	std::uint64_t userKey = 0;
};

struct ColliderDef {
	ShapeType shape = ShapeType::Circle;
	/// Offset from the body origin in body axes (x right, y forward).
	Vec2 center{0.0f, 0.0f};
	/// Circle radius in metres [> 0].
	float radius = 0.5f;
	/// Box half extents in metres [> 0], turned by `boxYaw` relative to the body.
	Vec2 halfExtents{0.5f, 0.5f};
	float boxYaw = 0.0f;
	/// Convex polygon in body axes, 3 to 8 points (`center` is ignored).
	std::vector<Vec2> points;
	bool isTrigger = false;
	bool enabled = true;
	/// Layer index in [0, 32).
	int layer = 0;
	/// Kilograms per square metre.
	float density = 1.0f;
	float friction = 0.2f;
	float restitution = 0.0f;
};

enum class ContactEventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

/// One event per collider pair. For CollisionEnter, `point` is the first contact point and `normal` points
/// from A toward B. The ids may be gone by the time the event is read: check them.
struct ContactEvent {
	ContactEventKind kind = ContactEventKind::TriggerEnter;
	ColliderId colliderA;
	ColliderId colliderB;
	BodyId bodyA;
	BodyId bodyB;
	std::uint64_t keyA = 0;
	std::uint64_t keyB = 0;
	Vec2 point{0.0f, 0.0f};
	Vec2 normal{0.0f, 0.0f};
};

/// Which colliders a query sees.
struct QueryFilter {
	LayerMask layers = kAllLayers;
	bool includeTriggers = false;
};

struct OverlapHit {
	ColliderId collider;
	BodyId body;
	std::uint64_t userKey = 0;
};

struct RayHit {
	ColliderId collider;
	BodyId body;
	std::uint64_t userKey = 0;
	Vec2 point{0.0f, 0.0f};
	Vec2 normal{0.0f, 0.0f};
	/// Metres from the ray's origin.
	float distance = 0.0f;
};

/// The physics world: owns every body and collider it creates. Not thread-safe; nothing may change it
/// while it steps (no game code runs inside a step: events are queued and taken after it).
class PhysicsWorld {
public:
	explicit PhysicsWorld(LayerTable layers = LayerTable());
	~PhysicsWorld();
	PhysicsWorld(const PhysicsWorld&) = delete;
	PhysicsWorld& operator=(const PhysicsWorld&) = delete;

	// Simulation.
	/// Advances by `seconds` [> 0] (the caller uses the fixed step) and queues the contact events.
	void step(float seconds);
	/// The events queued since the last call, in the order they happened; enters and exits of a step come
	/// before its stays. Stays are reported for trigger pairs touching at the end of a step after their enter.
	std::vector<ContactEvent> takeEvents();
	/// The same, swapped with `taken` (cleared first): a caller that keeps one list makes none per step.
	void takeEvents(std::vector<ContactEvent>& taken);
	const LayerTable& layers() const;

	// Bodies.
	/// A new body; valid until destroyBody or the world's end.
	BodyId createBody(const BodyDef& def);
	/// Destroys a body and its colliders; the trigger pairs it was in report exits. Unknown ids are ignored.
	void destroyBody(BodyId body);
	bool exists(BodyId body) const;
	std::size_t bodyCount() const;

	BodyType type(BodyId body) const;
	/// Switches the body type (kinematic on and off); contacts that still hold after the next step carry on.
	void setType(BodyId body, BodyType type);
	Vec2 position(BodyId body) const;
	float yaw(BodyId body) const;
	/// Teleports the body.
	void setPosition(BodyId body, Vec2 position);
	void setYaw(BodyId body, float yaw);
	Vec2 velocity(BodyId body) const;
	void setVelocity(BodyId body, Vec2 metresPerSecond);
	float angularVelocity(BodyId body) const;
	void setAngularVelocity(BodyId body, float yawRate);
	/// The velocity of a world plane point moving with the body.
	Vec2 pointVelocity(BodyId body, Vec2 worldPoint) const;
	/// A body-axes offset as a world plane point.
	Vec2 worldPoint(BodyId body, Vec2 localPoint) const;

	/// Newtons, for the next step; applied at the centre of mass or at a world plane point.
	void applyForce(BodyId body, Vec2 force);
	void applyForceAt(BodyId body, Vec2 force, Vec2 worldPoint);
	/// Newton-seconds, at once.
	void applyImpulse(BodyId body, Vec2 impulse);
	void applyImpulseAt(BodyId body, Vec2 impulse, Vec2 worldPoint);
	/// Newton-metres about +y (positive turns +z toward +x).
	void applyTorque(BodyId body, float torque);

	void setLinearDamping(BodyId body, float damping);
	void setAngularDamping(BodyId body, float damping);
	void setFixedRotation(BodyId body, bool fixed);
	void setBullet(BodyId body, bool bullet);
	/// A disabled body takes no part in contacts or queries; its pairs report exits.
	void setEnabled(BodyId body, bool enabled);
	bool isEnabled(BodyId body) const;
	/// Kilograms (dynamic bodies only; 0 otherwise).
	float mass(BodyId body) const;
	/// Overrides the mass [> 0], kept when colliders change; the rotational inertia scales with it.
	void setMass(BodyId body, float kilograms);
	std::uint64_t userKey(BodyId body) const;
	std::vector<ColliderId> colliders(BodyId body) const;

	// Colliders.
	/// A new collider on a body; an unset id (logged) when the shape is invalid or the body gone.
	ColliderId createCollider(BodyId body, const ColliderDef& def);
	/// Destroys a collider; its trigger pairs report exits.
	void destroyCollider(ColliderId collider);
	bool exists(ColliderId collider) const;
	BodyId body(ColliderId collider) const;
	/// Switches between trigger and solid; the pairs report exit, then enter again as the new kind.
	void setTrigger(ColliderId collider, bool isTrigger);
	bool isTrigger(ColliderId collider) const;
	/// A disabled collider takes no part in contacts or queries; enabling it reports the pairs already inside.
	void setEnabled(ColliderId collider, bool enabled);
	bool isEnabled(ColliderId collider) const;
	/// Changes a circle's radius [> 0]; pairs that still touch after the next step carry on without events.
	void setRadius(ColliderId collider, float radius);
	void setLayer(ColliderId collider, int layer);
	int layer(ColliderId collider) const;

	// Queries. Results are deterministic; a ray that starts inside a collider does not report it.
	/// Colliders overlapping a circle, ordered by user key, then by collider creation.
	std::vector<OverlapHit> overlapCircle(Vec2 center, float radius, QueryFilter filter = {}) const;
	/// The same into `hits` (cleared first), for callers that ask every frame and keep one list.
	void overlapCircle(Vec2 center, float radius, QueryFilter filter, std::vector<OverlapHit>& hits) const;
	/// The nearest collider along a ray of `maxDistance` metres (direction need not be unit length; ties by user
	/// key, then by collider creation).
	std::optional<RayHit> rayCast(Vec2 origin, Vec2 direction, float maxDistance, QueryFilter filter = {}) const;
	/// Every collider along a ray, nearest first (ties by user key).
	std::vector<RayHit> rayCastAll(Vec2 origin, Vec2 direction, float maxDistance, QueryFilter filter = {}) const;
	/// Whether any collider crosses the segment from `from` to `to`.
	bool lineCast(Vec2 from, Vec2 to, QueryFilter filter = {}) const;
	/// Drops what the queries keep between changes; the next query rebuilds it. For a caller about to move a
	/// great many bodies before it steps (each change would otherwise be recorded for the queries).
	void discardQueries();
	/// Brings what the queries keep up to date now, when queries came since the step before the last one: for
	/// a caller that has just read every moved body, whose lines the rebuild then finds at hand.
	void prepareQueries();

private:
	struct Impl;
	std::unique_ptr<Impl> m_impl;
};

} // namespace platform
