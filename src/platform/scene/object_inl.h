#pragma once

// Template bodies of object.h.

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace platform {

namespace detail {
/// What a cast from Component to T gives for one class of component: the same for every component of that
/// class, so it is worked out once per class and kept in a small table per T (a plain cast compares type
/// names up the class tree on every call).
template <class T> struct ComponentCast {
	static constexpr std::size_t kSlots = 64;
	static constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
	struct Slot {
		const std::type_info* type = nullptr;
		std::ptrdiff_t offset = kNotOne;
	};
	static inline Slot slots[kSlots];

	static T* of(Component* c) {
		const std::type_info* type = &typeid(*c);
		const auto key = reinterpret_cast<std::uintptr_t>(type);
		Slot& slot = slots[((key >> 3) ^ (key >> 11)) % kSlots];
		if (slot.type != type) {
			T* cast = dynamic_cast<T*>(c);
			slot.type = type;
			slot.offset = cast == nullptr ? kNotOne : reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c);
			return cast;
		}
		return slot.offset == kNotOne ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
	}
};
} // namespace detail

/// dynamic_cast<T*>(c) for a component, at the cost of a table look-up once the class was seen.
template <class T> T* componentCast(Component* c) {
	if constexpr (std::is_base_of_v<T, Component>) {
		return c;
	} else {
		return c == nullptr ? nullptr : detail::ComponentCast<T>::of(c);
	}
}
template <class T> const T* componentCast(const Component* c) {
	return componentCast<T>(const_cast<Component*>(c));
}

template <class T, class... Args> T& GameObject::addComponent(Args&&... args) {
	auto component = makeComponent<T>(std::forward<Args>(args)...);
	T& ref = *component;
	attachComponentTo(m_world, *this, std::move(component));
	return ref;
}

template <class T> T* GameObject::getComponent() const {
	for (const auto& c : m_components) {
		if (c->m_destroyRequested) {
			continue;
		}
		if (T* t = componentCast<T>(c.get())) {
			return t;
		}
	}
	return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
	std::vector<T*> found;
	for (const auto& c : m_components) {
		if (T* t = componentCast<T>(c.get()); t != nullptr && !c->m_destroyRequested) {
			found.push_back(t);
		}
	}
	return found;
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
	if (!includeInactive && !activeInHierarchy()) {
		return nullptr;
	}
	if (T* t = getComponent<T>()) {
		return t;
	}
	for (const Transform* child : m_transform.children()) {
		if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) {
			return t;
		}
	}
	return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
	std::vector<T*> found;
	if (!includeInactive && !activeInHierarchy()) {
		return found;
	}
	for (T* t : getComponents<T>()) {
		found.push_back(t);
	}
	for (const Transform* child : m_transform.children()) {
		for (T* t : child->gameObject().getComponentsInChildren<T>(includeInactive)) {
			found.push_back(t);
		}
	}
	return found;
}

template <class T> T* GameObject::getComponentInParent() const {
	for (const Transform* t = &m_transform; t != nullptr; t = t->parent()) {
		if (T* found = t->gameObject().getComponent<T>()) {
			return found;
		}
	}
	return nullptr;
}

} // namespace platform
