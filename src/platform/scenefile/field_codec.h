#pragma once

// How each kind of field value is read from content, checked and, for references, pointed at the
// copy after an instantiate. One codec per C++ type: numbers, text, vectors, colours, enumerations
// (names listed in EnumNames<E>), references (Ref<GameObject>, Ref<Transform>, Ref<component>), lists,
// optional values and records (fields listed in RecordFields<R>).

#include "platform/base/colour.h"
#include "platform/base/math.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/object.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class FieldDecl;

/// How content names another object: one of the same file by a path of names, or a template file.
struct ReferenceSpec {
	enum class Target { Object, Template };
	Target target = Target::Object;
	/// Object: names from the file's top ("Parents/Heroes"); in a template "." is its root.
	/// Template: a path under content/templates without ".json" ("fx/blood").
	std::string path;
};

/// Answers references while one file is read: against the file's own objects when only checking,
/// against the objects built from it when building.
class ReferenceResolver {
public:
	virtual ~ReferenceResolver() = default;
	/// Checking: whether the target exists and, when `isWanted` is given, carries a component kind whose
	/// default instance it accepts. An empty string means yes; otherwise the problem.
	virtual std::string check(const ReferenceSpec& spec, const std::function<bool(const Component&)>* isWanted) = 0;
	/// Building: the target object, or nullptr with the problem in `problem`.
	virtual GameObject* resolve(const ReferenceSpec& spec, std::string& problem) = 0;
};

/// What a field sees while it is read: whether values are written or only checked, the length rules
/// and the first error.
class FieldContext {
public:
	FieldContext(ReferenceResolver& resolver, bool applying) : m_resolver(resolver), m_applying(applying) {}

	/// False while only checking: codecs then read into nothing.
	bool applying() const { return m_applying; }
	ReferenceResolver& resolver() { return m_resolver; }
	/// Records the first error (later ones are dropped) and returns false.
	bool fail(const std::string& path, std::string problem);
	bool failed() const { return m_failed; }
	const std::string& errorPath() const { return m_errorPath; }
	const std::string& errorProblem() const { return m_errorProblem; }

private:
	ReferenceResolver& m_resolver;
	bool m_applying;
	bool m_failed = false;
	std::string m_errorPath;
	std::string m_errorProblem;
};

/// Names of an enumeration's values as content writes them. Specialise with
/// `static constexpr std::array<std::pair<E, std::string_view>, N> values = {...};`.
template <class E> struct EnumNames;

/// The fields of a plain record held in a component field (e.g. a weather entry). Specialise with
/// `static std::vector<FieldDecl> fields();` built from platform::field(...) on the record's members.
template <class R> struct RecordFields;

template <class T> struct FieldCodec;

namespace detail {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
	EnumNames<E>::values;
};
template <class R>
concept Record = requires {
	RecordFields<R>::fields();
};

/// A child path: "a/b" + "c" gives "a/b/c"; an index gives "a/b[3]".
std::string childPath(const std::string& path, std::string_view key);
std::string indexPath(const std::string& path, std::size_t index);
/// A short, safe quote of a JSON value for messages.
std::string describeValue(const nlohmann::json& value);

/// Reads a reference spec; nullopt (with the error in `ctx`) when the shape is wrong. `isNull` is set for null.
std::optional<ReferenceSpec> readReferenceSpec(const nlohmann::json& node, FieldContext& ctx, const std::string& path,
											   bool& isNull);
/// Checks or resolves a reference; nullptr when checking or on error.
GameObject* resolveReference(const ReferenceSpec& spec, FieldContext& ctx, const std::string& path,
							 const std::function<bool(const Component&)>* isWanted);

/// Reads `count` numbers of a JSON array into `out`; false when the shape or a value is wrong.
bool readNumbers(const nlohmann::json& node, float* out, std::size_t count);

/// The record's fields, built once. (`D` keeps the vector's type dependent: FieldDecl is complete only
/// where the record's fields are read, and clang checks non-dependent types at the definition.)
template <class R, class D = FieldDecl> const std::vector<D>& recordFields() {
	static const std::vector<D> fields = RecordFields<R>::fields();
	return fields;
}

bool readRecord(const nlohmann::json& node, void* record, const std::vector<FieldDecl>& fields, FieldContext& ctx,
				const std::string& path);
void remapRecord(void* record, const std::vector<FieldDecl>& fields, const CloneMap& map);

} // namespace detail

