/*
 * Parses one scene or template text and checks it against the known object keys, component kinds
 * and field types, yielding a SceneDocument or the first error found. The free functions at the
 * end make a fresh reader for each call. Reading first collects the top objects, then sets up the
 * layer table and the reference resolver, then descends through objects, components and children.
 * A failed check returns false up the call chain while the reader keeps its path and problem. No
 * game objects are made here; references are checked against the JSON itself.
 */
#include "platform/physics/layer_table.h"
#include "platform/scenefile/field_codec.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_file.h"
#include "platform/scenefile/scene_paths.h"

#include <algorithm>
#include <set>

namespace platform {

using namespace scenefile_detail;
using detail::childPath;
using detail::indexPath;

namespace {

// A key added here is accepted unchecked until checkObject also tests its value. The error text
// there repeats this list by hand.
constexpr std::string_view kObjectKeys[] = {"name",		"tag",	 "layer",	   "active",  "position",
											"rotation", "scale", "components", "children"};

/// Checks references against the file being read (and templates through the lookup).
class DocumentResolver final : public ReferenceResolver {
public:
	// The top list and the template list are held by reference, so both must stay in place as long
	// as the resolver is used. In SceneReader they are members of its document.
	DocumentResolver(const std::vector<const nlohmann::json*>& top, SceneDocument::Kind kind,
					 const TemplateLookup* templates, std::vector<std::string>& templateRefs)
		: m_top(top), m_kind(kind), m_templates(templates), m_templateRefs(templateRefs) {}

	// An empty string means the reference holds. The target is reduced to the kind names of its
	// components, and isWanted, when given, must accept the prototype of at least one of them;
	// without it, existence is enough.
	std::string check(const ReferenceSpec& spec, const std::function<bool(const Component&)>* isWanted) override {
		std::vector<std::string> kinds;
		std::string problem;
		if (spec.target == ReferenceSpec::Target::Object) {
			const nlohmann::json* node = findObject(m_top, m_kind, spec.path, problem);
			if (node == nullptr) {
				return problem;
			}
			kinds = componentKinds(*node);
		} else {
			if (!isSafeTemplatePath(spec.path)) {
				return "refers to the template '" + spec.path + "', which is not a valid template path";
			}
			// Noted before the lookup and once per path, so the document lists the templates it
			// refers to even when no lookup was given.
			if (std::find(m_templateRefs.begin(), m_templateRefs.end(), spec.path) == m_templateRefs.end()) {
				m_templateRefs.push_back(spec.path);
			}
			// Without a lookup, a template reference is checked for the form of its path alone.
			if (m_templates == nullptr) {
				return {};
			}
			auto found = m_templates->rootKinds(spec.path, problem);
			if (!found) {
				return "refers to the template '" + spec.path + "': " + problem;
			}
			kinds = std::move(*found);
		}
		if (isWanted == nullptr) {
			return {};
		}
		for (const std::string& name : kinds) {
			// A kind name the registry does not know is passed over here; checkComponent reports
			// it when the object that holds it is checked.
			const ComponentKind* kind = KindRegistry::instance().find(name);
			if (kind != nullptr && (*isWanted)(kind->prototype())) {
				return {};
			}
		}
		return "refers to '" + spec.path + "', which has no component of the kind this field wants";
	}

	// Reading makes no objects, so there is nothing to point to and the caller gets a problem
	// instead.
	GameObject* resolve(const ReferenceSpec&, std::string& problem) override {
		problem = "references are not resolved while a file is only read";
		return nullptr;
	}

private:
	const std::vector<const nlohmann::json*>& m_top;
	SceneDocument::Kind m_kind;
	const TemplateLookup* m_templates;
	std::vector<std::string>& m_templateRefs;
};

} // namespace

/// Reads one file: the JSON, the shape of every object, then every component's fields.
struct SceneReader {
	SceneReader(std::string file, const TemplateLookup* templates) : m_file(std::move(file)), m_templates(templates) {}

