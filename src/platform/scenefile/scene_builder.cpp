/*
 * Turns a parsed scene document into objects of a world in two passes. The first walks the JSON
 * tree depth first, creates each object, attaches its components and remembers which JSON entry
 * each component came from. The second fills the declared fields, when the whole tree exists, so a
 * field may refer to an object that stands later in the file. JSON nodes are tracked by address,
 * so the document must stay alive and unchanged during a build. Scenes are built with awakes
 * deferred, because components are attached before their fields are filled.
 */
#include "platform/base/log.h"
#include "platform/physics/layer_table.h"
#include "platform/scene/world.h"
#include "platform/scenefile/field_codec.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_file.h"
#include "platform/scenefile/scene_paths.h"
#include "platform/scenefile/template_library.h"

#include <unordered_map>

namespace platform {

using namespace scenefile_detail;

namespace {

/// Builds one document: objects first, then their components, then the fields, so that every
/// reference finds what it names.
class Builder final : public ReferenceResolver {
public:
	Builder(World& world, const SceneDocument& document) : m_world(world), m_document(document) {}

	std::vector<GameObject*> build(bool asTemplate) {
		// Stays null when no layer table is set; layer names in the file are then ignored.
		m_layers = contentLayers() ? &*contentLayers() : nullptr;
		std::vector<GameObject*> top;
		for (const nlohmann::json* object : m_document.topObjects()) {
			top.push_back(&createObject(*object, nullptr, asTemplate));
		}
		for (const Pending& pending : m_components) {
			// A fresh context for each component, so an error path reported below belongs to this
			// component alone.
			FieldContext ctx(*this, true);
			// In declaration order, so that a field may rely on the ones declared before it.
			for (const FieldDecl* field : KindRegistry::instance().fieldsOf(*pending.kind)) {
				const auto it = pending.entry->find(field->name());
				if (it == pending.entry->end()) {
					// A field the file leaves out keeps the value the new component came with.
					continue;
				}
				if (!field->read(*it, static_cast<void*>(pending.component), ctx, field->name())) {
					logError(m_document.file() + ": " + pending.component->gameObject().name() + " " +
							 pending.kind->name() + "/" + ctx.errorPath() + ": " + ctx.errorProblem());
					// The first bad field ends this component: fields declared after it stay
					// unread, while the remaining components are still filled.
					break;
				}
			}
		}
		return top;
	}

	std::string check(const ReferenceSpec&, const std::function<bool(const Component&)>*) override { return {}; }

	// An object path is first looked up in the JSON tree, and the node's address then leads
	// through m_built to the object made from it. This relies on the first pass being over, or a
	// later object would not be in the map yet.
	GameObject* resolve(const ReferenceSpec& spec, std::string& problem) override {
		if (spec.target == ReferenceSpec::Target::Template) {
			return m_world.system<TemplateLibrary>().load(spec.path, problem);
		}
		const nlohmann::json* node = findObject(m_document.topObjects(), m_document.kind(), spec.path, problem);
		if (node == nullptr) {
			return nullptr;
		}
		const auto it = m_built.find(node);
		return it == m_built.end() ? nullptr : it->second;
	}

private:
	// Work left for the second pass. The component is owned elsewhere once attached, and the entry
	// points into the document.
	struct Pending {
		Component* component;
		const ComponentKind* kind;
		const nlohmann::json* entry;
	};

	// The value starts as the fallback, so a read that writes nothing gives the same result as a
	// missing key.
	template <class T> T valueOr(const nlohmann::json& object, std::string_view key, T fallback) {
		const auto it = object.find(key);
		if (it == object.end()) {
			return fallback;
		}
		FieldContext ctx(*this, true);
		T value = fallback;
		FieldCodec<T>::read(*it, &value, ctx, std::string(key));
		return value;
	}

	GameObject& createObject(const nlohmann::json& node, GameObject* parent, bool asTemplate) {
		const std::string name = objectName(node);
		// Only a top object is made with createTemplate; children become ordinary objects under
		// their parent's transform, in templates too.
		GameObject& object = parent != nullptr
								 ? m_world.createObject(name, &parent->transform())
								 : (asTemplate ? m_world.createTemplate(name) : m_world.createObject(name));
		m_built[&node] = &object;
		object.setTag(valueOr<std::string>(node, "tag", object.tag()));
		// A name the table does not know leaves the object on the layer it was created with.
		if (const auto layer = node.find("layer"); layer != node.end() && layer->is_string() && m_layers) {
			if (const auto index = m_layers->find(layer->get<std::string>())) {
				object.setLayer(*index);
			}
		}
		Transform& transform = object.transform();
		transform.setLocalPosition(valueOr<Vec3>(node, "position", Vec3(0.0f)));
		transform.setLocalRotation(fromEulerDegrees(valueOr<Vec3>(node, "rotation", Vec3(0.0f))));
		transform.setLocalScale(valueOr<Vec3>(node, "scale", Vec3(1.0f)));
		// Switched off before any component exists, so nothing wakes that should not.
		object.setActive(valueOr<bool>(node, "active", true));
		if (const auto list = node.find("components"); list != node.end() && list->is_array()) {
			for (const auto& entry : *list) {
				addComponent(object, entry);
			}
		}
		// Children come after the parent's own components, so m_components, and with it the field
		// pass, runs parent first.
		if (const nlohmann::json* children = childrenOf(node)) {
			for (const auto& child : *children) {
				createObject(child, &object, asTemplate);
			}
		}
		return object;
	}

	void addComponent(GameObject& object, const nlohmann::json& entry) {
		const auto kindIt = entry.find(kComponentKey);
		const ComponentKind* kind = kindIt != entry.end() && kindIt->is_string()
										? KindRegistry::instance().find(kindIt->get<std::string>())
										: nullptr;
		if (kind == nullptr) {
			logError(m_document.file() + ": " + object.name() + ": a component of an unknown kind was left out");
			return;
		}
		std::unique_ptr<Component> component = kind->create();
		// Set before attaching, so the component never joins the object with the wrong enabled
		// state.
		component->setEnabled(valueOr<bool>(entry, kEnabledKey, true));
		// Taken now because the move below empties the unique_ptr, while the second pass still
		// needs the component.
		Component* raw = component.get();
		attachComponentTo(m_world, object, std::move(component));
		m_components.push_back({raw, kind, &entry});
	}

	World& m_world;
	const SceneDocument& m_document;
	const LayerTable* m_layers = nullptr;
	std::unordered_map<const nlohmann::json*, GameObject*> m_built;
	std::vector<Pending> m_components;
};

} // namespace

std::vector<GameObject*> buildScene(World& world, const SceneDocument& document) {
	// Holds awakes back over both passes; without this a component could wake with its fields
	// still unread.
	world.beginDeferAwakes();
	std::vector<GameObject*> top = Builder(world, document).build(false);
	world.endDeferAwakes();
	return top;
}

// Needs a document with exactly one top object, since only the front one is returned.
GameObject& buildTemplate(World& world, const SceneDocument& document) {
	std::vector<GameObject*> top = Builder(world, document).build(true);
	ZG_ASSERT(top.size() == 1);
	return *top.front();
}

} // namespace platform
