/*
 * Holds the component kinds by name and works out two things from them on first use: a kind's
 * complete field list, and the kind that fits a live component. Creating the registry also
 * installs a hook for cloning, which leads from a copied component to its kind, then to its
 * fields, and lets each one remap its references. Reading a list field consults the registry too,
 * for named length rules, so those must be set before content is read.
 */
#include "platform/scenefile/kind_registry.h"

#include "platform/base/assert.h"
#include "platform/base/log.h"

#include <algorithm>

namespace platform {

namespace {

void fixClonedReferences(Component& copy, const CloneMap& map) {
	KindRegistry::instance().remapReferences(copy, map);
}

} // namespace

FieldDecl::FieldDecl(std::string name, std::string typeName, bool isList, ReadFn read, RemapFn remap)
	: m_name(std::move(name)), m_typeName(std::move(typeName)), m_isList(isList), m_read(std::move(read)),
	  m_remap(std::move(remap)) {}

FieldDecl& FieldDecl::length(std::string rule) {
	ZG_ASSERT(m_isList);
	m_lengthRule = std::move(rule);
	return *this;
}

FieldDecl& FieldDecl::length(std::size_t count) {
	ZG_ASSERT(m_isList);
	m_fixedLength = count;
	return *this;
}

// The length is checked before the codec runs, so a list of the wrong size writes nothing. With a
// rule of 3 meaning "one per world", a list of 2 fails with "needs 3 entries (one per world), has
// 2".
bool FieldDecl::read(const nlohmann::json& value, void* owner, FieldContext& ctx, const std::string& path) const {
	// Other values skip the length test and go to the codec, which reports the wrong type.
	if (value.is_array()) {
		std::optional<std::size_t> wanted = m_fixedLength;
		std::string meaning;
		if (!m_lengthRule.empty()) {
			// Looked up at each read, since fields are declared at program start, before the game
			// sets its counts. A named rule overrides a fixed count.
			const auto rule = KindRegistry::instance().lengthRule(m_lengthRule);
			if (!rule) {
				return ctx.fail(path, "uses the length rule '" + m_lengthRule + "', which the game has not set");
			}
			wanted = rule->count;
			meaning = " (" + rule->meaning + ")";
		}
		if (wanted && value.size() != *wanted) {
			return ctx.fail(path, "needs " + std::to_string(*wanted) + " entries" + meaning + ", has " +
									  std::to_string(value.size()));
		}
	}
	return m_read(value, owner, ctx, path);
}

void FieldDecl::remap(void* owner, const CloneMap& map) const {
	// Empty for fields without references; calling an empty std::function would throw.
	if (m_remap) {
		m_remap(owner, map);
	}
}

ComponentKind::ComponentKind(std::string name, std::string baseName, Factory factory, IsInstance isInstance,
							 std::vector<FieldDecl> fields)
	: m_name(std::move(name)), m_baseName(std::move(baseName)), m_factory(std::move(factory)),
	  m_isInstance(std::move(isInstance)), m_fields(std::move(fields)) {}

const Component& ComponentKind::prototype() const {
	// Made late, so registering a kind constructs no component.
	if (!m_prototype) {
		m_prototype = m_factory();
	}
	return *m_prototype;
}

KindRegistry& KindRegistry::instance() {
	// A function-local static exists from the first call, so RegisterKind constants can use it
	// whatever order their files initialise in.
	static KindRegistry registry;
	return registry;
}

KindRegistry::KindRegistry() {
	setCloneReferenceFixer(&fixClonedReferences);
	// Passes *this because calling instance() during this construction would re-enter the static's
	// initialisation.
	registerEngineKinds(*this);
}

void KindRegistry::add(ComponentKind kind) {
	if (m_byName.contains(kind.name())) {
		logError("component kind '" + kind.name() + "' is registered twice; the second one is ignored");
		return;
	}
	// Held by pointer so that addresses stay valid as m_kinds grows; the name map and both caches
	// point at these objects.
	auto owned = std::make_unique<ComponentKind>(std::move(kind));
	m_byName.emplace(owned->name(), owned.get());
	m_kinds.push_back(std::move(owned));
	// A new kind may be a closer match or a base that was absent, so cached answers are dropped.
	// References returned by fieldsOf() end here too.
	m_byType.clear();
	m_fields.clear();
}

const ComponentKind* KindRegistry::find(std::string_view name) const {
	const auto it = m_byName.find(name);
	return it == m_byName.end() ? nullptr : it->second;
}

const std::vector<const FieldDecl*>& KindRegistry::fieldsOf(const ComponentKind& kind) const {
	if (const auto it = m_fields.find(&kind); it != m_fields.end()) {
		return it->second;
	}
	std::vector<const ComponentKind*> chain;
	// Bases first; a chain longer than the number of kinds is a loop and stops there.
	for (const ComponentKind* k = &kind; k != nullptr && chain.size() <= m_kinds.size();
		 k = k->baseName().empty() ? nullptr : find(k->baseName())) {
		chain.push_back(k);
	}
	std::vector<const FieldDecl*>& fields = m_fields[&kind];
	// The chain runs from derived to base, so walking it backwards puts base fields first. An
	// unregistered base name simply ends the chain.
	for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
		for (const FieldDecl& field : (*it)->ownFields()) {
			fields.push_back(&field);
		}
	}
	return fields;
}

const FieldDecl* KindRegistry::findField(const ComponentKind& kind, std::string_view name) const {
	// If a derived kind repeats a base's field name, the base's declaration is found first.
	for (const FieldDecl* field : fieldsOf(kind)) {
		if (field->name() == name) {
			return field;
		}
	}
	return nullptr;
}

std::vector<std::string> KindRegistry::names() const {
	std::vector<std::string> names;
	for (const auto& [name, kind] : m_byName) {
		names.push_back(name);
	}
	return names;
}

const ComponentKind* KindRegistry::kindOf(const Component& component) const {
	const std::type_index type(typeid(component));
	if (const auto it = m_byType.find(type); it != m_byType.end()) {
		return it->second;
	}
	// The most derived match: a kind whose default instance every other match also accepts.
	const ComponentKind* best = nullptr;
	for (const auto& kind : m_kinds) {
		if (!kind->isInstance(component)) {
			continue;
		}
		// If PointOnMap is best and StartPoint derives from it, PointOnMap accepts StartPoint's
		// prototype and gives way. In the opposite order StartPoint rejects PointOnMap's prototype
		// and stays.
		if (best == nullptr || best->isInstance(kind->prototype())) {
			best = kind.get();
		}
	}
	// A null result is cached as well, so a class without a kind is scanned once until the next
	// add().
	m_byType.emplace(type, best);
	return best;
}

void KindRegistry::remapReferences(Component& copy, const CloneMap& map) const {
	const ComponentKind* kind = kindOf(copy);
	if (kind == nullptr) {
		return;
	}
	for (const FieldDecl* field : fieldsOf(*kind)) {
		// `&copy` must be a Component pointer, because ownerAs casts the void pointer back to
		// Component before its dynamic_cast.
		field->remap(&copy, map);
	}
}

void KindRegistry::setLengthRule(std::string rule, std::size_t count, std::string meaning) {
	// Setting a rule again replaces its count and meaning.
	m_lengthRules[std::move(rule)] = {count, std::move(meaning)};
}

std::optional<KindRegistry::LengthRule> KindRegistry::lengthRule(std::string_view rule) const {
	const auto it = m_lengthRules.find(rule);
	if (it == m_lengthRules.end()) {
		return std::nullopt;
	}
	return it->second;
}

} // namespace platform
