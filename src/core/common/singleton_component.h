#pragma once

#include "core/common/singleton_lookup.h"
#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

#include <string>

/// Base of the single-instance components. T names itself with `static constexpr std::string_view kTypeName`.
/// The base does not keep the instance across scenes.
template <class T> class SingletonComponent : public platform::Component {
public:
	/// The registered instance, else the first T in the loaded scenes, else a new object named after T
	/// carrying a fresh T (with the error line "<T>is nothing"). Never nullptr while a world exists.
	static T* Instance();

	/// The registered instance (none until Instance registers one).
	static inline platform::Ref<T> instance;

protected:
	/// A copy that is not the instance destroys itself (the component, never its object).
	/// Derived classes that have their own wake step call this from it.
	void awake() override;
};

template <class T> T* SingletonComponent<T>::Instance() {
	if (T* existing = registeredOrFound(instance)) {
		return existing;
	}
	platform::World& world = platform::World::current();
	platform::logError(std::string(T::kTypeName) + "is nothing");
	platform::GameObject& object = world.createObject(std::string(T::kTypeName));
	T& created = object.addComponent<T>();
	instance = &created;
	return &created;
}

template <class T> void SingletonComponent<T>::awake() {
	if (Instance() != static_cast<T*>(this)) {
		platform::destroy(*this);
	}
}
