/*
 * Runs the life cycle of objects and components, from creation or copying through per-frame calls
 * to destruction. An attached component is woken, enabled and queued for its start; once started
 * it gets a live bit in the frame hook lists that forEachStarted walks. frame() sets the order:
 * scene queue, main-thread work, starts, physics steps, input, updates, render, then destruction.
 * destroy() merely marks and queues, while destroyNow calls the last hooks and frees the memory in
 * one sweep, so lists of raw pointers are cleaned before their owners let go.
 */
#include "platform/scene/world.h"

#include "platform/base/assert.h"
#include "platform/base/log.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <typeinfo>
#include <unordered_set>

namespace platform {
namespace {
// Not owned. The constructor of a world sets it, and CurrentForFrame swaps it for the length of a
// frame.
World* g_current = nullptr;
/// Live entries of a frame hook list whose components are asked for ahead of their call.
constexpr int kPrefetchAhead = 4;
/// Hook lists shorter than this are walked without asking ahead: their components stay in the caches from
/// one frame to the next, and the look-ahead would only cost its own steps.
constexpr std::size_t kPrefetchFromCount = 256;
// Shared by all worlds. While null, copies rely on remapReferences alone.
CloneReferenceFixer g_cloneFixer = nullptr;

/// Makes a world current for the scope of its frame, and the one before current again after it (unless a
/// world made during the frame is current by then).
class CurrentForFrame {
public:
	explicit CurrentForFrame(World* world) : m_world(world), m_before(g_current) { g_current = world; }
	~CurrentForFrame() {
		if (g_current == m_world) {
			g_current = m_before;
		}
	}
	CurrentForFrame(const CurrentForFrame&) = delete;
	CurrentForFrame& operator=(const CurrentForFrame&) = delete;

private:
	World* m_world;
	World* m_before;
};
} // namespace

void setCloneReferenceFixer(CloneReferenceFixer fixer) {
	g_cloneFixer = fixer;
}

CloneReferenceFixer cloneReferenceFixer() {
	return g_cloneFixer;
}

// The newest world becomes current; the one before is remembered so that the destructor can bring
// it back.
World::World() : m_routines(m_time, m_physicsSteps), m_scenes(std::make_unique<SceneManager>(*this)) {
	m_previous = g_current;
	g_current = this;
}

World::~World() {
	// Tear down through the normal path so components see onDisable and onDestroy.
	for (auto& object : m_objects) {
		// Roots are enough, since destroyObjectImmediately takes the children along.
		if (object->transform().parent() == nullptr) {
			destroy(*object);
		}
	}
	// Must come before systems and scenes are released, because the last hooks of components may
	// still use them.
	destroyNow();
	m_templates.clear();
	m_systems.clear();
	m_scenes.reset();
	if (g_current == this) {
		g_current = m_previous;
	}
}

World& World::current() {
	ZG_ASSERT(g_current != nullptr);
	return *g_current;
}

bool World::hasCurrent() {
	return g_current != nullptr;
}

// Keeps an exception in one component's hook from ending the frame for the others: it is logged
// and the caller goes on. Callers set their state flags before the call, so a hook that throws
// counts as done and is not repeated.
void World::callHook(Component& c, void (Component::*hook)()) {
	try {
		(c.*hook)();
	} catch (const std::exception& e) {
		logError(std::string("exception in ") + typeid(c).name() + " on " + c.gameObject().name() + ": " + e.what());
	} catch (...) {
		logError(std::string("unknown exception in ") + typeid(c).name() + " on " + c.gameObject().name());
	}
}

// Objects

GameObject& World::createObject(std::string name, Transform* parent) {
	auto object = std::make_unique<GameObject>(*this, std::move(name));
	GameObject& ref = *object;
	// A child of a template is a template too. It stays out of m_objects and m_byId, so find and
	// objectById do not see it.
	if (parent != nullptr && parent->gameObject().isTemplate()) {
		ref.m_isTemplate = true;
		m_templates.push_back(std::move(object));
	} else {
		// While a scene is being built its objects go to it, whichever scene is active.
		ref.m_scene = m_buildScene != nullptr ? m_buildScene : m_scenes->activeScene();
		m_byId[ref.instanceId()] = &ref;
		m_objects.push_back(std::move(object));
	}
	if (parent != nullptr) {
		ref.transform().setParent(parent, false);
	}
	return ref;
}

// Templates serve as originals for instantiate. Their components are not woken or filed in the
// world's lists, destroy() refuses them, and they are released with the world.
GameObject& World::createTemplate(std::string name) {
	auto object = std::make_unique<GameObject>(*this, std::move(name));
	object->m_isTemplate = true;
	GameObject& ref = *object;
	m_templates.push_back(std::move(object));
	return ref;
}

// Copies depth first: the object, its components, then its children, noting each pair in the map.
// References inside the copies are put right later by instantiateCopy.
GameObject& World::cloneHierarchy(const GameObject& original, Transform* parent, CloneMap& map) {
	GameObject& copy = createObject(original.name(), parent);
	map.add(original, copy);
	copy.m_tag = original.m_tag;
	copy.m_layer = original.m_layer;
	copy.m_activeSelf = original.m_activeSelf;
	// The flag above was written without onObjectActivityChanged. Refreshing here lets
	// attachComponent read the right activity for this copy.
	copy.refreshChainActive();
	copy.transform().setLocalPosition(original.transform().localPosition());
	copy.transform().setLocalRotation(original.transform().localRotation());
	copy.transform().setLocalScale(original.transform().localScale());
	for (const auto& component : original.m_components) {
		if (component->m_destroyRequested) {
			continue;
		}
		if (auto cloned = component->clone()) {
			map.add(*component, *cloned);
			attachComponent(copy, std::move(cloned));
		} else {
			logWarning(std::string("instantiate: ") + typeid(*component).name() + " on " + original.name() +
					   " cannot be copied and was left out");
		}
	}
	for (const Transform* child : original.transform().children()) {
		cloneHierarchy(child->gameObject(), &copy.transform(), map);
	}
	return copy;
}

GameObject& World::instantiateCopy(const GameObject& original, Transform* parent) {
	CloneMap map;
	GameObject& copy = cloneHierarchy(original, parent, map);
	// The root alone is renamed: a copy of "Crate" becomes "Crate(Clone)" while its children keep
	// their names.
	copy.setName(original.name() + "(Clone)");
	// Every copy exists before any reference is pointed at it.
	std::vector<GameObject*> copies;
	collectHierarchy(copy, copies);
	const CloneReferenceFixer fixer = cloneReferenceFixer();
	for (GameObject* object : copies) {
		for (const auto& component : object->m_components) {
			if (fixer != nullptr) {
				fixer(*component, map);
			}
			component->remapReferences(map);
		}
	}
	return copy;
}

// Awakes are held back until the copy has its references remapped and stands at its final place,
// so awake() can rely on both. Inside an outer deferral, such as a scene build, they wait for that
// one to end.
GameObject& World::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
	beginDeferAwakes();
	GameObject& copy = instantiateCopy(original, parent);
	copy.transform().setPosition(position);
	copy.transform().setRotation(rotation);
	endDeferAwakes();
	return copy;
}

