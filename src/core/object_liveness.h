#pragma once

#include "platform/object.h"
#include "platform/world.h"

#include <algorithm>

/// Whether destruction has been asked for this component, its object or a parent: such a copy still
/// exists until the end of the frame but must not be handed out as the live one.
inline bool isBeingDestroyed(const platform::Component& component) {
	if (!component.alive()) {
		return true;
	}
	for (const platform::Transform* t = &component.transform(); t != nullptr; t = t->parent()) {
		if (t->gameObject().destroyRequested()) {
			return true;
		}
	}
	// The object lists only components whose destruction has not been asked for.
	const auto live = component.gameObject().getComponents<platform::Component>();
	return std::find(live.begin(), live.end(), &component) == live.end();
}

/// The first live T in the loaded scenes (active objects only), skipping copies that are being destroyed.
template <class T> T* findLiveObjectOfType(platform::World& world) {
	for (T* found : world.findObjectsOfType<T>()) {
		if (!isBeingDestroyed(*found)) {
			return found;
		}
	}
	return nullptr;
}
