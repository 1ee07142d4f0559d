#pragma once

#include "platform/scene/object.h"

#include <functional>
#include <string>
#include <string_view>

/// The game's resource templates by name (what a resource folder holds in an editor): each name has a
/// builder that fills a template object. The template is built in the current world on first load.
class ResourceTemplates {
public:
	/// Fills a fresh template object (named after the resource) with its components and children.
	using Builder = std::function<void(platform::GameObject& resourceTemplate)>;

	/// Registers or replaces the builder for `name`; a template already built from the old one stays.
	static void registerTemplate(std::string name, Builder builder);
	/// Forgets every builder and built template (tests).
	static void clear();
	/// The template named `name` in the current world, built on first use; nullptr when none is registered.
	static platform::GameObject* load(std::string_view name);
};