	// Works once per reader, because the document is moved out at the end and a recorded failure
	// is not reset. The size is tested before parsing to bound the work spent on a huge text.
	ContentResult<SceneDocument> read(std::string_view text, SceneDocument::Kind kind) {
		if (text.size() > kMaxSceneFileBytes) {
			return error("", "is larger than " + std::to_string(kMaxSceneFileBytes) + " bytes");
		}
		// Shared with the document because m_top holds pointers into this tree. The tree stays
		// where it is on the heap when the document is moved to the caller.
		auto json = std::make_shared<nlohmann::json>(nlohmann::json::parse(text.begin(), text.end(), nullptr, false));
		if (json->is_discarded()) {
			return error("", "is not valid JSON");
		}
		m_document.m_file = m_file;
		m_document.m_kind = kind;
		m_document.m_json = json;
		if (!readTop(*json, kind)) {
			return takeError();
		}
		m_layers = contentLayers() ? &*contentLayers() : nullptr;
		// Must come after the document's kind is set, since the resolver copies the kind, while it
		// only refers to the lists.
		m_resolver.emplace(m_document.m_top, m_document.m_kind, m_templates, m_document.m_templates);
		// The top list is complete before the first object is checked, so an object may refer to
		// one that comes later in the file.
		for (std::size_t i = 0; i < m_document.m_top.size(); ++i) {
			// Error paths carry the object's name beside its index, for instance "objects[0]
			// Menu".
			const std::string path = kind == SceneDocument::Kind::Scene
										 ? objectPath("objects", i, *m_document.m_top[i])
										 : "template " + objectName(*m_document.m_top[i]);
			if (!checkObject(*m_document.m_top[i], path, 0)) {
				return takeError();
			}
		}
		return std::move(m_document);
	}

private:
	static std::string objectPath(std::string_view list, std::size_t index, const nlohmann::json& object) {
		return std::string(list) + "[" + std::to_string(index) + "] " + objectName(object);
	}

	ContentResult<SceneDocument> error(std::string path, std::string problem) {
		return ContentError{m_file, std::move(path), std::move(problem)};
	}

	// Keeps the first failure and always returns false, so a check can record its problem and
	// leave in one statement. takeError turns the record into the result.
	bool fail(std::string path, std::string problem) {
		if (!m_failed) {
			m_failed = true;
			m_errorPath = std::move(path);
			m_errorProblem = std::move(problem);
		}
		return false;
	}

	ContentResult<SceneDocument> takeError() { return error(m_errorPath, m_errorProblem); }

	// Foreign keys are refused before the wanted one is looked for. A template file read as a
	// scene is therefore told that "template" is not a scene key, rather than that "objects" is
	// missing.
	bool readTop(const nlohmann::json& json, SceneDocument::Kind kind) {
		const std::string_view key = kind == SceneDocument::Kind::Scene ? "objects" : "template";
		if (!json.is_object()) {
			return fail("", "must be a JSON object with the key \"" + std::string(key) + "\"");
		}
		for (const auto& [name, value] : json.items()) {
			if (name != key) {
				return fail(name, "is not a key of a " +
									  std::string(kind == SceneDocument::Kind::Scene ? "scene" : "template") +
									  " file (it has only \"" + std::string(key) + "\")");
			}
		}
		const auto it = json.find(key);
		if (it == json.end()) {
			return fail("", "lacks the key \"" + std::string(key) + "\"");
		}
		// A template puts exactly one entry into the top list, the one findObject takes as the
		// root.
		if (kind == SceneDocument::Kind::Template) {
			if (!it->is_object()) {
				return fail("template", "must be one object");
			}
			m_document.m_top.push_back(&*it);
			return true;
		}
		if (!it->is_array()) {
			return fail("objects", "must be a list of objects");
		}
		for (const auto& object : *it) {
			m_document.m_top.push_back(&object);
		}
		return true;
	}

	// An absent key passes, which makes the object keys checked this way optional. The null
	// pointer tells the codec the type T while giving it no value to fill.
	template <class Codec, class T>
	bool checkValue(const nlohmann::json& object, std::string_view key, const std::string& path) {
		const auto it = object.find(key);
		if (it == object.end()) {
			return true;
		}
		FieldContext local(*m_resolver, false);
		if (!Codec::read(*it, static_cast<T*>(nullptr), local, childPath(path, key))) {
			return fail(local.errorPath(), local.errorProblem());
		}
		return true;
	}

