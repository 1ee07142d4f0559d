#pragma once

// The component kinds that scene and template files may name, each with the fields content may set.
// A kind declares its fields once, next to its class, and registers itself when the program starts:
//
//     // point_on_map.cpp
//     namespace {
//     const platform::RegisterKind<PointOnMap> kPointOnMap("PointOnMap", {
//         platform::field("openAtLevel", &PointOnMap::openAtLevel),   // int: a whole number
//         platform::field("worldNumber", &PointOnMap::worldNumber),
//     });
//     // A derived kind names its base kind and adds its own fields after the base's.
//     const platform::RegisterKind<StartPoint> kStartPoint("StartPoint", "PointOnMap", {
//         platform::field("idleZombieSpawns", &StartPoint::idleZombieSpawns),   // a list of references
//     });
//     } // namespace
//
// The field's type comes from the member: bool, whole numbers, float and double, std::string, Vec2,
// Vec3, Quat (Euler degrees), Colour ("#rrggbb"), enumerations listed in EnumNames<E>, Ref<GameObject>,
// Ref<Transform>, Ref<SomeComponent>, std::vector and std::optional of those, and records listed in
// RecordFields<R>. The default is the member's own initialiser: content that leaves a field out keeps it.
// Members behind accessors use property(name, &C::getter, &C::setter). Lists indexed by player level
// or by world say so with .length("perLevel") or .length("perWorld"); the game sets those counts
// (setLengthRule) before it reads its content, and a list of another length is refused.
//
// Every kind must be copyable (clone() returning cloneAs(*this)); its declared reference fields are
// pointed inside the copy by instantiate.

#include "platform/scene/clone_map.h"
#include "platform/scene/object.h"
#include "platform/scenefile/field_codec.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

/// One field content may set: its name, its type and how to read it into its owner (a component of the
/// kind, or a record).
class FieldDecl {
public:
	using ReadFn = std::function<bool(const nlohmann::json&, void* owner, FieldContext&, const std::string& path)>;
	using RemapFn = std::function<void(void* owner, const CloneMap&)>;

	FieldDecl(std::string name, std::string typeName, bool isList, ReadFn read, RemapFn remap);

	const std::string& name() const { return m_name; }
	/// How content writes it, for messages ("a whole number", "a list of [x, y, z]").
	const std::string& typeName() const { return m_typeName; }
	/// A list field must have as many entries as the named rule says ("perLevel", "perWorld").
	FieldDecl& length(std::string rule);
	/// A list field must have exactly `count` entries.
	FieldDecl& length(std::size_t count);
	const std::string& lengthRule() const { return m_lengthRule; }

	/// Reads (or with a null owner only checks) the value at `path`; false with the error in `ctx`.
	bool read(const nlohmann::json& value, void* owner, FieldContext& ctx, const std::string& path) const;
	/// Points references inside a copied hierarchy at the copy (nothing for fields without references).
	void remap(void* owner, const CloneMap& map) const;
	bool holdsReferences() const { return static_cast<bool>(m_remap); }

private:
	std::string m_name;
	std::string m_typeName;
	bool m_isList;
	std::string m_lengthRule;
	std::optional<std::size_t> m_fixedLength;
	ReadFn m_read;
	RemapFn m_remap;
};

namespace detail {

/// The owner pointer a field receives: the component itself for component kinds, the record for records.
template <class C> C* ownerAs(void* owner) {
	if (owner == nullptr) {
		return nullptr;
	}
	if constexpr (std::is_base_of_v<Component, C>) {
		return dynamic_cast<C*>(static_cast<Component*>(owner));
	} else {
		return static_cast<C*>(owner);
	}
}

template <class M> FieldDecl::RemapFn remapOf(std::function<M*(void*)> member) {
	if constexpr (holdsReferences<M>()) {
		return [member](void* owner, const CloneMap& map) {
			if (M* value = member(owner)) {
				FieldCodec<M>::remap(*value, map);
			}
		};
	} else {
		return {};
	}
}

} // namespace detail

/// A field held in a data member of a component (or of a record).
template <class C, class M> FieldDecl field(std::string name, M C::*member) {
	std::function<M*(void*)> access = [member](void* owner) -> M* {
		C* object = detail::ownerAs<C>(owner);
		return object != nullptr ? &(object->*member) : nullptr;
	};
	FieldDecl::ReadFn read = [access](const nlohmann::json& value, void* owner, FieldContext& ctx,
									  const std::string& path) {
		return FieldCodec<M>::read(value, access(owner), ctx, path);
	};
	return FieldDecl(std::move(name), FieldCodec<M>::typeName(), detail::IsVector<M>::value, std::move(read),
					 detail::remapOf<M>(access));
}

/// A field behind a getter and a setter (engine classes that keep their data private). References
/// are not supported this way.
template <class C, class V, class S>
FieldDecl property(std::string name, V (C::*getter)() const, void (C::*setter)(S)) {
	using Value = std::remove_cvref_t<V>;
	static_assert(!holdsReferences<Value>(),
				  "reference fields must be data members, so that instantiate can remap them");
	FieldDecl::ReadFn read = [getter, setter](const nlohmann::json& value, void* owner, FieldContext& ctx,
											  const std::string& path) {
		C* object = detail::ownerAs<C>(owner);
		Value parsed = object != nullptr ? Value((object->*getter)()) : Value{};
		if (!FieldCodec<Value>::read(value, object != nullptr ? &parsed : nullptr, ctx, path)) {
			return false;
		}
		if (object != nullptr) {
			(object->*setter)(std::move(parsed));
		}
		return true;
	};
	return FieldDecl(std::move(name), FieldCodec<Value>::typeName(), detail::IsVector<Value>::value, std::move(read),
					 {});
}

