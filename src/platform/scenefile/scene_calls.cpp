/*
 * Binds events in content to component methods written as "Kind.method". Declared methods are
 * collected in a registry under their kind's name, and a lookup falls back to the kind's bases.
 * Reading a bound call checks the method, argument and target, then stores names instead of
 * pointers to the method or component. Running it repeats the lookups, so a component lost in the
 * meantime leads to a warning and no call. The click component connects its calls to the button
 * beside it when it wakes.
 */
#include "platform/scenefile/scene_calls.h"

#include "platform/base/log.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/ui_selectable.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::string_view kCallKeys[] = {"target", "call", "argument"};

std::string argumentTypeName(CallArgumentType type) {
	switch (type) {
		case CallArgumentType::None:
			return "no argument";
		case CallArgumentType::Bool:
			return "true or false";
		case CallArgumentType::Int:
			return "a whole number";
		case CallArgumentType::Float:
			return "a number";
		case CallArgumentType::String:
			return "a string";
	}
	return {};
}

/// The argument as the method wants it, or nullopt when the value is not of its type.
std::optional<CallArgument> readArgument(const nlohmann::json* node, CallArgumentType type) {
	// A missing argument suits only a method that takes none. An explicit null still counts as an
	// argument, so such a method refuses it.
	if (node == nullptr) {
		return type == CallArgumentType::None ? std::optional<CallArgument>(std::monostate{}) : std::nullopt;
	}
	switch (type) {
		case CallArgumentType::None:
			return std::nullopt;
		case CallArgumentType::Bool:
			return node->is_boolean() ? std::optional<CallArgument>(node->get<bool>()) : std::nullopt;
		case CallArgumentType::Int:
			// The value is kept as 64 bits but cast to 32 when the method is called, so the range
			// is checked here: 2147483647 passes and 2147483648 is refused. A number written as
			// 2.0 is not an integer to the JSON library and is refused too.
			if (node->is_number_integer() && node->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
				node->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
				return CallArgument(node->get<std::int64_t>());
			}
			return std::nullopt;
		case CallArgumentType::Float:
			// Whole numbers are accepted as well, so 2 is read as 2.0.
			if (node->is_number() && std::isfinite(node->get<double>())) {
				return CallArgument(node->get<double>());
			}
			return std::nullopt;
		case CallArgumentType::String:
			return node->is_string() ? std::optional<CallArgument>(node->get<std::string>()) : std::nullopt;
	}
	return std::nullopt;
}

// Deeper chains of base kinds are loops.
constexpr std::size_t kMaxKindDepth = 32;

/// The names of a kind and its bases, the kind first.
std::vector<std::string_view> kindAndBases(std::string_view name) {
	// The name itself is listed even when no such kind is registered. If A names B as its base and
	// B names A, the list alternates between them until it holds 32 names, then stops.
	const KindRegistry& kinds = KindRegistry::instance();
	std::vector<std::string_view> names{name};
	for (const ComponentKind* k = kinds.find(name);
		 k != nullptr && !k->baseName().empty() && names.size() < kMaxKindDepth; k = kinds.find(k->baseName())) {
		names.push_back(k->baseName());
	}
	return names;
}

// When several components match, the first in the object's order is taken.
Component* componentOfKind(const GameObject& object, const ComponentKind& kind) {
	for (const auto& component : object.components()) {
		if (kind.isInstance(*component)) {
			return component.get();
		}
	}
	return nullptr;
}

} // namespace

CallRegistry& CallRegistry::instance() {
	// Created on first use, so registrations made by constants in other source files work in
	// whatever order those are initialised.
	static CallRegistry registry;
	return registry;
}

void CallRegistry::add(const std::string& kind, std::vector<CallDecl> calls) {
	// Creates the list on the first call for a kind; later calls append to it. Each accepted entry
	// is in the list before the next is tested, so duplicates within one batch are caught too.
	std::vector<CallDecl>& list = m_calls[kind];
	for (CallDecl& decl : calls) {
		const bool taken =
			std::any_of(list.begin(), list.end(), [&](const CallDecl& d) { return d.name() == decl.name(); });
		if (taken) {
			logError("call '" + kind + "." + decl.name() + "' is registered twice; the second one is ignored");
			continue;
		}
		list.push_back(std::move(decl));
	}
}

// The nearest kind wins, so a method declared on a kind hides one of the same name on its base.
// The result points into a vector that a later add() may reallocate, so use it at once and do not
// keep it.
const CallDecl* CallRegistry::find(std::string_view kind, std::string_view method) const {
	for (const std::string_view name : kindAndBases(kind)) {
		const auto it = m_calls.find(name);
		if (it == m_calls.end()) {
			continue;
		}
		for (const CallDecl& decl : it->second) {
			if (decl.name() == method) {
				return &decl;
			}
		}
	}
	return nullptr;
}

