#pragma once

#include "platform/scene/object.h"

#include <type_traits>
#include <unordered_map>

namespace platform {

/// What one instantiate copied: every object and component of the original hierarchy and its copy.
/// Copied components use it to point their references inside the copy, so that a copy of a template
/// refers to its own parts and never to the template's.
class CloneMap {
public:
	void add(const GameObject& original, GameObject& copy) { m_objects[&original] = &copy; }
	void add(const Component& original, Component& copy) { m_components[&original] = &copy; }

	/// The copy of an object or component of the original hierarchy; nullptr for anything outside it.
	GameObject* copyOf(const GameObject* original) const;
	Component* copyOf(const Component* original) const;

	/// Points `ref` at the copy when it points inside the original hierarchy; other references stay.
	template <class T> void remap(Ref<T>& ref) const;

private:
	std::unordered_map<const GameObject*, GameObject*> m_objects;
	std::unordered_map<const Component*, Component*> m_components;
};

/// Called for each copied component once the whole hierarchy is copied, before any copy wakes.
/// The scene-file layer installs one that remaps every declared reference field.
using CloneReferenceFixer = void (*)(Component& copy, const CloneMap& map);
void setCloneReferenceFixer(CloneReferenceFixer fixer);
CloneReferenceFixer cloneReferenceFixer();

inline GameObject* CloneMap::copyOf(const GameObject* original) const {
	const auto it = m_objects.find(original);
	return it == m_objects.end() ? nullptr : it->second;
}

inline Component* CloneMap::copyOf(const Component* original) const {
	const auto it = m_components.find(original);
	return it == m_components.end() ? nullptr : it->second;
}

template <class T> void CloneMap::remap(Ref<T>& ref) const {
	T* target = ref.get();
	if (target == nullptr) {
		return;
	}
	if constexpr (std::is_same_v<T, GameObject>) {
		if (GameObject* copy = copyOf(target)) {
			ref = Ref<T>(copy);
		}
	} else if constexpr (std::is_same_v<T, Transform>) {
		if (GameObject* copy = copyOf(&target->gameObject())) {
			ref = Ref<T>(&copy->transform());
		}
	} else if constexpr (std::is_base_of_v<Component, T>) {
		if (Component* copy = copyOf(static_cast<const Component*>(target))) {
			if (T* typed = dynamic_cast<T*>(copy)) {
				ref = Ref<T>(typed);
			}
		}
	}
}

} // namespace platform