// Without a given place the copy keeps the original's local position, rotation and scale under its
// new parent.
GameObject& World::instantiate(const GameObject& original, Transform* parent) {
	beginDeferAwakes();
	GameObject& copy = instantiateCopy(original, parent);
	endDeferAwakes();
	return copy;
}

// Hands the component to its object, files it in the world's lists and wakes it at once if the
// object is active and no deferral is open.
void World::attachComponent(GameObject& object, std::unique_ptr<Component> component) {
	Component& c = *component;
	c.m_gameObject = &object;
	object.m_components.push_back(std::move(component));
	if (object.isTemplate()) {
		return;
	}
	m_components.push_back(&c);
	for (int hook = 0; hook < kFrameHookCount; ++hook) {
		if ((c.m_frameHooks & frameHookBit(static_cast<FrameHook>(hook))) != 0) {
			std::vector<Component*>& list = m_frameHookLists[hook];
			c.m_frameHookSlots[hook] = static_cast<std::uint32_t>(list.size());
			list.push_back(&c);
			// One word holds the live bits of 64 slots, so the 65th component adds a second word.
			// The new bit stays 0 until the component has started.
			if (list.size() > m_frameHookLive[hook].size() * 64) {
				m_frameHookLive[hook].push_back(0);
			}
		}
	}
	fileByType(c);
	// Components of an inactive object wake when it is first switched on, through
	// onObjectActivityChanged.
	if (!object.activeInHierarchy()) {
		return;
	}
	if (m_deferDepth > 0) {
		m_pendingAwakes.push_back(&c);
		return;
	}
	wake(c);
	activateComponent(c);
}

