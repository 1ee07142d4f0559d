#pragma once

// scene/: the object model, the world and its frame loop, time, routines, delayed calls, scenes, randomness.
//
// The scene object model.
//
// Lifecycle, in the order the engine guarantees it:
//   awake       once, when the component first exists on an object that is active in the hierarchy
//               (at creation, or at the object's first activation). A disabled component is woken too.
//               While a scene is being built, every awake of that scene runs after all its objects exist.
//   onEnable    after awake, and whenever the component becomes enabled and active in the hierarchy.
//   start       once, at the start of the next frame after the component is first enabled and active;
//               before any update or physics step of that frame.
//   fixedUpdate each physics step (0.02 s of game time; none while the time scale is 0).
//   update      each frame.           lateUpdate  each frame, after routines and delayed calls.
//   onDisable   when it stops being enabled and active in the hierarchy (also before destruction).
//   onDestroy   once, when a woken component is destroyed (at the end of the frame it was asked for).
//
// Frame order (World::frame):
//   scene loads and unloads due, main-thread queue -> pending starts -> physics steps (each: fixed
//   updates, world step, queued contact events, next-physics-step waiters) -> input and pointer events
//   -> updates -> routines waiting on time or frames -> due delayed calls and delayed destroys
//   -> late updates -> render -> deferred destruction.
// While the application is paused (the window unfocused or minimised) a frame runs only the scene
// queue, the main-thread queue, input and render: no game time passes and no component hook, routine
// or delayed call runs until the frame after the resume.
//
// Settings that awake or onEnable read must be in place before the object is active: fill an inactive
// object and activate it, or add components inside a scene builder or instantiate, where awakes wait.
//
// Only started components get fixedUpdate, update and lateUpdate. Deactivating an object stops the
// routines of its components; disabling a component alone does not. Delayed calls survive both and die
// with their component. Anything kept past one call is a Ref<T>.

#include "platform/base/math.h"
#include "platform/base/size_class_pool.h"
#include "platform/scene/invoke.h"
#include "platform/scene/routine.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform {

class CloneMap;
class Component;
class GameObject;
class Scene;
class World;
class Collider;
struct Collision;

namespace detail {
/// Shared by an object and every Ref to it; `alive` drops to false when the object is destroyed.
struct Anchor {
	bool alive = true;
};
/// The newest stamp a transform's change took (see Transform::poseStamp).
inline std::uint64_t g_lastPoseStamp = 0;
} // namespace detail

/// Identity of an object, never reused within a run; creation order.
using ObjectId = std::uint64_t;

/// Base of game objects and components: a name, an id and the liveness anchor.
class Object {
public:
	Object();
	virtual ~Object();
	/// A copy is a new object: fresh id and liveness.
	Object(const Object& other);
	Object& operator=(const Object&) = delete;

	// Game objects and components live in the scene's pool: those of one kind made one after another lie
	// side by side, which keeps a frame's walk over them close in memory.
	static void* operator new(std::size_t bytes) { return SizeClassPool::sceneObjects().take(bytes); }
	static void operator delete(void* block, std::size_t bytes) noexcept {
		SizeClassPool::sceneObjects().give(block, bytes);
	}
	static void* operator new(std::size_t bytes, std::align_val_t align) { return ::operator new(bytes, align); }
	static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
		::operator delete(block, align);
	}

	ObjectId instanceId() const { return m_id; }
	/// False once destroyed (the end of the frame in which destruction was asked for).
	bool alive() const { return m_anchor->alive; }
	const std::shared_ptr<detail::Anchor>& anchor() const { return m_anchor; }

private:
	friend class World;
	ObjectId m_id;
	std::shared_ptr<detail::Anchor> m_anchor;
};

/// A liveness-checked handle: reads as none once its object is destroyed.
template <class T> class Ref {
public:
	Ref() = default;
	Ref(std::nullptr_t) {}
	Ref(T* target);
	template <class U>
	requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
		: m_anchor(other.anchorPtr()), m_target(other.rawTarget()) {}

	/// The object, or nullptr once destroyed. Borrow for the current call only.
	T* get() const { return (m_anchor && m_anchor->alive) ? m_target : nullptr; }
	T* operator->() const { return get(); }
	T& operator*() const { return *get(); }
	explicit operator bool() const { return get() != nullptr; }
	bool operator==(const Ref& other) const { return get() == other.get(); }
	bool operator==(const T* other) const { return get() == other; }
	bool operator==(std::nullptr_t) const { return get() == nullptr; }

	const std::shared_ptr<detail::Anchor>& anchorPtr() const { return m_anchor; }
	T* rawTarget() const { return m_target; }

private:
	std::shared_ptr<detail::Anchor> m_anchor;
	T* m_target = nullptr;
};