/// A field read as a V and handed to `apply` (a conversion such as a sprite looked up by name).
template <class C, class V> FieldDecl custom(std::string name, std::function<void(C&, V)> apply) {
	static_assert(!holdsReferences<V>(), "reference fields must be data members, so that instantiate can remap them");
	FieldDecl::ReadFn read = [apply](const nlohmann::json& value, void* owner, FieldContext& ctx,
									 const std::string& path) {
		C* object = detail::ownerAs<C>(owner);
		V parsed{};
		if (!FieldCodec<V>::read(value, object != nullptr ? &parsed : nullptr, ctx, path)) {
			return false;
		}
		if (object != nullptr) {
			apply(*object, std::move(parsed));
		}
		return true;
	};
	return FieldDecl(std::move(name), FieldCodec<V>::typeName(), detail::IsVector<V>::value, std::move(read), {});
}

/// A reference handed to a setter: for widgets that keep their references private and follow their own
/// copies (see HierarchyRef), so instantiate leaves them alone.
template <class C, class T> FieldDecl referenceSetter(std::string name, void (C::*setter)(T*)) {
	FieldDecl::ReadFn read = [setter](const nlohmann::json& value, void* owner, FieldContext& ctx,
									  const std::string& path) {
		C* object = detail::ownerAs<C>(owner);
		Ref<T> target;
		if (!FieldCodec<Ref<T>>::read(value, object != nullptr ? &target : nullptr, ctx, path)) {
			return false;
		}
		if (object != nullptr) {
			(object->*setter)(target.get());
		}
		return true;
	};
	return FieldDecl(std::move(name), FieldCodec<Ref<T>>::typeName(), false, std::move(read), {});
}

/// A component kind content can name.
class ComponentKind {
public:
	using Factory = std::function<std::unique_ptr<Component>()>;
	using IsInstance = std::function<bool(const Component&)>;

	ComponentKind(std::string name, std::string baseName, Factory factory, IsInstance isInstance,
				  std::vector<FieldDecl> fields);

	const std::string& name() const { return m_name; }
	/// The kind whose fields come first; empty for none.
	const std::string& baseName() const { return m_baseName; }
	std::unique_ptr<Component> create() const { return m_factory(); }
	/// Whether a component is of this kind's class (or derives from it).
	bool isInstance(const Component& component) const { return m_isInstance(component); }
	const std::vector<FieldDecl>& ownFields() const { return m_fields; }
	/// A default instance, made on first use: what references to this kind are checked against.
	const Component& prototype() const;

private:
	std::string m_name;
	std::string m_baseName;
	Factory m_factory;
	IsInstance m_isInstance;
	std::vector<FieldDecl> m_fields;
	mutable std::unique_ptr<Component> m_prototype;
};

/// Every kind content can name, and the counts of the length rules. One per program.
class KindRegistry {
public:
	/// The program's registry; the engine's own kinds are in it from the first use.
	static KindRegistry& instance();

	/// Adds a kind; a second kind of the same name is refused with an error line.
	void add(ComponentKind kind);
	const ComponentKind* find(std::string_view name) const;
	/// The kind's fields, its bases' first; nullptr when no field of that name exists.
	const FieldDecl* findField(const ComponentKind& kind, std::string_view name) const;
	const std::vector<const FieldDecl*>& fieldsOf(const ComponentKind& kind) const;
	/// The names of all kinds, sorted (for messages).
	std::vector<std::string> names() const;

	/// The most derived registered kind that `component` is an instance of; nullptr for none.
	const ComponentKind* kindOf(const Component& component) const;
	/// Points the declared reference fields of a copied component inside its copied hierarchy.
	void remapReferences(Component& copy, const CloneMap& map) const;

	// Length rules.
	/// The count a named rule asks for, and how messages describe it ("one per world").
	void setLengthRule(std::string rule, std::size_t count, std::string meaning);
	struct LengthRule {
		std::size_t count = 0;
		std::string meaning;
	};
	/// nullopt when the game has not set the rule.
	std::optional<LengthRule> lengthRule(std::string_view rule) const;

private:
	KindRegistry();
	std::vector<std::unique_ptr<ComponentKind>> m_kinds;
	std::map<std::string, const ComponentKind*, std::less<>> m_byName;
	mutable std::unordered_map<std::type_index, const ComponentKind*> m_byType;
	/// Each kind's fields with its bases', worked out on first use.
	mutable std::unordered_map<const ComponentKind*, std::vector<const FieldDecl*>> m_fields;
	std::map<std::string, LengthRule, std::less<>> m_lengthRules;
};

/// Adds kind T (made by its default constructor) under `name` to `registry`.
template <class T>
void addKind(KindRegistry& registry, std::string name, std::string baseName, std::vector<FieldDecl> fields) {
	registry.add(ComponentKind(
		std::move(name), std::move(baseName), [] { return std::unique_ptr<Component>(makeComponent<T>()); },
		[](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, std::move(fields)));
}

/// Registers kind T under `name` when the program starts (a namespace-scope constant in T's .cpp).
template <class T> class RegisterKind {
public:
	RegisterKind(std::string name, std::vector<FieldDecl> fields)
		: RegisterKind(std::move(name), {}, std::move(fields)) {}
	RegisterKind(std::string name, std::string baseName, std::vector<FieldDecl> fields) {
		addKind<T>(KindRegistry::instance(), std::move(name), std::move(baseName), std::move(fields));
	}
};

/// Adds the engine's own kinds (colliders, renderers, cameras, interface widgets, ...) to `registry`.
void registerEngineKinds(KindRegistry& registry);

} // namespace platform
