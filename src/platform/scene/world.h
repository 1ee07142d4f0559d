#pragma once

#include "platform/scene/clone_map.h"
#include "platform/scene/dispatch.h"
#include "platform/scene/invoke.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace platform {

/// Where an engine system (physics, input, render) plugs into the frame.
enum class FramePhase { PhysicsStep, Input, Render };

/// An engine service that lives as long as its world (physics, navigation, UI roots).
class WorldSystem {
public:
	virtual ~WorldSystem() = default;
};

/// Everything that lives in one run of the game: objects, scenes, clocks and schedulers.
/// Only one World is current at a time: the most recently created one still alive, and during a frame the
/// world stepping it, so that what its components reach through the current world is their own.
class World {
public:
	World();
	~World();
	World(const World&) = delete;
	World& operator=(const World&) = delete;

	/// The current world; asserts that there is one.
	static World& current();
	static bool hasCurrent();

	// Objects.
	/// A new empty object in the active scene (or under `parent`), active, at the origin.
	GameObject& createObject(std::string name, Transform* parent = nullptr);
	/// A copy of `original` and its children and components at a world position and rotation.
	/// Components are copied through their copy hook (see Component::clone); those without one are skipped with a log
	/// line. References that pointed inside the original point inside the copy (see CloneMap).
	GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
	GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
	/// Asks for destruction at the end of this frame; children go with their parent.
	void destroy(GameObject& object);
	void destroy(Component& component);
	/// Destruction `delay` game seconds from now.
	void destroy(GameObject& object, float delay);
	/// A template: never active, found or updated; children created under it are templates too.
	GameObject& createTemplate(std::string name);
	/// Moves the object's root to the kept-across-scenes scene.
	void keepAcrossScenes(GameObject& object);

	/// Every live component of type T on active objects over all loaded scenes, in creation order.
	template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
	template <class T> T* findObjectOfType(bool includeInactive = false) const;
	/// The first active object with this name, or nullptr.
	GameObject* find(std::string_view name) const;
	std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
	std::size_t objectCount() const { return m_objects.size(); }
	/// Live objects in creation order (templates excluded).
	const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }
	/// The attached components of type T (an interface of theirs, too) in creation order, destroyed ones
	/// included until the end of their frame. The first ask for a type walks every component once; from then
	/// on the list is kept as components come and go.
	template <class T> const std::vector<Component*>& componentsOfType() const {
		return typeIndex(std::type_index(typeid(T)),
						 [](const Component& c) { return componentCast<T>(&c) != nullptr; });
	}

	// Frame.
	/// Runs one frame of `realSeconds` real time (clamped to >= 0) in the documented order.
	void frame(float realSeconds);
	/// Calls onApplicationPause on every live component. From the next frame until the one after the
	/// resume, frames pass no game time and run no component hooks, routines or delayed calls.
	void applicationPause(bool paused);
	bool applicationPaused() const { return m_applicationPaused; }
	/// Calls onApplicationQuit on every live component, then the quit hooks.
	void applicationQuit();
	int addQuitHook(std::function<void()> hook);
	/// A system's callback for one phase of the frame; systems live as long as the world.
	void addPhaseHook(FramePhase phase, std::function<void()> hook);

	/// The world's system of type T, created on first use as T(World&). Lives until the world ends.
	template <class T> T& system();
	/// The live object with this id, or nullptr.
	GameObject* objectById(ObjectId id) const;

	Time& time() { return m_time; }
	const Time& time() const { return m_time; }
	SceneManager& scenes() { return *m_scenes; }
	RoutineScheduler& routines() { return m_routines; }
	InvokeScheduler& invokes() { return m_invokes; }
	MainThreadQueue& mainThread() { return m_mainThread; }
	std::int64_t physicsStepCount() const { return m_physicsSteps; }
	/// True while a scene builder runs: awakes wait until it is done.
	bool buildingScene() const { return m_buildScene != nullptr; }

	// Internal to the object model.
	void attachComponent(GameObject& object, std::unique_ptr<Component> component);
	void onObjectActivityChanged(GameObject& object, bool wasActive);
	void onComponentEnabledChanged(Component& component);
	void beginSceneBuild(Scene& scene);
	void endSceneBuild();
	/// While deferred, awakes and enables of new components wait until the outermost end.
	void beginDeferAwakes() { ++m_deferDepth; }
	void endDeferAwakes();
	void destroySceneObjects(Scene& scene);
	void moveToScene(GameObject& root, Scene& scene);
	void callHook(Component& c, void (Component::*hook)());
	/// Sets the component's bits in the frame hook lists it is on from its state.
	void refreshFrameHooks(Component& c);
	/// Ends the component's idle of `hook` before the first walk of it at a game time of `time` or later.
	void wakeFrameHookAt(Component& c, FrameHook hook, double time);