// Which type lists a class belongs to is tested once per class and remembered. With five lists and
// tested at 3, lists 3 and 4 are tested now; this is how lists made later by typeIndex reach
// classes already known.
void World::fileByType(Component& c) {
	if (m_typeLists.empty()) {
		return;
	}
	ClassTypes& types = m_classTypes[std::type_index(typeid(c))];
	for (; types.tested < m_typeLists.size(); ++types.tested) {
		if (m_typeLists[types.tested].test(c)) {
			types.lists.push_back(types.tested);
		}
	}
	for (const std::size_t list : types.lists) {
		m_typeLists[list].components.push_back(&c);
	}
}

// The first request for a type builds its list from m_components; after that fileByType adds to it
// and eraseDestroyed removes from it. Between sweeps the list may hold components that are no
// longer alive.
const std::vector<Component*>& World::typeIndex(std::type_index type, TypeTest test) const {
	if (const auto known = m_typeListOf.find(type); known != m_typeListOf.end()) {
		return m_typeLists[known->second].components;
	}
	TypeList list;
	list.test = test;
	for (Component* c : m_components) {
		if (test(*c)) {
			list.components.push_back(c);
		}
	}
	// The size before the push is the index of the new list, so this line has to come first.
	m_typeListOf.emplace(type, m_typeLists.size());
	m_typeLists.push_back(std::move(list));
	return m_typeLists.back().components;
}

// A live bit means started, enabled, alive and not idle for that hook. This has to run after a
// change to any of these, or the walk calls a component it should skip, or misses one.
void World::refreshFrameHooks(Component& c) {
	const bool live = c.m_started && c.m_enabledState && c.alive();
	for (int hook = 0; hook < kFrameHookCount; ++hook) {
		if ((c.m_frameHooks & frameHookBit(static_cast<FrameHook>(hook))) == 0) {
			continue;
		}
		// Slot 70, for example, is bit 6 of word 1.
		const std::uint32_t slot = c.m_frameHookSlots[hook];
		std::uint64_t& word = m_frameHookLive[hook][slot / 64];
		const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
		const bool called = live && (c.m_idleFrameHooks & frameHookBit(static_cast<FrameHook>(hook))) == 0;
		word = called ? (word | bit) : (word & ~bit);
	}
}

void World::compactFrameHooks() {
	// One pass per list: each survivor is read once, for its place and its bit.
	for (int hook = 0; hook < kFrameHookCount; ++hook) {
		std::vector<Component*>& list = m_frameHookLists[hook];
		std::vector<std::uint64_t>& live = m_frameHookLive[hook];
		// Old bits belong to old slots, so they are cleared and rebuilt from each component's
		// state.
		std::fill(live.begin(), live.end(), 0);
		std::size_t kept = 0;
		for (Component* c : list) {
			if (!c->alive()) {
				continue;
			}
			c->m_frameHookSlots[hook] = static_cast<std::uint32_t>(kept);
			if (c->m_started && c->m_enabledState &&
				(c->m_idleFrameHooks & frameHookBit(static_cast<FrameHook>(hook))) == 0) {
				live[kept / 64] |= std::uint64_t{1} << (kept % 64);
			}
			// The write place never passes the read place, so survivors move down within the list
			// and keep their call order.
			list[kept++] = c;
		}
		list.resize(kept);
		// Rounds up to whole words: 64 survivors need one word, 65 need two, none need none.
		live.resize((kept + 63) / 64);
	}
}

void World::wake(Component& c) {
	if (c.m_awoken || c.m_destroyRequested) {
		return;
	}
	// Set before the call, so that a hook that switches its own object off and on does not wake it
	// again.
	c.m_awoken = true;
	callHook(c, &Component::awake);
}