/// Position, rotation and scale relative to the parent, with the parent and children. Part of its GameObject.
class Transform {
public:
	explicit Transform(GameObject& owner) : m_owner(owner) {}

	GameObject& gameObject() const { return m_owner; }

	// Local values, relative to the parent.
	Vec3 localPosition() const { return m_localPosition; }
	void setLocalPosition(Vec3 position) {
		m_localPosition = position;
		markMoved();
	}
	Quat localRotation() const { return m_localRotation; }
	void setLocalRotation(Quat rotation) {
		m_localRotation = rotation;
		markMoved();
	}
	Vec3 localScale() const { return m_localScale; }
	void setLocalScale(Vec3 scale) {
		m_localScale = scale;
		markMoved();
	}

	// World values; setters keep the parent as it is. A child keeps its own until it or a parent changes.
	Vec3 position() const { return m_parent == nullptr ? m_localPosition : worldPose().position; }
	void setPosition(Vec3 position);
	Quat rotation() const { return m_parent == nullptr ? m_localRotation : worldPose().rotation; }
	void setRotation(Quat rotation);
	Vec3 lossyScale() const { return m_parent == nullptr ? m_localScale : worldPose().scale; }
	/// Differs from any earlier reading whenever the world pose may have changed since (a change of this
	/// transform or of a parent, or a new parent); never goes down.
	std::uint64_t poseStamp() const {
		std::uint64_t stamp = m_localStamp;
		for (const Transform* t = m_parent; t != nullptr; t = t->m_parent) {
			stamp = std::max(stamp, t->m_localStamp);
		}
		return stamp;
	}
	/// Euler angles in degrees of the world rotation (x pitch, y yaw, z roll).
	Vec3 eulerAngles() const;
	/// Euler angles in degrees of the local rotation.
	Vec3 localEulerAngles() const;
	void setEulerAngles(Vec3 degrees) { setRotation(fromEulerDegrees(degrees)); }

	Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
	Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
	Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
	/// Turns so that forward points at `target` (world), keeping up as near +y as it can.
	void lookAt(Vec3 target);
	void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
	void rotateYawDegrees(float degrees) { setRotation(fromYawDegrees(degrees) * rotation()); }

	Vec3 transformPoint(Vec3 local) const;
	Vec3 inverseTransformPoint(Vec3 world) const;

	// Hierarchy. The parent's scene is the child's scene.
	Transform* parent() const { return m_parent; }
	/// Re-parents; with `keepWorld` the world position, rotation and scale stay as they were. nullptr makes a root.
	void setParent(Transform* parent, bool keepWorld = true);
	std::size_t childCount() const { return m_children.size(); }
	Transform& child(std::size_t index) const { return *m_children.at(index); }
	const std::vector<Transform*>& children() const { return m_children; }
	/// Moves this transform to the end of its parent's child list (drawn last, above its siblings).
	void setAsLastSibling();
	void setAsFirstSibling();
	void setSiblingIndex(std::size_t index);
	std::size_t siblingIndex() const;
	void detachChildren();
	Transform& root();
	/// A descendant by slash-separated path of names ("Panel/Button"), or nullptr.
	Transform* find(std::string_view path) const;
	bool isChildOf(const Transform& ancestor) const;

private:
	friend class World;
	/// A child's world pose as of a pose stamp.
	struct WorldPose {
		Vec3 position{0.0f};
		Quat rotation = kIdentityRotation;
		Vec3 scale{1.0f};
		std::uint64_t stamp = 0;
	};
	const WorldPose& worldPose() const {
		if (const std::uint64_t stamp = poseStamp(); stamp != m_worldPose.stamp) {
			refreshWorldPose(stamp);
		}
		return m_worldPose;
	}
	void refreshWorldPose(std::uint64_t stamp) const;
	/// Any change of the local values or the parent takes a stamp newer than every one before.
	void markMoved() { m_localStamp = ++detail::g_lastPoseStamp; }

	GameObject& m_owner;
	Transform* m_parent = nullptr;
	std::vector<Transform*> m_children;
	// Destroyed children are still listed until the end of their destruction batch.
	bool m_lostChildren = false;
	Vec3 m_localPosition{0.0f};
	Quat m_localRotation = kIdentityRotation;
	Vec3 m_localScale{1.0f};
	std::uint64_t m_localStamp = ++detail::g_lastPoseStamp;
	mutable WorldPose m_worldPose;
};

/// A thing in a scene: a transform and components. Created and destroyed only by the World.
class GameObject final : public Object {
public:
	GameObject(World& world, std::string name);
	~GameObject() override;

	World& world() const { return m_world; }
	Transform& transform() { return m_transform; }
	const Transform& transform() const { return m_transform; }

