#pragma once

#include "core/common/resource_templates.h"
#include "core/common/singleton_lookup.h"
#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

#include <string>

/// Base of single-instance components that come from a resource template named `path` + T's type name
/// (T names itself with `static constexpr std::string_view kTypeName`). The copy made from the template
/// is kept across scenes.
template <class T> class SingletonResource : public platform::Component {
public:
	/// The registered instance, else the first T in the loaded scenes, else T on a copy of the resource
	/// template. nullptr, with an error line, when there is no such template or it carries no T.
	static T* Instance();

	/// The resource folder prefix of the template's name.
	static inline std::string path;
	/// The registered instance (none until Instance registers one).
	static inline platform::Ref<T> instance;

protected:
	/// A copy that is not the instance destroys itself (the component, never its object).
	void awake() override;
};

template <class T> T* SingletonResource<T>::Instance() {
	if (T* existing = registeredOrFound(instance)) {
		return existing;
	}
	platform::World& world = platform::World::current();
	const std::string name = path + std::string(T::kTypeName);
	const platform::GameObject* resourceTemplate = ResourceTemplates::load(name);
	if (resourceTemplate == nullptr) {
		platform::logError("resource template " + name + " not found");
		return nullptr;
	}
	platform::GameObject& copy = world.instantiate(*resourceTemplate);
	world.keepAcrossScenes(copy);
	T* created = copy.getComponentInChildren<T>(true);
	if (created == nullptr) {
		platform::logError("resource template " + name + " has no " + std::string(T::kTypeName));
		return nullptr;
	}
	instance = created;
	return created;
}

template <class T> void SingletonResource<T>::awake() {
	if (Instance() != static_cast<T*>(this)) {
		platform::destroy(*this);
	}
}