void World::activateComponent(Component& c) {
	if (!c.m_awoken || c.m_enabledState || c.m_destroyRequested || !c.isActiveAndEnabled()) {
		return;
	}
	c.m_enabledState = true;
	// A component enabled again after its start gets its frame hooks back here; a new one has to
	// wait for runPendingStarts.
	if (c.m_started) {
		refreshFrameHooks(c);
	}
	callHook(c, &Component::onEnable);
	// Asked again because onEnable may have switched the component off. m_startQueued keeps one
	// toggled several times before its start from being queued twice.
	if (!c.m_started && !c.m_startQueued && c.isActiveAndEnabled()) {
		c.m_startQueued = true;
		m_pendingStarts.push_back(&c);
	}
}

void World::deactivateComponent(Component& c) {
	if (!c.m_enabledState) {
		return;
	}
	// Cleared before the hook, so that a nested switch-off inside onDisable returns at once.
	c.m_enabledState = false;
	if (c.m_started) {
		refreshFrameHooks(c);
	}
	callHook(c, &Component::onDisable);
}

// Lists parents before their children. Callers walk this snapshot, so hooks may change the
// hierarchy meanwhile.
void World::collectHierarchy(GameObject& object, std::vector<GameObject*>& out) {
	out.push_back(&object);
	for (Transform* child : object.transform().children()) {
		collectHierarchy(child->gameObject(), out);
	}
}

void World::onObjectActivityChanged(GameObject& object, bool wasActive) {
	const bool nowActive = object.activeInHierarchy();
	if (wasActive == nowActive || object.isTemplate()) {
		return;
	}
	// A hook may switch other objects on or off: each level of that nesting keeps a list of its own, and
	// the lists are kept, so that switching objects allocates nothing once they exist.
	if (m_activityDepth == m_activityLists.size()) {
		m_activityLists.push_back(std::make_unique<std::vector<GameObject*>>());
	}
	// Refers to the list itself, not to its pointer, so it stays valid when deeper nesting adds
	// lists.
	std::vector<GameObject*>& hierarchy = *m_activityLists[m_activityDepth];
	hierarchy.clear();
	collectHierarchy(object, hierarchy);
	++m_activityDepth;
	struct Leave {
		std::size_t& depth;
		~Leave() { --depth; }
	} leave{m_activityDepth};
	for (GameObject* o : hierarchy) {
		// Objects switched off themselves are unaffected by their parents' changes.
		if (o->activeInHierarchy() != nowActive) {
			continue;
		}
		// By index, since a hook may attach more components to this object.
		for (std::size_t i = 0; i < o->m_components.size(); ++i) {
			Component& c = *o->m_components[i];
			if (nowActive) {
				// Inside a deferral, first awakes wait for the batch. Components that woke earlier
				// are enabled right away.
				if (m_deferDepth > 0 && !c.m_awoken) {
					m_pendingAwakes.push_back(&c);
					continue;
				}
				wake(c);
				activateComponent(c);
			} else {
				deactivateComponent(c);
				// Routines end when the object is switched off; onComponentEnabledChanged does not
				// end them for a component that is merely disabled.
				c.endRoutines();
			}
		}
	}
}

// Nothing to do while the object is inactive or the component has not woken: the later switch-on
// or wake takes the new enabled flag into account.
void World::onComponentEnabledChanged(Component& c) {
	if (!c.gameObject().activeInHierarchy() || !c.m_awoken) {
		return;
	}
	if (c.m_enabled) {
		activateComponent(c);
	} else {
		deactivateComponent(c);
	}
}

void World::endDeferAwakes() {
	ZG_ASSERT(m_deferDepth > 0);
	// Deferrals nest, and the outermost one alone lets the awakes run.
	if (--m_deferDepth > 0) {
		return;
	}
	// Awake and enable run object by object, after every object of the batch exists.
	while (!m_pendingAwakes.empty()) {
		std::vector<Component*> batch;
		// Swapped out because a hook that instantiates opens and ends a deferral of its own, which
		// fills and empties m_pendingAwakes during this walk.
		batch.swap(m_pendingAwakes);
		for (Component* c : batch) {
			if (!c->alive() || !c->gameObject().activeInHierarchy()) {
				continue;
			}
			wake(*c);
			activateComponent(*c);
		}
	}
}