	// Top objects have depth 0, and a child at exactly kMaxSceneDepth still passes. The limit is
	// tested before anything else so that the recursion ends on deeply nested input.
	bool checkObject(const nlohmann::json& object, const std::string& path, int depth) {
		if (depth > kMaxSceneDepth) {
			return fail(path, "nests children deeper than " + std::to_string(kMaxSceneDepth) + " levels");
		}
		if (!object.is_object()) {
			return fail(path, "must be an object");
		}
		for (const auto& [key, value] : object.items()) {
			if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys)) {
				return fail(childPath(path, key),
							"is not a key of an object (keys: name, tag, layer, active, position, "
							"rotation, scale, components, children)");
			}
		}
		if (!checkValue<FieldCodec<std::string>, std::string>(object, "name", path) ||
			!checkValue<FieldCodec<std::string>, std::string>(object, "tag", path) ||
			!checkValue<FieldCodec<bool>, bool>(object, "active", path) ||
			!checkValue<FieldCodec<Vec3>, Vec3>(object, "position", path) ||
			!checkValue<FieldCodec<Vec3>, Vec3>(object, "rotation", path) ||
			!checkValue<FieldCodec<Vec3>, Vec3>(object, "scale", path) || !checkLayer(object, path)) {
			return false;
		}
		if (const auto it = object.find("components"); it != object.end()) {
			if (!it->is_array()) {
				return fail(childPath(path, "components"), "must be a list of components");
			}
			for (std::size_t i = 0; i < it->size(); ++i) {
				if (!checkComponent((*it)[i], indexPath(childPath(path, "components"), i))) {
					return false;
				}
			}
		}
		if (const auto it = object.find("children"); it != object.end()) {
			if (!it->is_array()) {
				return fail(childPath(path, "children"), "must be a list of objects");
			}
			for (std::size_t i = 0; i < it->size(); ++i) {
				const nlohmann::json& child = (*it)[i];
				// A child that is not an object is shown as "?", as in "objects[0]
				// Menu/children[2] ?", and is then refused by the call below.
				const std::string childName = child.is_object() ? objectName(child) : std::string("?");
				if (!checkObject(child, path + "/children[" + std::to_string(i) + "] " + childName, depth + 1)) {
					return false;
				}
			}
		}
		return true;
	}

	bool checkLayer(const nlohmann::json& object, const std::string& path) {
		const auto it = object.find("layer");
		if (it == object.end()) {
			return true;
		}
		if (!it->is_string()) {
			return fail(childPath(path, "layer"), "must be a layer name, not " + detail::describeValue(*it));
		}
		// With no layer table, any layer name is refused, while objects that give no layer still
		// pass.
		if (!m_layers || !m_layers->find(it->get<std::string>())) {
			return fail(childPath(path, "layer"),
						"names no layer of physics/layers.json: " + detail::describeValue(*it));
		}
		return true;
	}

	// The kind is settled first because it decides which field names are legal and how their
	// values are read. Two components of one kind on the same object are not refused here.
	bool checkComponent(const nlohmann::json& entry, const std::string& path) {
		if (!entry.is_object()) {
			return fail(path, "must be an object with a \"component\" kind");
		}
		const auto kindIt = entry.find(kComponentKey);
		if (kindIt == entry.end() || !kindIt->is_string()) {
			return fail(path, "must name its kind as a string under \"component\"");
		}
		const std::string kindName = kindIt->get<std::string>();
		const std::string where = path + " " + kindName;
		const ComponentKind* kind = KindRegistry::instance().find(kindName);
		if (kind == nullptr) {
			return fail(where, "is not a known component kind");
		}
		if (const auto enabled = entry.find(kEnabledKey); enabled != entry.end() && !enabled->is_boolean()) {
			return fail(childPath(where, kEnabledKey), "must be true or false");
		}
		// The kind and enabled keys belong to the format rather than to the kind's fields, and
		// both were tested above.
		for (const auto& [key, value] : entry.items()) {
			if (key == kComponentKey || key == kEnabledKey) {
				continue;
			}
			const FieldDecl* field = KindRegistry::instance().findField(*kind, key);
			if (field == nullptr) {
				std::string known;
				// Collects the legal names so that a misspelt key can be put right from the
				// message alone.
				for (const FieldDecl* f : KindRegistry::instance().fieldsOf(*kind)) {
					known += (known.empty() ? "" : ", ") + f->name();
				}
				return fail(childPath(where, key), "is not a field of " + kindName +
													   (known.empty() ? " (it has none)" : " (fields: " + known + ")"));
			}
			// A context of its own for each field ties the error read back from it to that field.
			FieldContext local(*m_resolver, false);
			if (!field->read(value, nullptr, local, childPath(where, key))) {
				return fail(local.errorPath(), local.errorProblem());
			}
		}
		return true;
	}

	std::string m_file;
	const TemplateLookup* m_templates;
	SceneDocument m_document;
	std::optional<DocumentResolver> m_resolver;
	// Null when the layer table did not read; otherwise it points into the static kept by
	// contentLayers.
	const LayerTable* m_layers = nullptr;
	bool m_failed = false;
	std::string m_errorPath;
	std::string m_errorProblem;
};

ContentResult<SceneDocument> readSceneText(std::string_view text, std::string file, const TemplateLookup* templates) {
	return SceneReader(std::move(file), templates).read(text, SceneDocument::Kind::Scene);
}

ContentResult<SceneDocument> readTemplateText(std::string_view text, std::string file,
											  const TemplateLookup* templates) {
	return SceneReader(std::move(file), templates).read(text, SceneDocument::Kind::Template);
}

} // namespace platform