/// Whether values of T can hold a reference (so instantiate must look at them).
template <class T> constexpr bool holdsReferences() {
	if constexpr (detail::IsRef<T>::value) {
		return true;
	} else if constexpr (detail::IsVector<T>::value || detail::IsOptional<T>::value) {
		return holdsReferences<typename T::value_type>();
	} else if constexpr (requires { FieldCodec<T>::kHoldsReferences; }) {
		// A codec of its own that keeps references says so (and has a remap).
		return FieldCodec<T>::kHoldsReferences;
	} else {
		return detail::Record<T>;
	}
}

// Scalars.

template <> struct FieldCodec<bool> {
	static std::string typeName() { return "true or false"; }
	static bool read(const nlohmann::json& node, bool* out, FieldContext& ctx, const std::string& path) {
		if (!node.is_boolean()) {
			return ctx.fail(path, "must be true or false, not " + detail::describeValue(node));
		}
		if (out != nullptr) {
			*out = node.get<bool>();
		}
		return true;
	}
};

/// Whole numbers of any width: the value must fit the field's type.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
	static std::string typeName() { return "a whole number"; }
	static bool read(const nlohmann::json& node, T* out, FieldContext& ctx, const std::string& path) {
		if (!node.is_number_integer()) {
			return ctx.fail(path, "must be a whole number, not " + detail::describeValue(node));
		}
		bool fits = false;
		T value{};
		if (node.is_number_unsigned()) {
			const auto v = node.get<std::uint64_t>();
			fits = v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
			value = static_cast<T>(v);
		} else {
			const auto v = node.get<std::int64_t>();
			if constexpr (std::is_signed_v<T>) {
				fits = v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
					   v <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
			} else {
				fits = v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<T>::max();
			}
			value = static_cast<T>(v);
		}
		if (!fits) {
			return ctx.fail(path, "is out of range: " + detail::describeValue(node));
		}
		if (out != nullptr) {
			*out = value;
		}
		return true;
	}
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
	static std::string typeName() { return "a number"; }
	static bool read(const nlohmann::json& node, T* out, FieldContext& ctx, const std::string& path) {
		if (!node.is_number()) {
			return ctx.fail(path, "must be a number, not " + detail::describeValue(node));
		}
		const double value = node.get<double>();
		if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
			return ctx.fail(path, "is out of range: " + detail::describeValue(node));
		}
		if (out != nullptr) {
			*out = static_cast<T>(value);
		}
		return true;
	}
};

template <> struct FieldCodec<std::string> {
	static std::string typeName() { return "a string"; }
	static bool read(const nlohmann::json& node, std::string* out, FieldContext& ctx, const std::string& path) {
		if (!node.is_string()) {
			return ctx.fail(path, "must be a string, not " + detail::describeValue(node));
		}
		if (out != nullptr) {
			*out = node.get<std::string>();
		}
		return true;
	}
};

template <> struct FieldCodec<Vec2> {
	static std::string typeName() { return "[x, y]"; }
	static bool read(const nlohmann::json& node, Vec2* out, FieldContext& ctx, const std::string& path) {
		float v[2] = {};
		if (!detail::readNumbers(node, v, 2)) {
			return ctx.fail(path, "must be [x, y], not " + detail::describeValue(node));
		}
		if (out != nullptr) {
			*out = Vec2(v[0], v[1]);
		}
		return true;
	}
};

template <> struct FieldCodec<Vec3> {
	static std::string typeName() { return "[x, y, z]"; }
	static bool read(const nlohmann::json& node, Vec3* out, FieldContext& ctx, const std::string& path) {
		float v[3] = {};
		if (!detail::readNumbers(node, v, 3)) {
			return ctx.fail(path, "must be [x, y, z], not " + detail::describeValue(node));
		}
		if (out != nullptr) {
			*out = Vec3(v[0], v[1], v[2]);
		}
		return true;
	}
};

/// A rotation, written as Euler angles in degrees [x, y, z].
template <> struct FieldCodec<Quat> {
	static std::string typeName() { return "Euler degrees [x, y, z]"; }
	static bool read(const nlohmann::json& node, Quat* out, FieldContext& ctx, const std::string& path) {
		Vec3 degrees{0.0f};
		if (!FieldCodec<Vec3>::read(node, &degrees, ctx, path)) {
			return false;
		}
		if (out != nullptr) {
			*out = fromEulerDegrees(degrees);
		}
		return true;
	}
};

template <> struct FieldCodec<Colour> {
	static std::string typeName() { return "a colour \"#rrggbb\" or \"#rrggbbaa\""; }
	static bool read(const nlohmann::json& node, Colour* out, FieldContext& ctx, const std::string& path) {
		const auto parsed = node.is_string() ? Colour::fromHex(node.get<std::string>()) : std::nullopt;
		if (!parsed) {
			return ctx.fail(path, "must be a colour \"#rrggbb\" or \"#rrggbbaa\", not " + detail::describeValue(node));
		}
		if (out != nullptr) {
			*out = *parsed;
		}
		return true;
	}
};

