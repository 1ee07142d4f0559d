#pragma once

#include "platform/scene/object.h"

#include <string>

namespace platform {

/// A reference from a widget to a component in its own object or below it, which follows copies:
/// when the widget is copied with its object, the copy refers to the matching component in the copied
/// hierarchy (resolved by the path of names when the copy wakes). Targets outside stay shared.
template <class T> class HierarchyRef {
public:
	HierarchyRef() = default;
	T* get() const { return m_ref.get(); }
	void set(T* target) {
		m_ref = Ref<T>(target);
		m_path.clear();
		m_pending = false;
	}

	/// Called by the copy constructor of the owning widget: remembers where the target sits under `owner`.
	void rememberPath(const GameObject& owner) {
		const T* target = m_ref.get();
		if (target == nullptr) {
			return;
		}
		std::string path;
		for (const Transform* t = &target->gameObject().transform(); t != nullptr; t = t->parent()) {
			if (&t->gameObject() == &owner) {
				m_path = path;
				m_pending = true;
				return;
			}
			path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
		}
	}

	/// Called when the copy wakes: finds the matching component under `owner`.
	void resolve(GameObject& owner) {
		if (!m_pending) {
			return;
		}
		m_pending = false;
		Transform* t = m_path.empty() ? &owner.transform() : owner.transform().find(m_path);
		m_ref = Ref<T>(t != nullptr ? t->gameObject().getComponent<T>() : nullptr);
	}

private:
	Ref<T> m_ref;
	std::string m_path;
	bool m_pending = false;
};

} // namespace platform
