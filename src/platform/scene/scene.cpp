/*
 * Keeps a registry of scene builders and turns load and unload requests into queued operations.
 * Callers get an AsyncOperation at once; processQueue later carries the request out through doLoad
 * or doUnload and marks it done. Loaded scenes are owned by m_scenes, and m_active points at one
 * that new objects can go to. The kept scene is held apart from that list, so replacing scenes
 * leaves it in place.
 */
#include "platform/scene/scene.h"

#include "platform/base/log.h"
#include "platform/scene/world.h"

#include <algorithm>

namespace platform {

std::vector<GameObject*> Scene::rootObjects() const {
	std::vector<GameObject*> roots;
	// A scene not yet attached to a world has no objects to list.
	if (m_world == nullptr) {
		return roots;
	}
	for (const auto& object : m_world->objects()) {
		if (object->alive() && object->scene() == this && object->transform().parent() == nullptr) {
			roots.push_back(object.get());
		}
	}
	return roots;
}

SceneManager::SceneManager(World& world) : m_world(world), m_kept(std::make_unique<Scene>("DontDestroyOnLoad", -1, 0)) {
	m_kept->m_loaded = true;
	m_kept->m_world = &world;
}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
	// Registering a name again replaces the earlier builder and moves the entry to the end, which
	// matters when two entries share a build index: the first one found wins.
	std::erase_if(m_registry, [&](const Entry& e) { return e.name == name; });
	m_registry.push_back({std::move(name), buildIndex, std::move(builder)});
}

const SceneManager::Entry* SceneManager::find(const std::string& name) const {
	for (const auto& entry : m_registry) {
		if (entry.name == name) {
			return &entry;
		}
	}
	return nullptr;
}

bool SceneManager::hasScene(const std::string& name) const {
	return find(name) != nullptr;
}