	const std::string& name() const { return m_name; }
	void setName(std::string name) { m_name = std::move(name); }
	const std::string& tag() const { return m_tag; }
	void setTag(std::string tag) { m_tag = std::move(tag); }
	bool compareTag(std::string_view tag) const { return m_tag == tag; }
	/// Named layer index in [0, 32).
	int layer() const { return m_layer; }
	void setLayer(int layer);

	/// The object's own flag; activeInHierarchy also needs every parent active.
	bool activeSelf() const { return m_activeSelf; }
	bool activeInHierarchy() const { return m_chainActive && !m_isTemplate; }
	/// Runs onEnable/onDisable (and first awakes) across the hierarchy at once; deactivation stops routines.
	void setActive(bool active);

	Scene* scene() const;

	/// Adds a component; woken at once when the object is active (deferred while its scene is built).
	template <class T, class... Args> T& addComponent(Args&&... args);
	/// The first component of type T (or derived) on this object, or nullptr.
	template <class T> T* getComponent() const;
	template <class T> T* getComponentInChildren(bool includeInactive = false) const;
	template <class T> T* getComponentInParent() const;
	template <class T> std::vector<T*> getComponents() const;
	template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
	const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

	bool destroyRequested() const { return m_destroyRequested; }
	/// Templates are never active, found or updated; they exist to be instantiated.
	bool isTemplate() const { return m_isTemplate; }

private:
	friend class World;
	friend class Transform;
	/// Works m_chainActive out again from the parent's, down the children whose chain changes with it.
	void refreshChainActive();
	bool m_isTemplate = false;
	World& m_world;
	Transform m_transform;
	std::string m_name;
	std::string m_tag = "Untagged";
	int m_layer = 0;
	bool m_activeSelf = true;
	// Whether this object and every parent are active by their own flags; kept as they change.
	bool m_chainActive = true;
	bool m_destroyRequested = false;
	Scene* m_scene = nullptr;
	std::vector<std::unique_ptr<Component>> m_components;
};

/// The hooks the world calls on every frame or physics step, as bits of a component's mask.
enum class FrameHook { FixedUpdate, Update, LateUpdate };
constexpr int kFrameHookCount = 3;
using FrameHookMask = std::uint8_t;
constexpr FrameHookMask frameHookBit(FrameHook hook) {
	return static_cast<FrameHookMask>(1u << static_cast<unsigned>(hook));
}
constexpr FrameHookMask kEveryFrameHook = (1u << kFrameHookCount) - 1u;

/// Behaviour attached to a GameObject. Override the hooks you need.
class Component : public Object {
public:
	Component() = default;
	/// Copies settings only (enabled flag and the derived class's fields); the copy is not attached.
	Component(const Component& other) : Object(other), m_enabled(other.m_enabled), m_frameHooks(other.m_frameHooks) {}
	~Component() override;

	/// The copy used by instantiate; components that can be copied return cloneAs(*this).
	virtual std::unique_ptr<Component> clone() const { return nullptr; }
	/// After instantiate copied a whole hierarchy: point references that led into the original at the
	/// copy (map.remap(field)). Fields declared in the scene-file registry are remapped without it.
	virtual void remapReferences(const CloneMap& map) {}

	GameObject& gameObject() const { return *m_gameObject; }
	Transform& transform() const { return m_gameObject->transform(); }
	World& world() const { return m_gameObject->world(); }

	bool enabled() const { return m_enabled; }
	/// Runs onEnable/onDisable when the effective state changes. Routines keep running.
	void setEnabled(bool enabled);
	bool isActiveAndEnabled() const { return m_enabled && m_gameObject->activeInHierarchy(); }
	bool started() const { return m_started; }
	/// Whether destruction was asked for this component, its object or a parent (it lives until the frame ends).
	bool isBeingDestroyed() const;
	/// Whether destruction was asked for this component itself (see GameObject::destroyRequested for its object).
	bool destroyRequested() const { return m_destroyRequested; }

	template <class T> T* getComponent() const { return m_gameObject->getComponent<T>(); }

	// Routines: stopped when the object is deactivated or destroyed, by handle, or all at once.
	/// Runs `routine` at once up to its first wait. On an inactive object it is refused with a log line.
	RoutineHandle startRoutine(Routine routine);
	void stopRoutine(RoutineHandle handle);
	void stopAllRoutines();
	bool isRoutineRunning(RoutineHandle handle) const;

	// Delayed calls by name, in game time; they survive deactivation and die with the component.
	/// Adds a call after `delay` seconds (a pending call of the same name stays).
	void invoke(std::string name, float delay, std::function<void()> fn);
	/// Adds a call after `delay` seconds, then every `period` seconds.
	void invokeRepeating(std::string name, float delay, float period, std::function<void()> fn);
	void cancelInvoke(std::string_view name);
	void cancelInvoke();
	bool isInvoking(std::string_view name) const;
	bool isInvoking() const { return !m_invokes.empty(); }