// Pairs with endSceneBuild. Builds do not nest, as the end clears the scene instead of restoring
// an earlier one.
void World::beginSceneBuild(Scene& scene) {
	m_buildScene = &scene;
	beginDeferAwakes();
}

void World::endSceneBuild() {
	// Cleared before the awakes run, so that objects they create go to the active scene.
	m_buildScene = nullptr;
	endDeferAwakes();
}

void World::moveToScene(GameObject& root, Scene& scene) {
	std::vector<GameObject*> hierarchy;
	collectHierarchy(root, hierarchy);
	// The scene is stored per object, so the whole tree has to be rewritten.
	for (GameObject* o : hierarchy) {
		o->m_scene = &scene;
	}
}

// Works on the root: asking to keep a child keeps its whole tree.
void World::keepAcrossScenes(GameObject& object) {
	moveToScene(object.transform().root().gameObject(), m_scenes->keptScene());
}

void World::destroy(GameObject& object) {
	if (object.m_destroyRequested) {
		return;
	}
	if (object.isTemplate()) {
		logWarning("destroy refused for template " + object.name());
		return;
	}
	// Children are not marked until destroyObjectImmediately reaches them. A repeated request
	// finds the mark and is ignored.
	object.m_destroyRequested = true;
	m_destroyQueue.push_back(&object);
}

void World::destroy(Component& component) {
	if (component.m_destroyRequested) {
		return;
	}
	component.m_destroyRequested = true;
	m_componentDestroyQueue.push_back(&component);
}

// The delay counts game seconds, so it stands still at time scale 0 and while paused. Zero or less
// asks for destruction at once.
void World::destroy(GameObject& object, float delay) {
	if (delay <= 0.0f) {
		destroy(object);
		return;
	}
	m_delayedDestroys.push_back({m_time.time() + delay, Ref<GameObject>(&object)});
}

// Runs between update and lateUpdate. An object that falls due is merely queued here, so it still
// gets this frame's lateUpdate.
void World::runDelayedDestroys() {
	const double now = m_time.time();
	std::vector<Ref<GameObject>> due;
	std::erase_if(m_delayedDestroys, [&](const DelayedDestroy& d) {
		if (d.due > now) {
			return false;
		}
		due.push_back(d.object);
		return true;
	});
	for (const auto& ref : due) {
		if (GameObject* o = ref.get()) {
			destroy(*o);
		}
	}
}

void World::destroyNow() {
	// A call from inside onDestroy returns; the loop of the outer call picks up what was queued.
	if (m_destroying) {
		return;
	}
	m_destroying = true;
	bool any = false;
	// onDestroy may ask for more destruction; run until nothing is left.
	while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
		any = true;
		std::vector<Component*> components;
		components.swap(m_componentDestroyQueue);
		for (Component* c : components) {
			// If the object itself is queued, the component is left to destroyObjectImmediately,
			// which disables the whole tree before any onDestroy.
			if (!c->alive() || c->gameObject().m_destroyRequested) {
				continue;
			}
			deactivateComponent(*c);
			if (c->m_awoken) {
				callHook(*c, &Component::onDestroy);
			}
			InvokeScheduler::cancelAll(c->m_invokes);
			c->endRoutines();
			// The anchor is shared with timed wakes, which read this flag to drop entries whose
			// component is gone.
			c->m_anchor->alive = false;
			if (c->m_started) {
				refreshFrameHooks(*c);
			}
		}
		std::vector<GameObject*> roots;
		roots.swap(m_destroyQueue);
		for (GameObject* root : roots) {
			if (!root->alive()) {
				continue;
			}
			destroyObjectImmediately(*root);
		}
		detachDestroyedChildren();
	}
	if (any) {
		// Memory is freed after the last round, because the queues and batches hold raw pointers.
		eraseDestroyed();
	}
	m_destroying = false;
}

