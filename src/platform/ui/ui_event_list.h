#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// A list of handlers run in the order added (a button's click list, a slider's value change).
/// Handlers added or removed while the list runs take effect on the next run. A copy starts empty:
/// handlers belong to the object they were added to, not to its copies.
template <class... Args> class UiEvent {
public:
	using Handler = std::function<void(Args...)>;

	UiEvent() = default;
	UiEvent(const UiEvent&) {}
	UiEvent& operator=(const UiEvent&) { return *this; }

	/// Adds a handler; returns an id for removeListener.
	std::uint64_t addListener(Handler handler) {
		m_handlers.emplace_back(++m_lastId, std::move(handler));
		return m_lastId;
	}
	void removeListener(std::uint64_t id) {
		std::erase_if(m_handlers, [id](const auto& entry) { return entry.first == id; });
	}
	void removeAllListeners() { m_handlers.clear(); }
	/// Removes every handler and adds this one.
	std::uint64_t setListener(Handler handler) {
		removeAllListeners();
		return addListener(std::move(handler));
	}
	/// Runs the handlers present when the call starts.
	void invoke(Args... args) const {
		const auto snapshot = m_handlers;
		for (const auto& [id, handler] : snapshot) {
			if (handler) {
				handler(args...);
			}
		}
	}
	std::size_t listenerCount() const { return m_handlers.size(); }

private:
	std::vector<std::pair<std::uint64_t, Handler>> m_handlers;
	std::uint64_t m_lastId = 0;
};

} // namespace platform
