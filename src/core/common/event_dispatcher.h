#pragma once

#include "core/common/event_id.h"
#include "platform/scene/object.h"

#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Morvid {

/// The parameter of a posted event: anything, or empty for none.
using EventParameter = std::any;

/// A bus callback: a method bound to its target object, or a plain function. Two callbacks are equal when
/// they have the same target and the same method. Once the target is destroyed the callback is never
/// called again.
class EventCallback {
public:
	using Method = void (*)(platform::Component* sender, const EventParameter& parameter);

	/// None.
	EventCallback() = default;
	/// A plain function, without a target.
	EventCallback(Method function);
	/// `method` called on `target`, an engine object (usually the listening component).
	template <class C>
	requires std::is_base_of_v<platform::Object, C>
	EventCallback(C& target, void (C::*method)(platform::Component* sender, const EventParameter& parameter));

	bool isNone() const { return !m_call; }
	/// True when the callback had a target that has since been destroyed.
	bool targetDestroyed() const { return m_anchor && !m_anchor->alive; }
	bool operator==(const EventCallback& other) const;
	/// Calls it; a failure is thrown on to the caller.
	void operator()(platform::Component* sender, const EventParameter& parameter) const { m_call(sender, parameter); }

private:
	using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
	std::function<void(platform::Component*, const EventParameter&)> m_call;
	const void* m_target = nullptr;
	std::type_index m_targetType = typeid(void);
	MethodBytes m_method{};
	std::shared_ptr<platform::detail::Anchor> m_anchor;
};

/// The game's event bus: callbacks per event, called synchronously on the main thread.
class EventDispatcher {
public:
	/// Appends `callback` to the event's list; the same callback registered twice is called twice.
	static void RegisterListener(EventID eventID, EventCallback callback);
	/// Removes the first equal callback; the event's key goes when its list becomes empty.
	static void RemoveListener(EventID eventID, const EventCallback& callback);
	/// Calls the callbacks registered when the post begins, in registration order, with (sender, parameter).
	/// A callback that fails is logged and removed; the failure does not reach the poster.
	static void PostEvent(EventID eventID, platform::Component* sender, const EventParameter& parameter = {});
	/// Drops callbacks that are none or whose target was destroyed, and keys left empty.
	static void RemoveRedundancies();
	static void ClearAllListener();

	/// Whether the event has a list (a key is present only while its list is not empty).
	static bool HasListeners(EventID eventID);
	static std::size_t ListenerCount(EventID eventID);

private:
	struct Entry {
		std::uint64_t serial;
		EventCallback callback;
	};
	static std::map<EventID, std::vector<Entry>>& listeners();
	static void removeEntry(EventID eventID, std::uint64_t serial);
};

/// The forms callers use: the calling component comes first.
struct EventDispatcherExtension {
	static void RegisterListener(platform::Component& self, EventID eventID, EventCallback callback) {
		EventDispatcher::RegisterListener(eventID, std::move(callback));
	}
	static void RemoveListener(platform::Component& self, EventID eventID, const EventCallback& callback) {
		EventDispatcher::RemoveListener(eventID, callback);
	}
	static void PostEvent(platform::Component& self, EventID eventID) { EventDispatcher::PostEvent(eventID, &self); }
	static void PostEvent(platform::Component& self, EventID eventID, const EventParameter& parameter) {
		EventDispatcher::PostEvent(eventID, &self, parameter);
	}
};

template <class C>
requires std::is_base_of_v<platform::Object, C>
EventCallback::EventCallback(C& target, void (C::*method)(platform::Component* sender, const EventParameter& parameter))
	: m_target(&target), m_targetType(typeid(C)), m_anchor(static_cast<const platform::Object&>(target).anchor()) {
	static_assert(sizeof(method) <= sizeof(MethodBytes), "member function pointer larger than expected");
	std::memcpy(m_method.data(), &method, sizeof(method));
	// Held as a Ref: the bus checks liveness before every call.
	m_call = [ref = platform::Ref<C>(&target), method](platform::Component* sender, const EventParameter& parameter) {
		if (C* live = ref.get()) {
			(live->*method)(sender, parameter);
		}
	};
}

} // namespace Morvid