// Disables the whole tree first, then calls onDestroy, and marks the objects dead last, so that
// hooks can still reach the rest of the tree. Memory remains until the caller runs
// detachDestroyedChildren and eraseDestroyed, in that order.
void World::destroyObjectImmediately(GameObject& root) {
	std::vector<GameObject*> hierarchy;
	collectHierarchy(root, hierarchy);
	for (GameObject* o : hierarchy) {
		o->m_destroyRequested = true;
		for (auto& c : o->m_components) {
			deactivateComponent(*c);
		}
	}
	for (GameObject* o : hierarchy) {
		for (auto& c : o->m_components) {
			// A component destroyed on its own earlier is no longer alive and gets no second
			// onDestroy.
			if (c->m_awoken && c->alive()) {
				callHook(*c, &Component::onDestroy);
			}
			c->m_destroyRequested = true;
			InvokeScheduler::cancelAll(c->m_invokes);
			c->endRoutines();
			c->m_anchor->alive = false;
			if (c->m_started) {
				refreshFrameHooks(*c);
			}
		}
	}
	// Its parent lets go of it with the rest of the batch (see detachDestroyedChildren).
	if (Transform* parent = root.transform().parent(); parent != nullptr && !parent->m_lostChildren) {
		parent->m_lostChildren = true;
		m_parentsLosingChildren.push_back(parent);
	}
	for (GameObject* o : hierarchy) {
		o->m_anchor->alive = false;
	}
}

// Has to run before eraseDestroyed: m_children holds raw pointers, and the dead children are read
// here.
void World::detachDestroyedChildren() {
	// One pass per parent, however many of its children went: a wave of thousands leaves in linear time.
	for (Transform* parent : m_parentsLosingChildren) {
		parent->m_lostChildren = false;
		std::erase_if(parent->m_children, [](Transform* child) {
			if (child->gameObject().alive()) {
				return false;
			}
			child->m_parent = nullptr;
			child->markMoved();
			child->gameObject().refreshChainActive();
			return true;
		});
	}
	m_parentsLosingChildren.clear();
}

