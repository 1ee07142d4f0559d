#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

/// Storage for small objects of many kinds: each size (rounded up to 16 bytes) is carved from chunks of its
/// own and reuses its freed blocks first, so objects of one kind made one after another lie side by side
/// instead of among everything else on the heap. Larger requests go to the global heap. Chunks are kept
/// until the pool ends.
class SizeClassPool {
public:
	static constexpr std::size_t kGranule = 16;
	/// Largest block kept by size; above it the global heap serves.
	static constexpr std::size_t kLargest = 2048;
	static constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

	SizeClassPool() = default;
	SizeClassPool(const SizeClassPool&) = delete;
	SizeClassPool& operator=(const SizeClassPool&) = delete;
	~SizeClassPool();

	/// `bytes` of storage aligned for any fundamental type.
	void* take(std::size_t bytes);
	/// Storage from take, given back with the size it was taken with.
	void give(void* block, std::size_t bytes) noexcept;

	/// The pool of the scene's objects and their handles' anchors. Never destroyed: objects held by
	/// statics may go after every static destructor has run.
	static SizeClassPool& sceneObjects();

private:
	struct Link {
		Link* next;
	};
	struct SizeClass {
		Link* free = nullptr;
		char* next = nullptr; // the unused rest of the newest chunk
		char* end = nullptr;
	};
	static constexpr std::size_t kClasses = kLargest / kGranule;

	std::mutex m_mutex;
	SizeClass m_classes[kClasses];
	std::vector<std::unique_ptr<char[]>> m_chunks;
};

/// An allocator over SizeClassPool::sceneObjects(), for std::allocate_shared.
template <class T> class SceneObjectAllocator {
public:
	using value_type = T;

	SceneObjectAllocator() noexcept = default;
	template <class U> SceneObjectAllocator(const SceneObjectAllocator<U>&) noexcept {}

	T* allocate(std::size_t count) { return static_cast<T*>(SizeClassPool::sceneObjects().take(count * sizeof(T))); }
	void deallocate(T* block, std::size_t count) noexcept {
		SizeClassPool::sceneObjects().give(block, count * sizeof(T));
	}
	template <class U> bool operator==(const SceneObjectAllocator<U>&) const noexcept { return true; }
};

} // namespace platform
