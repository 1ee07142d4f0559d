#pragma once

// scenefile/: scenes and object templates as content files: the format, its reader and builder, the
// registry of component kinds content may name, and the library of the game's scene and template files.
//
// A scene file (content/scenes/<name>.json) is {"objects": [object, ...]}; a template file
// (content/templates/<path>.json) is {"template": object}. An object is
//     {"name": "House", "tag": "Obstacle", "layer": "Obstacle", "active": true,
//      "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//      "components": [{"component": "<kind>", "enabled": true, "<field>": value, ...}, ...],
//      "children": [object, ...]}
// where every key may be left out (position, rotation and scale are local to the parent). Field values
// follow the kind's declared fields (kind_registry.h). A reference is {"object": "A/B"} (an object of the
// same file by its names from the file's top; "." is a template's root), {"template": "fx/blood"} (a
// template file) or null.
//
// Reading checks everything a build could trip on: unknown keys, kinds or fields, wrong types, list
// lengths, and references that lead nowhere or to an object without the wanted component. A file that
// reads is built without errors; a file that does not read names the file and the path inside it.

#include "platform/scene/object.h"
#include "platform/scenefile/content_error.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Scene;
class World;

/// Answers what the reader needs to know of template files while it checks another file: the component
/// kinds on a template's root, or nullopt (with the problem) when there is no such template.
class TemplateLookup {
public:
	virtual ~TemplateLookup() = default;
	virtual std::optional<std::vector<std::string>> rootKinds(std::string_view path, std::string& problem) const = 0;
};

/// A scene or template file, read and checked, ready to be built any number of times.
class SceneDocument {
public:
	enum class Kind { Scene, Template };

	const std::string& file() const { return m_file; }
	Kind kind() const { return m_kind; }
	/// The top objects (a scene's "objects", or a template's one object).
	const std::vector<const nlohmann::json*>& topObjects() const { return m_top; }
	/// The template paths the file refers to, each once.
	const std::vector<std::string>& templateReferences() const { return m_templates; }

private:
	friend struct SceneReader;
	std::string m_file;
	Kind m_kind = Kind::Scene;
	std::shared_ptr<const nlohmann::json> m_json;
	std::vector<const nlohmann::json*> m_top;
	std::vector<std::string> m_templates;
};

/// Most bytes a scene or template file may have.
constexpr std::size_t kMaxSceneFileBytes = 32u << 20;
/// Deepest nesting of children in a file.
constexpr int kMaxSceneDepth = 64;

/// Reads a scene file's text. `file` names it in errors. Template references are checked through
/// `templates` when given; without it only their path is checked. Never throws; any input gives a
/// document or one error.
ContentResult<SceneDocument> readSceneText(std::string_view text, std::string file,
										   const TemplateLookup* templates = nullptr);
/// Reads a template file's text (the same rules; "." refers to its root).
ContentResult<SceneDocument> readTemplateText(std::string_view text, std::string file,
											  const TemplateLookup* templates = nullptr);

/// Builds a scene document's objects into `world` as root objects of `scene` (the current scene build).
/// Awakes wait until the caller's scene build or deferral ends. Returns the top objects.
std::vector<GameObject*> buildScene(World& world, const SceneDocument& document);
/// Builds a template document as a template of `world` (never active, only instantiated) and returns its root.
GameObject& buildTemplate(World& world, const SceneDocument& document);

/// Whether a template path is one content may use: letters, digits, '_', '-', '.' and '/' between
/// names, no "..", no leading '/'.
bool isSafeTemplatePath(std::string_view path);

} // namespace platform