// Writes to out only after the last check, so a failed read leaves the previous value untouched.
bool FieldCodec<SceneCall>::read(const nlohmann::json& node, SceneCall* out, FieldContext& ctx,
								 const std::string& path) {
	if (!node.is_object()) {
		return ctx.fail(path, "must be " + typeName() + ", not " + detail::describeValue(node));
	}
	for (const auto& [key, value] : node.items()) {
		if (std::find(std::begin(kCallKeys), std::end(kCallKeys), key) == std::end(kCallKeys)) {
			return ctx.fail(detail::childPath(path, key), "is not a key of a call (target, call, argument)");
		}
	}
	const auto callIt = node.find("call");
	const std::string callPath = detail::childPath(path, "call");
	if (callIt == node.end() || !callIt->is_string()) {
		return ctx.fail(callPath, "must be a string \"Kind.method\"");
	}
	const std::string call = callIt->get<std::string>();
	// Kind names may hold dots ("Morvid.UIManager"); method names do not.
	const auto dot = call.rfind('.');
	// Both sides of the last dot must be non-empty. "A.B.Open" splits at index 3 into the kind
	// "A.B" and the method "Open", while ".Open" and "Panel." are refused.
	if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
		return ctx.fail(callPath, "must be \"Kind.method\", not \"" + call + "\"");
	}
	const std::string kindName = call.substr(0, dot);
	const std::string method = call.substr(dot + 1);
	const ComponentKind* kind = KindRegistry::instance().find(kindName);
	if (kind == nullptr) {
		return ctx.fail(callPath, "names the kind '" + kindName + "', which is not registered");
	}
	const CallDecl* decl = CallRegistry::instance().find(kindName, method);
	if (decl == nullptr) {
		return ctx.fail(callPath, "'" + method + "' is not a call of " + kindName);
	}
	const auto argIt = node.find("argument");
	const auto argument = readArgument(argIt == node.end() ? nullptr : &*argIt, decl->argumentType());
	if (!argument) {
		return ctx.fail(detail::childPath(path, "argument"), call + " takes " + argumentTypeName(decl->argumentType()));
	}

	const auto targetIt = node.find("target");
	const std::string targetPath = detail::childPath(path, "target");
	if (targetIt == node.end()) {
		return ctx.fail(targetPath, "is missing: a call needs the object it is made on");
	}
	bool isNull = false;
	const auto spec = detail::readReferenceSpec(*targetIt, ctx, targetPath, isNull);
	if (isNull) {
		return ctx.fail(targetPath, "must name an object, not null");
	}
	if (!spec) {
		return false;
	}
	// Captures the kind by pointer and serves as the test a referenced object's components must
	// meet.
	const std::function<bool(const Component&)> wanted = [kind](const Component& c) { return kind->isInstance(c); };
	GameObject* target = detail::resolveReference(*spec, ctx, targetPath, &wanted);
	// When only checking, no live object is needed, so a null target is no failure and the context
	// alone decides.
	if (!ctx.applying()) {
		return !ctx.failed();
	}
	if (target == nullptr) {
		return false;
	}
	// Works during a scene build because components are attached to their objects before any field
	// is read.
	if (componentOfKind(*target, *kind) == nullptr) {
		return ctx.fail(targetPath, "refers to " + target->name() + ", which has no " + kindName);
	}
	// A caller may pass null to have the call checked without storing it.
	if (out != nullptr) {
		out->target = Ref<GameObject>(target);
		out->kind = kindName;
		out->method = method;
		out->argument = *argument;
	}
	return true;
}

// Looks up the kind, method and component anew on each run, so it follows whatever the target
// holds at that moment.
void SceneCall::invoke() const {
	GameObject* object = target.get();
	const ComponentKind* declared = KindRegistry::instance().find(kind);
	const CallDecl* decl = CallRegistry::instance().find(kind, method);
	if (object == nullptr || declared == nullptr || decl == nullptr) {
		logWarning("call " + kind + "." + method + " skipped: its target is gone");
		return;
	}
	Component* component = componentOfKind(*object, *declared);
	if (component == nullptr || component->isBeingDestroyed()) {
		logWarning("call " + kind + "." + method + " skipped: " + object->name() + " has no " + kind);
		return;
	}
	// The argument must hold the alternative the method declares, as read() ensures. A SceneCall
	// filled in by code has to keep to this too, or std::get throws.
	decl->invoke(*component, argument);
}

// Without a Button nothing is connected, and the calls do not run on a click.
void OnClick::awake() {
	Button* button = getComponent<Button>();
	if (button == nullptr) {
		logError(gameObject().name() + ": OnClick needs a Button on the same object");
		return;
	}
	// The handler reads the calls when it runs, so a copy's remapped targets are the ones used.
	const Ref<OnClick> self(this);
	// The listener holds a Ref instead of a bare this, because the button may keep it longer than
	// this component lives; once the Ref gives null, a click does nothing here.
	button->onClick().addListener([self] {
		if (const OnClick* bindings = self.get()) {
			for (const SceneCall& c : bindings->calls) {
				c.invoke();
			}
		}
	});
}

} // namespace platform