void World::eraseDestroyed() {
	// Reads the component, so the pointer lists must be swept before the objects below release
	// their components.
	auto dead = [](const Component* c) { return !c->alive(); };
	std::erase_if(m_components, dead);
	compactFrameHooks();
	for (TypeList& list : m_typeLists) {
		std::erase_if(list.components, dead);
	}
	std::erase_if(m_pendingStarts, dead);
	std::erase_if(m_pendingAwakes, dead);
	for (auto& object : m_objects) {
		if (object->alive()) {
			std::erase_if(object->m_components, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
		}
	}
	std::erase_if(m_objects, [this](const std::unique_ptr<GameObject>& o) {
		if (o->alive()) {
			return false;
		}
		m_byId.erase(o->instanceId());
		return true;
	});
}

// Goes past the destroy queue: hooks have run and memory is freed when it returns. Roots are
// matched by scene, and their children go with them.
void World::destroySceneObjects(Scene& scene) {
	for (auto& object : m_objects) {
		if (object->alive() && object->m_scene == &scene && object->transform().parent() == nullptr) {
			destroyObjectImmediately(*object);
		}
	}
	detachDestroyedChildren();
	eraseDestroyed();
}

// Gives null for an unknown id or a dead object. One that is merely marked for destruction is
// still returned, unlike in find.
GameObject* World::objectById(ObjectId id) const {
	const auto it = m_byId.find(id);
	return it == m_byId.end() || !it->second->alive() ? nullptr : it->second;
}

// Searches linearly in creation order and returns the first active match, so names need not be
// unique.
GameObject* World::find(std::string_view name) const {
	for (const auto& object : m_objects) {
		if (object->name() == name && object->activeInHierarchy() && !object->m_destroyRequested) {
			return object.get();
		}
	}
	return nullptr;
}

std::vector<GameObject*> World::findGameObjectsWithTag(std::string_view tag) const {
	std::vector<GameObject*> found;
	for (const auto& object : m_objects) {
		if (object->compareTag(tag) && object->activeInHierarchy() && !object->m_destroyRequested) {
			found.push_back(object.get());
		}
	}
	return found;
}

// Frame

void World::runPendingStarts() {
	// A start may create objects; they start in this same phase.
	while (!m_pendingStarts.empty()) {
		std::vector<Component*> batch;
		batch.swap(m_pendingStarts);
		for (Component* c : batch) {
			// Cleared even if the start is skipped, so that activateComponent can queue it again:
			// one disabled before its start will start after being enabled.
			c->m_startQueued = false;
			if (!c->alive() || c->m_started || c->m_destroyRequested || !c->isActiveAndEnabled()) {
				continue;
			}
			c->m_started = true;
			// Done before start() runs, so a component whose start throws still gets its frame
			// hooks.
			refreshFrameHooks(*c);
			callHook(*c, &Component::start);
		}
	}
}

// The standard heap keeps the greatest element in front; ordering by later time puts the earliest
// wake there.
bool World::wakesLater(const TimedWake& a, const TimedWake& b) {
	return a.time > b.time;
}

// Takes a game time. The anchor is stored beside the pointer because the entry stays in the heap
// even if the component is destroyed first.
void World::wakeFrameHookAt(Component& c, FrameHook hook, double time) {
	std::vector<TimedWake>& heap = m_timedWakes[static_cast<int>(hook)];
	heap.push_back(TimedWake{time, &c, c.anchor()});
	std::push_heap(heap.begin(), heap.end(), wakesLater);
}

void World::wakeDue(FrameHook hook) {
	std::vector<TimedWake>& heap = m_timedWakes[static_cast<int>(hook)];
	const double now = m_time.time();
	// With wakes at 1.0, 2.5 and 3.0 and the time at 2.5, the first two are taken and the third
	// waits.
	while (!heap.empty() && heap.front().time <= now) {
		std::pop_heap(heap.begin(), heap.end(), wakesLater);
		const TimedWake due = std::move(heap.back());
		heap.pop_back();
		if (due.anchor->alive) {
			due.component->setFrameHookIdle(hook, false);
		}
	}
}

void World::forEachStarted(FrameHook list, void (Component::*hook)()) {
	// Comes before the walk, so a component that falls due is called in this same pass.
	wakeDue(list);
	// By index, and only those there when it began: a hook may add components. A hook may also switch later
	// ones on or off, so the word of bits is read afresh after every call.
	const std::vector<Component*>& components = m_frameHookLists[static_cast<int>(list)];
	const std::vector<std::uint64_t>& live = m_frameHookLive[static_cast<int>(list)];
	const std::size_t count = components.size();
	// A second cursor runs a few live entries ahead and asks for their components early, so that the
	// walk does not wait on one cache miss after another. Only a hint: bits it read may change under it.
	std::size_t aheadWord = 0;
	std::uint64_t aheadBits = count > 0 ? live[0] : 0;
	auto prefetchNext = [&] {
		while (aheadBits == 0) {
			if (++aheadWord * 64 >= count) {
				return;
			}
			aheadBits = live[aheadWord];
		}
		const std::size_t i = aheadWord * 64 + static_cast<std::size_t>(std::countr_zero(aheadBits));
		// Clears the lowest set bit: binary 10100 becomes 10000.
		aheadBits &= aheadBits - 1;
		if (i < count) {
			__builtin_prefetch(components[i]);
		}
	};
	const bool askAhead = count >= kPrefetchFromCount;
	for (int n = 0; askAhead && n < kPrefetchAhead; ++n) {
		prefetchNext();
	}
	for (std::size_t word = 0; word * 64 < count; ++word) {
		std::uint64_t bits = live[word];
		while (bits != 0) {
			const int bit = std::countr_zero(bits);
			const std::size_t i = word * 64 + static_cast<std::size_t>(bit);
			// Slots from count on were added during this walk. Bits come in rising order, so the
			// rest of the word can be skipped.
			if (i >= count) {
				break;
			}
			if (askAhead) {
				prefetchNext();
			}
			callHook(*components[i], hook);
			// Keeps the bits above the one just called: after bit 5, bits 0 to 5 are masked out.
			// Bit 63 is handled apart because shifting by 64 is undefined.
			bits = bit == 63 ? 0 : live[word] & (~std::uint64_t{0} << (bit + 1));
		}
	}
}

void World::runPhysicsStep() {
	// Makes deltaTime() return the fixed step for the hooks and routines below.
	m_time.m_inFixedStep = true;
	m_time.m_fixedTime += kFixedStep;
	forEachStarted(FrameHook::FixedUpdate, &Component::fixedUpdate);
	for (auto& hook : m_phaseHooks[static_cast<int>(FramePhase::PhysicsStep)]) {
		hook();
	}
	++m_physicsSteps;
	m_routines.resumePhysicsPhase();
	m_time.m_inFixedStep = false;
}

void World::frame(float realSeconds) {
	const CurrentForFrame current(this);
	// Decided once per frame: a resume that arrives with this frame's input lets the next one run.
	const bool paused = m_applicationPaused;
	const float real = std::max(0.0f, realSeconds);
	++m_time.m_frameCount;
	m_time.m_unscaledDeltaTime = real;
	m_time.m_unscaledTime += real;
	// A stall of 0.5 s at scale 1 moves game time by a third of a second, while unscaled time
	// moves by the full 0.5.
	m_time.m_deltaTime = paused ? 0.0f : std::min(real, kMaxFrameStep) * m_time.m_timeScale;
	m_time.m_time += m_time.m_deltaTime;

	m_scenes->processQueue();
	m_mainThread.drain();
	if (!paused) {
		runPendingStarts();
		m_time.m_physicsAccumulator += m_time.m_deltaTime;
		// At 60 frames per second the first frame adds about 0.0167 and runs no step; the second
		// reaches 0.0333, runs one and carries 0.0133 over. The small tolerance lets a sum that
		// rounding left just below the step count as full.
		while (m_time.m_physicsAccumulator >= kFixedStep - 1e-7) {
			m_time.m_physicsAccumulator -= kFixedStep;
			runPhysicsStep();
		}
	}

	// Input and render hooks also run while paused, as do the scene queue, main-thread work and
	// destruction.
	for (auto& hook : m_phaseHooks[static_cast<int>(FramePhase::Input)]) {
		hook();
	}
	if (!paused) {
		forEachStarted(FrameHook::Update, &Component::update);
		m_routines.resumeFramePhase();
		m_invokes.runDue(m_time.m_time);
		runDelayedDestroys();
		forEachStarted(FrameHook::LateUpdate, &Component::lateUpdate);
	}
	for (auto& hook : m_phaseHooks[static_cast<int>(FramePhase::Render)]) {
		hook();
	}
	// Comes last, so objects destroyed during this frame's updates are still there for the render
	// hooks.
	destroyNow();
}

// Hooks of a phase run in the order added. Those for PhysicsStep run once per step, so several
// times or not at all in a frame.
void World::addPhaseHook(FramePhase phase, std::function<void()> hook) {
	m_phaseHooks[static_cast<int>(phase)].push_back(std::move(hook));
}

// Takes effect when the next frame() begins. Components that have woken are told even if disabled;
// those added by a hook during this walk are not.
void World::applicationPause(bool paused) {
	m_applicationPaused = paused;
	const std::size_t count = m_components.size();
	for (std::size_t i = 0; i < count; ++i) {
		Component* c = m_components[i];
		if (c->alive() && c->m_awoken) {
			try {
				c->onApplicationPause(paused);
			} catch (const std::exception& e) {
				logError(std::string("exception in onApplicationPause: ") + e.what());
			}
		}
	}
}

// Runs once, however often it is called: first the woken components, then the quit hooks in the
// order added.
void World::applicationQuit() {
	if (m_quitting) {
		return;
	}
	m_quitting = true;
	const std::size_t count = m_components.size();
	for (std::size_t i = 0; i < count; ++i) {
		Component* c = m_components[i];
		if (c->alive() && c->m_awoken) {
			callHook(*c, &Component::onApplicationQuit);
		}
	}
	for (auto& hook : m_quitHooks) {
		hook();
	}
}

int World::addQuitHook(std::function<void()> hook) {
	m_quitHooks.push_back(std::move(hook));
	// Ids start at 1.
	return static_cast<int>(m_quitHooks.size());
}

} // namespace platform
