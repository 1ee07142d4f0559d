#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace platform {

/// Keeps the freed nodes of one node-based container (a std::map of contact pairs, say) and hands them
/// out again, so that a container whose size goes up and down within a bound stops allocating once it
/// has reached it. Only single nodes of one size are kept; anything else goes to the global heap.
/// Not thread-safe; it must outlive every container that uses it.
class NodePool {
public:
	NodePool() = default;
	NodePool(const NodePool&) = delete;
	NodePool& operator=(const NodePool&) = delete;
	~NodePool() {
		while (m_free != nullptr) {
			Link* next = m_free->next;
			::operator delete(m_free);
			m_free = next;
		}
	}

	/// `bytes` of storage for one node.
	void* take(std::size_t bytes) {
		if (m_nodeBytes == 0) {
			m_nodeBytes = bytes < sizeof(Link) ? sizeof(Link) : bytes;
		}
		if (bytes <= m_nodeBytes && m_free != nullptr) {
			Link* node = m_free;
			m_free = node->next;
			return node;
		}
		return ::operator new(bytes <= m_nodeBytes ? m_nodeBytes : bytes);
	}
	/// Storage from take, given back.
	void give(void* node, std::size_t bytes) {
		if (bytes > m_nodeBytes) {
			::operator delete(node);
			return;
		}
		m_free = ::new (node) Link{m_free};
	}

private:
	struct Link {
		Link* next;
	};
	std::size_t m_nodeBytes = 0;
	Link* m_free = nullptr;
};

/// An allocator whose single-object allocations come from a NodePool (arrays go to the global heap).
template <class T> class PoolAllocator {
public:
	using value_type = T;

	explicit PoolAllocator(NodePool& pool) noexcept : m_pool(&pool) {}
	template <class U> PoolAllocator(const PoolAllocator<U>& other) noexcept : m_pool(other.pool()) {}

	T* allocate(std::size_t count) {
		if (count == 1) {
			return static_cast<T*>(m_pool->take(sizeof(T)));
		}
		return std::allocator<T>().allocate(count);
	}
	void deallocate(T* node, std::size_t count) noexcept {
		if (count == 1) {
			m_pool->give(node, sizeof(T));
			return;
		}
		std::allocator<T>().deallocate(node, count);
	}
	NodePool* pool() const noexcept { return m_pool; }

	template <class U> bool operator==(const PoolAllocator<U>& other) const noexcept { return m_pool == other.pool(); }

private:
	NodePool* m_pool;
};

} // namespace platform
