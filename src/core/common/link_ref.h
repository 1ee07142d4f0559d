#pragma once

#include "platform/scene/object.h"
#include "platform/scene/world.h"

#include <type_traits>
#include <vector>

/// A kept reference to a component seen through one of the interfaces that game code of another
/// subsystem implements (the menu controller, the game-flow controller, ...). It reads as none once the
/// component is destroyed, like a Ref.
template <class I> class LinkRef {
public:
	LinkRef() = default;
	LinkRef(std::nullptr_t) {}
	/// `link` must be implemented by a component; anything else gives none.
	LinkRef(I* link) : m_component(dynamic_cast<platform::Component*>(link)) {}

	/// The interface, or nullptr once the component is gone. Borrow for the current call only.
	I* get() const {
		platform::Component* component = m_component.get();
		return component != nullptr ? dynamic_cast<I*>(component) : nullptr;
	}
	I* operator->() const { return get(); }
	explicit operator bool() const { return get() != nullptr; }
	bool operator==(const I* other) const { return get() == other; }

private:
	platform::Ref<platform::Component> m_component;
};

/// The first active component in the loaded scenes that implements I, or nullptr (also without a world).
template <class I> I* findLink() {
	if (!platform::World::hasCurrent()) {
		return nullptr;
	}
	return platform::World::current().findObjectOfType<I>();
}

/// Every component in the loaded scenes that implements I, in creation order.
template <class I> std::vector<I*> findLinks(bool includeInactive = false) {
	if (!platform::World::hasCurrent()) {
		return {};
	}
	return platform::World::current().findObjectsOfType<I>(includeInactive);
}
