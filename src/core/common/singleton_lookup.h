#pragma once

#include "platform/scene/object.h"
#include "platform/scene/world.h"

/// The first step of both single-instance bases: the registered instance while it lives, else the first
/// T in the loaded scenes (which becomes the registered one), else nullptr.
template <class T> T* registeredOrFound(platform::Ref<T>& instance) {
	if (T* registered = instance.get(); registered != nullptr && !registered->isBeingDestroyed()) {
		return registered;
	}
	if (T* found = platform::World::current().findObjectOfType<T>()) {
		instance = found;
		return found;
	}
	return nullptr;
}
