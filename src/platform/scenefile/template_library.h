#pragma once

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/scenefile/content_error.h"
#include "platform/scenefile/scene_file.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// The game's scene and template files, each read and checked once per program and kept for building.
/// Files are read on first use; `checkAll` reads them all at start so that a broken one stops the start.
class ContentLibrary final : public TemplateLookup {
public:
	/// The program's library; reads from the content folder current at each first read.
	static ContentLibrary& instance();

	/// The scene file content/scenes/<file>, read and checked on first use.
	ContentResult<const SceneDocument*> scene(std::string_view file);
	/// The template content/templates/<path>.json, read and checked on first use.
	ContentResult<const SceneDocument*> templateDocument(std::string_view path);
	/// Every template file under content/templates; the first one that does not read stops it.
	std::optional<ContentError> checkAllTemplates();
	/// Forgets every file read so far (tests that change the content folder).
	void clear();

	std::optional<std::vector<std::string>> rootKinds(std::string_view path, std::string& problem) const override;

private:
	ContentLibrary() = default;
	std::string key(std::string_view relative) const;
	ContentResult<const SceneDocument*> document(const std::string& relative, SceneDocument::Kind kind);

	std::map<std::string, std::unique_ptr<SceneDocument>, std::less<>> m_documents;
	std::map<std::string, ContentError, std::less<>> m_errors;
	mutable std::map<std::string, std::vector<std::string>, std::less<>> m_rootKinds;
};

/// The templates built in one world, by path: each is built on first use from the content library and
/// stays until the world ends. Templates are never active; copies are made with World::instantiate.
class TemplateLibrary final : public WorldSystem {
public:
	explicit TemplateLibrary(World& world) : m_world(world) {}

	/// The template's root, built on first use; nullptr with the problem when it cannot be.
	GameObject* load(std::string_view path, std::string& problem);
	/// The same, logging the problem.
	GameObject* load(std::string_view path);

private:
	World& m_world;
	std::map<std::string, Ref<GameObject>, std::less<>> m_built;
	std::map<std::string, bool, std::less<>> m_building;
};

/// A template of the current world by path ("fx/blood"); nullptr (logged) when there is none.
GameObject* loadTemplate(std::string_view path);

} // namespace platform
