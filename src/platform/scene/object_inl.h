#pragma once

// Template bodies of object.h.

namespace platform {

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
		if (T* t = dynamic_cast<T*>(c.get())) {
			return t;
		}
	}
	return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
	std::vector<T*> found;
	for (const auto& c : m_components) {
		if (T* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->m_destroyRequested) {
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
