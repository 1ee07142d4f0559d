#pragma once

// Methods of component kinds that content may bind to an event, such as a button's click. A kind
// declares its bindable methods once, beside its fields:
//
//     // panel_switch.cpp
//     const platform::RegisterCalls<PanelSwitch> kPanelSwitchCalls("PanelSwitch", {
//         platform::call("OnButtonClick", &PanelSwitch::OnButtonClick),   // void(int): takes an argument
//     });
//
// and a button calls it through an OnClick component beside it:
//
//     {"component": "Button"},
//     {"component": "OnClick", "calls": [
//         {"target": {"object": "Canvas/MainMenu"}, "call": "PanelSwitch.OnButtonClick", "argument": 2}]}
//
// Reading checks that the call is declared (on the kind or one of its bases), that the argument is of
// the method's type and that the target carries a component of that kind.

#include "platform/scene/object.h"
#include "platform/scenefile/field_codec.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// What a bound call hands its method.
enum class CallArgumentType { None, Bool, Int, Float, String };

/// A value for a bound call: none, true/false, a whole number, a number or a string.
using CallArgument = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

/// One method content may bind to.
class CallDecl {
public:
	using Invoke = std::function<void(Component&, const CallArgument&)>;

	CallDecl(std::string name, CallArgumentType argument, Invoke invoke)
		: m_name(std::move(name)), m_argument(argument), m_invoke(std::move(invoke)) {}

	const std::string& name() const { return m_name; }
	CallArgumentType argumentType() const { return m_argument; }
	/// Runs the method on `target` (a component of the declaring kind) with `argument` of its type.
	void invoke(Component& target, const CallArgument& argument) const { m_invoke(target, argument); }

private:
	std::string m_name;
	CallArgumentType m_argument;
	Invoke m_invoke;
};

namespace detail {

template <class C> C& componentAs(Component& target) {
	return dynamic_cast<C&>(target);
}

} // namespace detail

/// A method without an argument.
template <class C> CallDecl call(std::string name, void (C::*method)()) {
	return CallDecl(std::move(name), CallArgumentType::None,
					[method](Component& target, const CallArgument&) { (detail::componentAs<C>(target).*method)(); });
}
/// A method taking a whole number.
template <class C> CallDecl call(std::string name, void (C::*method)(std::int32_t)) {
	return CallDecl(std::move(name), CallArgumentType::Int, [method](Component& target, const CallArgument& a) {
		(detail::componentAs<C>(target).*method)(static_cast<std::int32_t>(std::get<std::int64_t>(a)));
	});
}
/// A method taking true or false.
template <class C> CallDecl call(std::string name, void (C::*method)(bool)) {
	return CallDecl(std::move(name), CallArgumentType::Bool, [method](Component& target, const CallArgument& a) {
		(detail::componentAs<C>(target).*method)(std::get<bool>(a));
	});
}
/// A method taking a number.
template <class C> CallDecl call(std::string name, void (C::*method)(float)) {
	return CallDecl(std::move(name), CallArgumentType::Float, [method](Component& target, const CallArgument& a) {
		(detail::componentAs<C>(target).*method)(static_cast<float>(std::get<double>(a)));
	});
}
/// A method taking a string.
template <class C> CallDecl call(std::string name, void (C::*method)(const std::string&)) {
	return CallDecl(std::move(name), CallArgumentType::String, [method](Component& target, const CallArgument& a) {
		(detail::componentAs<C>(target).*method)(std::get<std::string>(a));
	});
}

/// A method taking a string by view.
template <class C> CallDecl call(std::string name, void (C::*method)(std::string_view)) {
	return CallDecl(std::move(name), CallArgumentType::String, [method](Component& target, const CallArgument& a) {
		(detail::componentAs<C>(target).*method)(std::get<std::string>(a));
	});
}

/// Every bindable method, by kind name. One per program.
class CallRegistry {
public:
	static CallRegistry& instance();

	/// Adds methods of a kind (a kind may add in several places; a second method of the same name is
	/// refused with an error line).
	void add(const std::string& kind, std::vector<CallDecl> calls);
	/// The method on the kind or, failing that, on its bases; nullptr when there is none.
	const CallDecl* find(std::string_view kind, std::string_view method) const;

private:
	CallRegistry() = default;
	std::map<std::string, std::vector<CallDecl>, std::less<>> m_calls;
};

/// Registers bindable methods of kind T when the program starts (a namespace-scope constant in T's .cpp).
template <class T> class RegisterCalls {
public:
	RegisterCalls(const std::string& kind, std::vector<CallDecl> calls) {
		CallRegistry::instance().add(kind, std::move(calls));
	}
};

/// One bound call: the target object, the kind whose component on it takes the call, the method and its
/// argument. Written {"target": reference, "call": "Kind.method", "argument": value}.
struct SceneCall {
	Ref<GameObject> target;
	std::string kind;
	std::string method;
	CallArgument argument;

	/// Runs the call on the first component of the kind on the target; a target that is gone, or that
	/// lost that component, is skipped with a log line.
	void invoke() const;
};

template <> struct FieldCodec<SceneCall> {
	static constexpr bool kHoldsReferences = true;
	static std::string typeName() {
		return "a call {\"target\": reference, \"call\": \"Kind.method\", \"argument\": value}";
	}
	static bool read(const nlohmann::json& node, SceneCall* out, FieldContext& ctx, const std::string& path);
	static void remap(SceneCall& value, const CloneMap& map) { map.remap(value.target); }
};

/// Runs its calls, in order, each time the Button on its object is clicked (they are the button's click
/// handlers, so the button's interactable switch applies and Button::click runs them too). Copies of
/// the object call into their own copies of anything the calls target inside it.
class OnClick final : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void awake() override;

	std::vector<SceneCall> calls;
};

} // namespace platform
