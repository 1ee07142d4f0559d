#pragma once

#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace detail {

/// The positions in its pool's list of the items that went inactive, lowest first (a min-heap). An entry may
/// be stale (the item was activated again or destroyed since); the pool checks each one it takes.
struct PoolFreeList {
	std::vector<std::uint32_t> heap;

	void push(std::uint32_t index) {
		heap.push_back(index);
		std::push_heap(heap.begin(), heap.end(), std::greater<>());
	}
	std::uint32_t pop() {
		std::pop_heap(heap.begin(), heap.end(), std::greater<>());
		const std::uint32_t index = heap.back();
		heap.pop_back();
		return index;
	}
};

} // namespace detail

/// Tells its pool when its item goes inactive, so that the pool finds its first free item without looking
/// at every item it made. Put on each item by the pool; a copy of an item belongs to no pool.
class PoolMember final : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return std::make_unique<PoolMember>(); }
	void onDisable() override {
		if (const auto free = list.lock()) {
			free->push(index);
		}
	}

	std::weak_ptr<detail::PoolFreeList> list;
	std::uint32_t index = 0;
};

/// A pool of copies of one template. T is GameObject or a component type found on the copies.
/// Items return to the pool by being deactivated; pools never shrink.
template <class T> class PooledObject {
public:
	/// The object copied when the pool needs a new item (`template` in the editor).
	platform::Ref<T> template_;
	/// Every item created so far, in creation order.
	std::vector<platform::Ref<T>> list;

	/// The first inactive item, activated; else a new copy of the template under `parent`, as the template
	/// left it. Items destroyed by other code are dropped on the way. nullptr, with a log line, without a template.
	T* Get(platform::Transform& parent) { return take(parent.gameObject().world(), &parent); }
	/// The same with new copies at the top of `world`.
	T* GetAtRoot(platform::World& world) { return take(world, nullptr); }
	/// Deactivates every item.
	void DisableAll();

private:
	static platform::GameObject& objectOf(T& item) {
		if constexpr (std::is_same_v<T, platform::GameObject>) {
			return item;
		} else {
			return item.gameObject();
		}
	}
	T* take(platform::World& world, platform::Transform* parent);
	/// Whether item `index` exists and waits inactive.
	bool isFree(std::uint32_t index) const;
	/// Drops destroyed items, renumbers the rest and files every inactive one anew.
	void refile();

	std::shared_ptr<detail::PoolFreeList> m_free = std::make_shared<detail::PoolFreeList>();
	/// The list's length at the last refiling. Every item files itself when it goes inactive, so an empty
	/// filing means no item is free; the list is looked over again only once it doubled since, to drop
	/// destroyed items and find any that went inactive unseen, so that growing stays cheap.
	std::size_t m_refiledAt = 0;
};

template <class T> bool PooledObject<T>::isFree(std::uint32_t index) const {
	if (index >= list.size()) {
		return false;
	}
	T* item = list[index].get();
	if (item == nullptr) {
		return false;
	}
	const platform::GameObject& object = objectOf(*item);
	return !object.destroyRequested() && !object.activeInHierarchy();
}

template <class T> void PooledObject<T>::refile() {
	std::erase_if(list, [](const platform::Ref<T>& item) { return item.get() == nullptr; });
	m_refiledAt = std::max<std::size_t>(list.size(), 1);
	m_free->heap.clear();
	for (std::uint32_t i = 0; i < list.size(); ++i) {
		if (PoolMember* member = objectOf(*list[i]).template getComponent<PoolMember>()) {
			member->index = i;
		}
		if (isFree(i)) {
			m_free->push(i);
		}
	}
}

template <class T> T* PooledObject<T>::take(platform::World& world, platform::Transform* parent) {
	// The lowest filed position that is still free is the first inactive item in creation order.
	for (int pass = 0; pass < 2; ++pass) {
		while (!m_free->heap.empty()) {
			const std::uint32_t index = m_free->pop();
			if (isFree(index)) {
				T* item = list[index].get();
				objectOf(*item).setActive(true);
				return item;
			}
		}
		if (pass == 0 && list.size() >= 2 * m_refiledAt) {
			refile();
		}
	}
	T* source = template_.get();
	if (source == nullptr) {
		platform::logWarning("pool without a template: no item");
		return nullptr;
	}
	platform::GameObject& copy = world.instantiate(objectOf(*source), parent);
	T* item = nullptr;
	if constexpr (std::is_same_v<T, platform::GameObject>) {
		item = &copy;
	} else {
		item = copy.getComponent<T>();
		if (item == nullptr) {
			platform::logWarning("pool template " + copy.name() + " lost its component in the copy");
			return nullptr;
		}
	}
	PoolMember& member = copy.addComponent<PoolMember>();
	member.list = m_free;
	member.index = static_cast<std::uint32_t>(list.size());
	list.emplace_back(item);
	return item;
}

template <class T> void PooledObject<T>::DisableAll() {
	for (const platform::Ref<T>& item : list) {
		if (T* live = item.get()) {
			objectOf(*live).setActive(false);
		}
	}
}
