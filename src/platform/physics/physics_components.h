#pragma once

// Physics as components: a Rigidbody gives its object a body; Colliders give shapes to the nearest
// Rigidbody above them, or to a static body of their own. The PhysicsSystem steps the world in the
// physics phase, keeps transforms and bodies in step and delivers the queued contact events after
// the step: trigger enter/stay/exit and collision enter go to every component of both objects.

#include "platform/physics/physics.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

#include <optional>
#include <vector>

namespace platform {

class Collider;
class Rigidbody;

/// What a collision-enter hook receives: the other collider and the first contact point (world, y = 0).
struct Collision {
	Ref<Collider> collider;
	Ref<GameObject> gameObject;
	Vec3 point{0.0f};
	/// Points away from the other collider, toward the receiver.
	Vec3 normal{0.0f};
};

struct RaycastHit {
	Ref<Collider> collider;
	Vec3 point{0.0f};
	Vec3 normal{0.0f};
	float distance = 0.0f;
};

enum class ForceMode { Force, Impulse, VelocityChange };

/// A rigid body on the ground plane; the transform's height is left to game code.
class Rigidbody : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	// Settings, read when the body is created.
	BodyType bodyType = BodyType::Dynamic;
	float mass = 1.0f;
	float drag = 0.0f;
	float angularDrag = 0.05f;
	bool freezeRotation = false;
	/// Continuous collision for small fast projectiles.
	bool continuous = false;

	bool isKinematic() const { return bodyType == BodyType::Kinematic; }
	void setKinematic(bool kinematic);
	/// World velocity (y is always 0).
	Vec3 velocity() const;
	void setVelocity(Vec3 metresPerSecond);
	/// Yaw rate in radians per second.
	float angularVelocity() const;
	void setAngularVelocity(float yawRate);
	void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
	void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
	void addTorque(float yawTorque);
	/// Moves the body (and its transform) at once.
	void movePosition(Vec3 position);
	void setDrag(float linearDamping);
	BodyId body() const { return m_body; }

	void awake() override;
	void onEnable() override;
	void onDisable() override;
	void onDestroy() override;

private:
	friend class PhysicsSystem;
	static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
	BodyId m_body;
	/// Its place in the system's body list.
	std::size_t m_listIndex = kNotListed;
};

/// A collision shape. A trigger reports overlaps and does not push.
class Collider : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	// Settings, read when the shape is made (call rebuild() after changing them).
	ShapeType shape = ShapeType::Circle;
	/// Offset in the object's own axes (x right, z forward; y is ignored).
	Vec3 center{0.0f};
	/// Circle radius, metres.
	float radius = 0.5f;
	/// Box size (x and z), metres.
	Vec3 size{1.0f};
	/// Polygon points in the object's axes (x, z).
	std::vector<Vec2> points;
	bool isTrigger = false;
	float friction = 0.2f;
	float bounciness = 0.0f;

	/// Trigger or solid at run time; pairs report exit, then enter as the new kind.
	void setTrigger(bool trigger);
	/// A new circle radius, metres [> 0].
	void setRadius(float metres);
	/// Recreates the shape from the settings and the object's layer.
	void rebuild();
	/// The Rigidbody this shape belongs to, or nullptr for a static shape.
	Rigidbody* attachedRigidbody() const;
	ColliderId id() const { return m_collider; }

	void onEnable() override;
	void onDisable() override;
	void onDestroy() override;

private:
	friend class PhysicsSystem;
	friend class Rigidbody;
	void build();
	void release();
	ColliderId m_collider;
	BodyId m_ownBody; // set when no Rigidbody carries this shape
	Ref<Rigidbody> m_carrier;
	Vec3 m_syncedPosition{0.0f};
	Quat m_syncedRotation = kIdentityRotation;
};

/// The world's physics: one per World (World::system<PhysicsSystem>()).
class PhysicsSystem final : public WorldSystem {
public:
	explicit PhysicsSystem(World& world);