template <detail::NamedEnum E> struct FieldCodec<E> {
	static std::string typeName() {
		std::string names;
		for (const auto& [value, name] : EnumNames<E>::values) {
			names += (names.empty() ? "" : ", ") + std::string(name);
		}
		return "one of " + names;
	}
	static bool read(const nlohmann::json& node, E* out, FieldContext& ctx, const std::string& path) {
		if (node.is_string()) {
			const std::string text = node.get<std::string>();
			for (const auto& [value, name] : EnumNames<E>::values) {
				if (name == text) {
					if (out != nullptr) {
						*out = value;
					}
					return true;
				}
			}
		}
		return ctx.fail(path, "must be " + typeName() + ", not " + detail::describeValue(node));
	}
};

// References.

template <class T> struct FieldCodec<Ref<T>> {
	static std::string typeName() { return "a reference {\"object\": \"path\"} or {\"template\": \"path\"}, or null"; }
	static bool read(const nlohmann::json& node, Ref<T>* out, FieldContext& ctx, const std::string& path) {
		bool isNull = false;
		const auto spec = detail::readReferenceSpec(node, ctx, path, isNull);
		if (isNull) {
			if (out != nullptr) {
				*out = nullptr;
			}
			return true;
		}
		if (!spec) {
			return false;
		}
		std::function<bool(const Component&)> wanted;
		if constexpr (std::is_base_of_v<Component, T>) {
			wanted = [](const Component& prototype) { return dynamic_cast<const T*>(&prototype) != nullptr; };
		}
		GameObject* object = detail::resolveReference(*spec, ctx, path, wanted ? &wanted : nullptr);
		if (!ctx.applying()) {
			return !ctx.failed();
		}
		if (object == nullptr) {
			return false;
		}
		if constexpr (std::is_same_v<T, GameObject>) {
			*out = Ref<T>(object);
		} else if constexpr (std::is_same_v<T, Transform>) {
			*out = Ref<T>(&object->transform());
		} else {
			T* component = object->getComponent<T>();
			if (component == nullptr) {
				return ctx.fail(path, "refers to " + object->name() + ", which has no component of the wanted kind");
			}
			*out = Ref<T>(component);
		}
		return true;
	}
	static void remap(Ref<T>& value, const CloneMap& map) { map.remap(value); }
};

// Containers and records.

template <class T> struct FieldCodec<std::vector<T>> {
	static std::string typeName() { return "a list of " + FieldCodec<T>::typeName(); }
	static bool read(const nlohmann::json& node, std::vector<T>* out, FieldContext& ctx, const std::string& path) {
		if (!node.is_array()) {
			return ctx.fail(path, "must be " + typeName() + ", not " + detail::describeValue(node));
		}
		if (out != nullptr) {
			out->assign(node.size(), T{});
		}
		for (std::size_t i = 0; i < node.size(); ++i) {
			if (!FieldCodec<T>::read(node[i], out != nullptr ? &(*out)[i] : nullptr, ctx, detail::indexPath(path, i))) {
				return false;
			}
		}
		return true;
	}
	static void remap(std::vector<T>& value, const CloneMap& map) {
		if constexpr (holdsReferences<T>()) {
			for (T& element : value) {
				FieldCodec<T>::remap(element, map);
			}
		}
	}
};

template <class T> struct FieldCodec<std::optional<T>> {
	static std::string typeName() { return FieldCodec<T>::typeName() + " or null"; }
	static bool read(const nlohmann::json& node, std::optional<T>* out, FieldContext& ctx, const std::string& path) {
		if (node.is_null()) {
			if (out != nullptr) {
				out->reset();
			}
			return true;
		}
		T value{};
		if (!FieldCodec<T>::read(node, out != nullptr ? &value : nullptr, ctx, path)) {
			return false;
		}
		if (out != nullptr) {
			*out = std::move(value);
		}
		return true;
	}
	static void remap(std::optional<T>& value, const CloneMap& map) {
		if constexpr (holdsReferences<T>()) {
			if (value) {
				FieldCodec<T>::remap(*value, map);
			}
		}
	}
};

template <detail::Record R> struct FieldCodec<R> {
	static std::string typeName() { return "an object of named fields"; }
	static bool read(const nlohmann::json& node, R* out, FieldContext& ctx, const std::string& path) {
		return detail::readRecord(node, out, detail::recordFields<R>(), ctx, path);
	}
	static void remap(R& value, const CloneMap& map) { detail::remapRecord(&value, detail::recordFields<R>(), map); }
};

} // namespace platform