private:
	void activateComponent(Component& c);
	void deactivateComponent(Component& c);
	void wake(Component& c);
	void runPendingStarts();
	void runPhysicsStep();
	void forEachStarted(FrameHook list, void (Component::*hook)());
	/// Puts back in its walk every component whose idle of `hook` ends by now.
	void wakeDue(FrameHook hook);
	/// Takes the destroyed components out of the frame hook lists; the others keep their order.
	void compactFrameHooks();
	using TypeTest = bool (*)(const Component&);
	const std::vector<Component*>& typeIndex(std::type_index type, TypeTest test) const;
	/// Files a new component in the lists of the types asked for that it is of.
	void fileByType(Component& c);
	void runDelayedDestroys();
	void destroyNow();
	void destroyObjectImmediately(GameObject& object);
	/// Takes the destroyed objects out of their parents' child lists.
	void detachDestroyedChildren();
	void eraseDestroyed();
	void collectHierarchy(GameObject& object, std::vector<GameObject*>& out);
	GameObject& cloneHierarchy(const GameObject& original, Transform* parent, CloneMap& map);
	GameObject& instantiateCopy(const GameObject& original, Transform* parent);

	std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> m_systems;
	Time m_time;
	std::int64_t m_physicsSteps = 0;
	RoutineScheduler m_routines;
	InvokeScheduler m_invokes;
	MainThreadQueue m_mainThread;
	std::unique_ptr<SceneManager> m_scenes;
	std::vector<std::unique_ptr<GameObject>> m_objects; // creation order
	std::vector<std::unique_ptr<GameObject>> m_templates;
	std::unordered_map<ObjectId, GameObject*> m_byId;
	std::vector<Component*> m_components; // creation order, live and attached
	// Per frame hook, the components whose kind overrides it, in creation order: a frame visits only those.
	std::vector<Component*> m_frameHookLists[kFrameHookCount];
	// Per frame hook, a bit per entry of its list: set while the component is started, enabled and active,
	// and alive. A frame skips the rest without touching them (pooled objects lying idle, hidden children).
	std::vector<std::uint64_t> m_frameHookLive[kFrameHookCount];
	// Per frame hook, a min-heap by time of the components idle until a game time. An entry may outlive its
	// reason (the component woke or went meanwhile): waking early is allowed, and the anchor tells a gone one.
	struct TimedWake {
		double time = 0.0;
		Component* component = nullptr;
		std::shared_ptr<detail::Anchor> anchor;
	};
	std::vector<TimedWake> m_timedWakes[kFrameHookCount];
	static bool wakesLater(const TimedWake& a, const TimedWake& b);
	// Per type asked for by the finds, its components in creation order (see componentsOfType).
	struct TypeList {
		TypeTest test = nullptr;
		std::vector<Component*> components;
	};
	mutable std::vector<TypeList> m_typeLists;
	mutable std::unordered_map<std::type_index, std::size_t> m_typeListOf;
	// Per class of component: which of the type lists its components go to, worked out for the first
	// `tested` of them (types asked for later are tested on its next component).
	struct ClassTypes {
		std::size_t tested = 0;
		std::vector<std::size_t> lists;
	};
	std::unordered_map<std::type_index, ClassTypes> m_classTypes;
	std::vector<Component*> m_pendingStarts;
	std::vector<Component*> m_pendingAwakes; // while a scene is built
	std::vector<GameObject*> m_destroyQueue;
	std::vector<Component*> m_componentDestroyQueue;
	// Parents whose children were destroyed in this batch and are still listed (Transform::m_lostChildren).
	std::vector<Transform*> m_parentsLosingChildren;
	struct DelayedDestroy {
		double due;
		Ref<GameObject> object;
	};
	std::vector<DelayedDestroy> m_delayedDestroys;
	std::vector<std::function<void()>> m_phaseHooks[3];
	std::vector<std::function<void()>> m_quitHooks;
	// The hierarchies being switched on or off, one list per level of nesting (see onObjectActivityChanged).
	std::vector<std::unique_ptr<std::vector<GameObject*>>> m_activityLists;
	std::size_t m_activityDepth = 0;
	Scene* m_buildScene = nullptr;
	int m_deferDepth = 0;
	bool m_destroying = false;
	bool m_quitting = false;
	bool m_applicationPaused = false;
	World* m_previous = nullptr;
};

// Short forms for game code, which reaches the current world as the scripts of an engine do.
inline Time& gameTime() {
	return World::current().time();
}
inline void destroy(GameObject& object) {
	World::current().destroy(object);
}
inline void destroy(GameObject& object, float delay) {
	World::current().destroy(object, delay);
}
inline void destroy(Component& component) {
	World::current().destroy(component);
}

template <class T> T& World::system() {
	for (auto& [type, sys] : m_systems) {
		if (type == std::type_index(typeid(T))) {
			return static_cast<T&>(*sys);
		}
	}
	auto created = std::make_unique<T>(*this);
	T& ref = *created;
	m_systems.emplace_back(std::type_index(typeid(T)), std::move(created));
	return ref;
}

template <class T> std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
	std::vector<T*> found;
	for (Component* c : componentsOfType<T>()) {
		if (c->isBeingDestroyed()) {
			continue;
		}
		if (!includeInactive && !c->gameObject().activeInHierarchy()) {
			continue;
		}
		if (T* t = componentCast<T>(c)) {
			found.push_back(t);
		}
	}
	return found;
}

template <class T> T* World::findObjectOfType(bool includeInactive) const {
	for (Component* c : componentsOfType<T>()) {
		if (c->isBeingDestroyed()) {
			continue;
		}
		if (!includeInactive && !c->gameObject().activeInHierarchy()) {
			continue;
		}
		if (T* t = componentCast<T>(c)) {
			return t;
		}
	}
	return nullptr;
}

} // namespace platform