	PhysicsWorld& bodies() { return m_physics; }
	const PhysicsWorld& bodies() const { return m_physics; }
	const LayerTable& layers() const { return m_physics.layers(); }
	/// The mask of named layers (unknown names are logged and left out).
	LayerMask mask(std::initializer_list<std::string_view> names) const { return layers().mask(names); }

	// Queries in world coordinates; heights are ignored. Results are in a fixed order.
	std::vector<Collider*> overlapSphere(Vec3 center, float radius, QueryFilter filter = {}) const;
	/// The same into `found` (cleared first), for callers that ask every frame and keep one list.
	void overlapSphere(Vec3 center, float radius, QueryFilter filter, std::vector<Collider*>& found) const;
	std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, QueryFilter filter = {}) const;
	std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, QueryFilter filter = {}) const;
	bool linecast(Vec3 from, Vec3 to, QueryFilter filter = {}) const;

	Collider* colliderFor(ColliderId id) const;

	// Called by the components.
	void registerCollider(Collider& collider);
	void unregisterCollider(ColliderId id);
	void registerBody(Rigidbody& body);
	void unregisterBody(Rigidbody& body);
	/// The body was moved with its transform: they are in step.
	void bodyMoved(const Rigidbody& body);
	/// The body's component was enabled (its object active) or disabled.
	void bodyActive(const Rigidbody& body, bool active);
	/// Counts the Rigidbodies that woke (took their bodies) in this world so far.
	std::uint64_t rigidbodyWakes() const { return m_rigidbodyWakes; }

private:
	void step();
	void syncToBodies();
	void syncFromBodies();
	void deliver(const ContactEvent& event);
	/// A registered collider, at its collider slot's index (queries look every hit up here).
	struct ColliderEntry {
		std::uint32_t generation = 0; // 0: none
		// The collider's release clears its entry before the collider goes, so that a hit is looked up without
		// the trip through its handle (a cache miss per hit in a crowd); the handles beside check that in debug
		// builds.
		Collider* collider = nullptr;
	};
	World& m_world;
	PhysicsWorld m_physics;
	std::vector<ColliderEntry> m_colliders;
	std::vector<Ref<Collider>> m_colliderHandles;
	/// A registered body and where its transform stood when the two were last in step. The list runs in the
	/// order the bodies came, which Box2D's results depend on; a body that went leaves a gap (its pointer
	/// cleared by its own onDestroy) until the list is compacted.
	struct BodyEntry {
		Rigidbody* rigidbody = nullptr;
		Transform* transform = nullptr;
		BodyId body;
		Vec3 syncedPosition{0.0f};
		Quat syncedRotation = kIdentityRotation;
	};
	/// The listed entry of a body, or nullptr (a copy carries its original's index until it wakes).
	BodyEntry* entryOf(const Rigidbody& body);
	/// Closes the gaps once they are as many as the bodies, keeping the order.
	void compactBodies();
	/// Whether the entry's body is active and enabled (kept by its onEnable and onDisable), a bit per entry, so
	/// that the idle pooled bodies of a battle are passed over without a trip to their entries or components.
	void setActiveBit(std::size_t index, bool active);
	bool activeBit(std::size_t index) const { return ((m_activeBodies[index / 64] >> (index % 64)) & 1) != 0; }
	/// Whether the bits agree with the components (for the debug checks).
	bool activeBitsAgree() const;
	std::vector<BodyEntry> m_bodies;
	std::vector<std::uint64_t> m_activeBodies;
	std::size_t m_bodyGaps = 0;
	std::uint64_t m_rigidbodyWakes = 0;
	std::vector<Ref<Rigidbody>> m_bodyHandles;
	std::vector<Ref<Collider>> m_staticShapes;
	// Lists reused by every step and query, so that a running battle makes none.
	std::vector<ContactEvent> m_events;
	std::vector<Ref<Component>> m_receivers;
	mutable std::vector<OverlapHit> m_overlapHits;
};

/// Short form: the physics of the current world.
PhysicsSystem& physics();

} // namespace platform