	// Hooks.
	virtual void awake() {}
	virtual void onEnable() {}
	virtual void start() {}
	virtual void fixedUpdate() {}
	virtual void update() {}
	virtual void lateUpdate() {}
	virtual void onDisable() {}
	virtual void onDestroy() {}
	virtual void onTriggerEnter(Collider& other) {}
	virtual void onTriggerStay(Collider& other) {}
	virtual void onTriggerExit(Collider& other) {}
	virtual void onCollisionEnter(const Collision& collision) {}
	virtual void onApplicationPause(bool paused) {}
	virtual void onApplicationQuit() {}

	/// The frame hooks the world calls on it: those its kind overrides when it was made by makeComponent (or
	/// copied from one that was), else every one.
	FrameHookMask frameHooks() const { return m_frameHooks; }

protected:
	/// Takes this component off the world's calls of one frame hook while `idle`, and puts it back in its
	/// place: for a kind whose hook has nothing to do for a while (an effect with nothing left to show).
	void setFrameHookIdle(FrameHook hook, bool idle);
	/// The same until the first walk of that hook whose game time has reached `time` (none while it already
	/// has). It may be called again before then, so the hook still checks the time itself.
	void setFrameHookIdleUntil(FrameHook hook, double time);

private:
	/// Ends every routine it started (they stop at the scheduler's next look).
	void endRoutines();

	friend class World;
	friend class GameObject;
	template <class T, class... Args> friend std::unique_ptr<T> makeComponent(Args&&... args);
	GameObject* m_gameObject = nullptr;
	bool m_enabled = true;
	FrameHookMask m_frameHooks = kEveryFrameHook;
	FrameHookMask m_idleFrameHooks = 0; // set by setFrameHookIdle; a copy starts with none
	bool m_awoken = false;
	bool m_started = false;
	bool m_startQueued = false;
	bool m_enabledState = false; // whether onEnable ran without a matching onDisable
	bool m_destroyRequested = false;
	std::uint64_t m_routineEpoch = 0;
	// Where it sits in each of the world's frame hook lists it is on.
	std::uint32_t m_frameHookSlots[kFrameHookCount] = {};
	bool m_startedRoutines = false; // whether the world's scheduler must hear when its routines stop
	InvokeScheduler::OwnerList m_invokes;
};

/// Hands a new component to its world (the body of GameObject::addComponent).
void attachComponentTo(World& world, GameObject& object, std::unique_ptr<Component> component);

namespace detail {
// Whether kind T keeps Component's own empty hook: the address of an inherited hook names the class that
// declares it. A hook that cannot be named from here (a private override) counts as overridden.
template <class T> constexpr bool keepsFixedUpdate = requires {
	requires std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
};
template <class T> constexpr bool keepsUpdate = requires {
	requires std::is_same_v<decltype(&T::update), void (Component::*)()>;
};
template <class T> constexpr bool keepsLateUpdate = requires {
	requires std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
};
} // namespace detail

/// The frame hooks kind T overrides.
template <class T> constexpr FrameHookMask frameHooksOf() {
	FrameHookMask mask = kEveryFrameHook;
	if constexpr (detail::keepsFixedUpdate<T>) {
		mask &= static_cast<FrameHookMask>(~frameHookBit(FrameHook::FixedUpdate));
	}
	if constexpr (detail::keepsUpdate<T>) {
		mask &= static_cast<FrameHookMask>(~frameHookBit(FrameHook::Update));
	}
	if constexpr (detail::keepsLateUpdate<T>) {
		mask &= static_cast<FrameHookMask>(~frameHookBit(FrameHook::LateUpdate));
	}
	return mask;
}

/// A new component of kind T that the world calls only for the frame hooks T overrides.
template <class T, class... Args> std::unique_ptr<T> makeComponent(Args&&... args) {
	auto component = std::make_unique<T>(std::forward<Args>(args)...);
	static_cast<Component&>(*component).m_frameHooks = frameHooksOf<T>();
	return component;
}

/// The usual clone: a copy of the derived component.
template <class T> std::unique_ptr<Component> cloneAs(const T& self) {
	return std::make_unique<T>(self);
}

template <class T> Ref<T>::Ref(T* target) : m_target(target) {
	if (target != nullptr) {
		if constexpr (std::is_base_of_v<Object, T>) {
			m_anchor = static_cast<const Object*>(target)->anchor();
		} else {
			m_anchor = target->gameObject().anchor();
		}
	}
}

} // namespace platform

#include "platform/scene/object_inl.h"