std::string SceneManager::sceneNameByBuildIndex(int buildIndex) const {
	for (const auto& entry : m_registry) {
		if (entry.buildIndex == buildIndex) {
			return entry.name;
		}
	}
	return {};
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
	auto result = std::make_shared<AsyncOperation>();
	m_queue.push_back({OpKind::Load, name, result, m_world.time().frameCount()});
	return result;
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(const std::string& name) {
	auto result = std::make_shared<AsyncOperation>();
	m_queue.push_back({OpKind::Unload, name, result, m_world.time().frameCount()});
	return result;
}

std::shared_ptr<AsyncOperation> SceneManager::loadScene(int buildIndex) {
	const std::string name = sceneNameByBuildIndex(buildIndex);
	if (name.empty()) {
		logError("no scene with build index " + std::to_string(buildIndex));
		// Nothing is queued for an unknown index; the caller gets an operation that is already
		// done and failed.
		auto result = std::make_shared<AsyncOperation>();
		result->m_done = true;
		result->m_succeeded = false;
		return result;
	}
	return loadScene(name);
}

// Queues a Replace, which unloads the scenes in m_scenes before building the new one, whereas
// loadSceneAsync adds a scene beside them.
std::shared_ptr<AsyncOperation> SceneManager::loadScene(const std::string& name) {
	auto result = std::make_shared<AsyncOperation>();
	m_queue.push_back({OpKind::Replace, name, result, m_world.time().frameCount()});
	return result;
}

int SceneManager::addLoadedHook(std::function<void(Scene&)> hook) {
	const int id = m_nextHookId++;
	m_loadedHooks.emplace_back(id, std::move(hook));
	return id;
}

void SceneManager::removeLoadedHook(int id) {
	std::erase_if(m_loadedHooks, [id](const auto& entry) { return entry.first == id; });
}

// Creates the fallback scene on first need, hence the const_cast in a const method. The same
// happens again if the last scene was unloaded and nothing has become active since.
Scene* SceneManager::activeScene() const {
	if (m_active != nullptr) {
		return m_active;
	}
	// Objects made before any scene loads (tests, start-up) go to a scene of their own.
	auto& self = const_cast<SceneManager&>(*this);
	auto scene = std::make_unique<Scene>("Untitled", -1, self.m_nextHandle++);
	scene->m_loaded = true;
	scene->m_world = &m_world;
	self.m_active = scene.get();
	self.m_scenes.push_back(std::move(scene));
	return m_active;
}

void SceneManager::setActiveScene(Scene& scene) {
	m_active = &scene;
}

Scene* SceneManager::sceneByName(const std::string& name) const {
	for (const auto& scene : m_scenes) {
		if (scene->name() == name) {
			return scene.get();
		}
	}
	return nullptr;
}

void SceneManager::doLoad(const Entry& entry) {
	auto scene = std::make_unique<Scene>(entry.name, entry.buildIndex, m_nextHandle++);
	scene->m_world = &m_world;
	Scene& ref = *scene;
	m_scenes.push_back(std::move(scene));
	// Set before the builder runs, so activeScene() called from it finds this scene and creates no
	// fallback.
	if (m_active == nullptr) {
		m_active = &ref;
	}
	m_world.beginSceneBuild(ref);
	try {
		entry.builder(m_world, ref);
	} catch (const std::exception& e) {
		// Loading goes on with whatever was built before the exception, so endSceneBuild still
		// pairs with beginSceneBuild.
		logError("scene \"" + entry.name + "\" failed to build: " + e.what());
	}
	m_world.endSceneBuild();
	ref.m_loaded = true;
	// Iterates over a copy, so a hook may add or remove hooks; such changes count from the next
	// load.
	auto hooks = m_loadedHooks;
	for (auto& [id, hook] : hooks) {
		hook(ref);
	}
}

void SceneManager::doUnload(Scene& scene) {
	// Objects go first, while the scene they belong to still exists.
	m_world.destroySceneObjects(scene);
	scene.m_loaded = false;
	const bool wasActive = m_active == &scene;
	// This frees the scene, so `scene` must not be used below. If it was active, the oldest
	// remaining scene takes its place.
	std::erase_if(m_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
	if (wasActive) {
		m_active = m_scenes.empty() ? nullptr : m_scenes.front().get();
	}
}

void SceneManager::processQueue() {
	// Operations complete in the order asked, each on a frame after the one it was asked in.
	const std::int64_t frame = m_world.time().frameCount();
	std::size_t done = 0;
	// A request made in frame 7 runs from frame 8. Those queued by a builder or hook during this
	// loop carry the current frame and therefore stop it.
	while (done < m_queue.size() && m_queue[done].askedFrame < frame) {
		// Copied because a builder may queue more operations and so reallocate m_queue.
		Op op = m_queue[done];
		++done;
		switch (op.kind) {
			case OpKind::Load:
			case OpKind::Replace: {
				const Entry* entry = find(op.name);
				if (entry == nullptr) {
					logError("scene \"" + op.name + "\" is not registered");
					op.result->m_succeeded = false;
					// Leaves the switch only, so the failed operation is still marked done below.
					// For a Replace this comes before the unloading, and the current scenes stay.
					break;
				}
				if (op.kind == OpKind::Replace) {
					while (!m_scenes.empty()) {
						doUnload(*m_scenes.back());
					}
					m_active = nullptr;
				}
				// A builder may register scenes, which would invalidate a pointer into m_registry.
				const Entry copy = *entry;
				doLoad(copy);
				if (op.kind == OpKind::Replace) {
					// Makes the new scene active even if its builder or a hook chose another.
					m_active = m_scenes.back().get();
				}
				break;
			}
			case OpKind::Unload: {
				Scene* scene = sceneByName(op.name);
				if (scene == nullptr) {
					logWarning("unload of scene \"" + op.name + "\" that is not loaded");
					op.result->m_succeeded = false;
					break;
				}
				doUnload(*scene);
				break;
			}
		}
		op.result->m_done = true;
	}
	m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(done));
}

} // namespace platform
