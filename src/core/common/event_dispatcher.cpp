/*
 * Keeps one static table from event to an ordered list of callbacks and calls them on the spot
 * when the event is posted. Each registration gets its own serial, which lets a running post
 * follow its entries while callbacks change the table; callers instead remove by callback
 * equality. An event's key is erased together with its last entry, and HasListeners relies on
 * that. Posting also cleans up: entries that throw, are empty or have lost their target are
 * dropped on the way.
 */
#include "core/common/event_dispatcher.h"

#include "platform/base/log.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Morvid {

std::string eventIDName(EventID id) {
	const auto index = static_cast<std::size_t>(id);
	// The cast turns a negative id into a huge index, so it takes the number branch too: 10 gives
	// "UpgradeHeros", 11 gives "11" and -1 gives "-1".
	return index < kEventIDNames.size() ? std::string(kEventIDNames[index]) : std::to_string(static_cast<int>(id));
}

EventCallback::EventCallback(Method function) {
	if (function == nullptr) {
		return;
	}
	m_call = function;
	// A std::function cannot be compared with another, so the pointer's bytes are kept beside it
	// as the identity operator== uses. Bytes the pointer does not fill stay zero, which keeps the
	// comparison exact.
	std::memcpy(m_method.data(), &function, sizeof(function));
}

bool EventCallback::operator==(const EventCallback& other) const {
	// The type counts as well as the address, because the bytes of a method pointer mean something
	// only together with the class they belong to.
	return m_target == other.m_target && m_targetType == other.m_targetType && m_method == other.m_method &&
		   isNone() == other.isNone();
}

std::map<EventID, std::vector<EventDispatcher::Entry>>& EventDispatcher::listeners() {
	static std::map<EventID, std::vector<Entry>> table;
	return table;
}

void EventDispatcher::RegisterListener(EventID eventID, EventCallback callback) {
	// One counter serves all events and only goes up, so equal callbacks registered twice can
	// still be told apart.
	static std::uint64_t nextSerial = 1;
	listeners()[eventID].push_back({nextSerial++, std::move(callback)});
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
	auto it = listeners().find(eventID);
	if (it == listeners().end()) {
		platform::logWarning("RemoveListener, event : " + eventIDName(eventID) + ", no listener found");
		return;
	}
	auto& list = it->second;
	const auto found = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.callback == callback; });
	if (found == list.end()) {
		return;
	}
	list.erase(found);
	if (list.empty()) {
		// This ends the life of the vector that `list` refers to, so nothing may use `list`
		// afterwards.
		listeners().erase(it);
	}
}

void EventDispatcher::removeEntry(EventID eventID, std::uint64_t serial) {
	auto it = listeners().find(eventID);
	if (it == listeners().end()) {
		return;
	}
	std::erase_if(it->second, [serial](const Entry& e) { return e.serial == serial; });
	if (it->second.empty()) {
		listeners().erase(it);
	}
}

void EventDispatcher::PostEvent(EventID eventID, platform::Component* sender, const EventParameter& parameter) {
	const auto it = listeners().find(eventID);
	if (it == listeners().end()) {
		platform::logWarning("PostEvent, event : " + eventIDName(eventID) + ", no listener for this event");
		return;
	}
	// The callbacks to call are fixed when the post begins. A callback may change the live list meanwhile,
	// so each entry is looked up again by its serial before it is called: one removed in the meantime is skipped.
	const std::vector<Entry> snapshot = it->second;
	for (const Entry& entry : snapshot) {
		// Searched anew for each entry, since an earlier callback may have erased the key and with
		// it any iterator kept from before.
		const auto live = listeners().find(eventID);
		if (live == listeners().end() || std::none_of(live->second.begin(), live->second.end(),
													  [&](const Entry& e) { return e.serial == entry.serial; })) {
			continue;
		}
		if (entry.callback.targetDestroyed()) {
			// Calling into a destroyed listener is never safe; it is dropped as RemoveRedundancies would.
			removeEntry(eventID, entry.serial);
			continue;
		}
		if (entry.callback.isNone()) {
			platform::logWarning("Error when PostEvent : " + eventIDName(eventID) + ", message : no callback");
			removeEntry(eventID, entry.serial);
			continue;
		}
		try {
			entry.callback(sender, parameter);
		} catch (const std::exception& e) {
			platform::logWarning("Error when PostEvent : " + eventIDName(eventID) + ", message : " + e.what());
			// Removing by serial takes out just the registration that failed; an equal callback
			// registered separately keeps its place. The loop then goes on with the next entry.
			removeEntry(eventID, entry.serial);
		} catch (...) {
			platform::logWarning("Error when PostEvent : " + eventIDName(eventID) + ", message : unknown error");
			removeEntry(eventID, entry.serial);
		}
	}
}

void EventDispatcher::RemoveRedundancies() {
	auto& table = listeners();
	for (auto it = table.begin(); it != table.end();) {
		std::erase_if(it->second, [](const Entry& e) { return e.callback.isNone() || e.callback.targetDestroyed(); });
		// Both branches yield the following key, so the loop never steps from an erased node.
		it = it->second.empty() ? table.erase(it) : std::next(it);
	}
}

void EventDispatcher::ClearAllListener() {
	listeners().clear();
}

bool EventDispatcher::HasListeners(EventID eventID) {
	return listeners().contains(eventID);
}

std::size_t EventDispatcher::ListenerCount(EventID eventID) {
	const auto it = listeners().find(eventID);
	return it == listeners().end() ? 0 : it->second.size();
}

} // namespace Morvid
