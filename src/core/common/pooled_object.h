#pragma once

#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

#include <string>
#include <type_traits>
#include <vector>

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
	T* Get(platform::Transform& parent);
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
};

template <class T> T* PooledObject<T>::Get(platform::Transform& parent) {
	std::erase_if(list, [](const platform::Ref<T>& item) { return item.get() == nullptr; });
	for (const platform::Ref<T>& item : list) {
		platform::GameObject& object = objectOf(*item);
		if (object.destroyRequested()) {
			continue;
		}
		if (!object.activeInHierarchy()) {
			object.setActive(true);
			return item.get();
		}
	}
	T* source = template_.get();
	if (source == nullptr) {
		platform::logWarning("pool without a template: no item");
		return nullptr;
	}
	platform::GameObject& copy = parent.gameObject().world().instantiate(objectOf(*source), &parent);
	T* item = nullptr;
	if constexpr (std::is_same_v<T, platform::GameObject>) {
		item = &copy;
	} else {
		item = copy.getComponent<T>();
	}
	if (item == nullptr) {
		platform::logWarning("pool template " + copy.name() + " lost its component in the copy");
		return nullptr;
	}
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
