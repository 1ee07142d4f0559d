#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class World;
class Scene;
class GameObject;

/// Fills a freshly created scene with its objects. Awakes run after it returns.
using SceneBuilder = std::function<void(World&, Scene&)>;

/// Progress of an asynchronous scene load or unload; completes on a later frame.
class AsyncOperation {
public:
	bool isDone() const { return m_done; }
	float progress() const { return m_done ? 1.0f : 0.0f; }
	/// False when the scene was unknown or not loaded; the operation is then done at once.
	bool succeeded() const { return m_succeeded; }

private:
	friend class SceneManager;
	bool m_done = false;
	bool m_succeeded = true;
};

/// One loaded scene. Objects belong to the scene of their root.
class Scene {
public:
	Scene(std::string name, int buildIndex, int handle)
		: m_name(std::move(name)), m_buildIndex(buildIndex), m_handle(handle) {}
	const std::string& name() const { return m_name; }
	int buildIndex() const { return m_buildIndex; }
	/// Distinguishes two loads of the same scene.
	int handle() const { return m_handle; }
	bool isLoaded() const { return m_loaded; }
	/// Root objects in creation order.
	std::vector<GameObject*> rootObjects() const;

private:
	friend class SceneManager;
	friend class World;
	std::string m_name;
	int m_buildIndex;
	int m_handle;
	bool m_loaded = false;
	World* m_world = nullptr;
};

/// Registry of scenes by name and build index; loads and unloads complete in the order asked.
class SceneManager {
public:
	explicit SceneManager(World& world);
	~SceneManager();

	/// Registers a scene; a second registration of a name replaces the first.
	void registerScene(std::string name, int buildIndex, SceneBuilder builder);
	bool hasScene(const std::string& name) const;
	std::string sceneNameByBuildIndex(int buildIndex) const;

	/// Adds the scene beside those loaded, on a later frame.
	std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
	/// Unloads the first loaded scene of that name, on a later frame.
	std::shared_ptr<AsyncOperation> unloadSceneAsync(const std::string& name);
	/// Unloads every scene but the kept-across-scenes one, then loads this one, on a later frame.
	std::shared_ptr<AsyncOperation> loadScene(int buildIndex);
	std::shared_ptr<AsyncOperation> loadScene(const std::string& name);

	/// Runs after a scene's objects woke and enabled, before any of them starts. Returns an id for removal.
	int addLoadedHook(std::function<void(Scene&)> hook);
	void removeLoadedHook(int id);

	/// The scene new objects go to: the first loaded, or the last set active.
	Scene* activeScene() const;
	void setActiveScene(Scene& scene);
	Scene* sceneByName(const std::string& name) const;
	const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return m_scenes; }
	/// The scene of objects kept across scene changes.
	Scene& keptScene() { return *m_kept; }

	/// Completes the queued operations that were asked for before this frame. Called by the World.
	void processQueue();
	bool busy() const { return !m_queue.empty(); }

private:
	struct Entry {
		std::string name;
		int buildIndex;
		SceneBuilder builder;
	};
	enum class OpKind { Load, Unload, Replace };
	struct Op {
		OpKind kind;
		std::string name;
		std::shared_ptr<AsyncOperation> result;
		std::int64_t askedFrame;
	};
	const Entry* find(const std::string& name) const;
	void doLoad(const Entry& entry);
	void doUnload(Scene& scene);
	World& m_world;
	std::vector<Entry> m_registry;
	std::vector<std::unique_ptr<Scene>> m_scenes;
	std::unique_ptr<Scene> m_kept;
	Scene* m_active = nullptr;
	std::vector<Op> m_queue;
	std::vector<std::pair<int, std::function<void(Scene&)>>> m_loadedHooks;
	int m_nextHookId = 1;
	int m_nextHandle = 1;
};

} // namespace platform
