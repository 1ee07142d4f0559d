/*
 * Keeps one process-wide table of named builders and turns a builder into a template object when
 * it is first asked for. Registering stores only the builder; load runs it in the current world
 * and remembers the object together with that world, so later loads there return the same object
 * while it lives.
 */
#include "core/common/resource_templates.h"

#include "platform/scene/world.h"

#include <map>

namespace {

struct Entry {
	ResourceTemplates::Builder builder;
	platform::Ref<platform::GameObject> built;
	// Compared by address only, to tell which world `built` came from; it is never dereferenced
	// here.
	const platform::World* builtIn = nullptr;
};

// The function-local static is constructed on first call, so a registration made during static
// initialisation still finds a ready table.
std::map<std::string, Entry, std::less<>>& entries() {
	static std::map<std::string, Entry, std::less<>> table;
	return table;
}

} // namespace

void ResourceTemplates::registerTemplate(std::string name, Builder builder) {
	Entry& entry = entries()[std::move(name)];
	entry.builder = std::move(builder);
}

void ResourceTemplates::clear() {
	entries().clear();
}

platform::GameObject* ResourceTemplates::load(std::string_view name) {
	const auto it = entries().find(name);
	if (it == entries().end() || !it->second.builder) {
		return nullptr;
	}
	Entry& entry = it->second;
	platform::World& world = platform::World::current();
	// A template belongs to one world; a new world (a test, a restart) builds its own.
	if (platform::GameObject* built = entry.built.get(); built != nullptr && entry.builtIn == &world) {
		return built;
	}
	platform::GameObject& resourceTemplate = world.createTemplate(it->first);
	entry.builder(resourceTemplate);
	entry.built = &resourceTemplate;
	entry.builtIn = &world;
	return &resourceTemplate;
}
