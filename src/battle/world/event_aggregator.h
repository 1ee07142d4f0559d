#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

/// A list of callbacks called in the order they subscribed. Subscribing returns a token that
/// unsubscribes exactly that callback.
template <class... Args> class CallbackList {
public:
	using Token = std::uint64_t;

	Token Subscribe(std::function<void(Args...)> callback) {
		m_entries.emplace_back(++m_last, std::move(callback));
		return m_last;
	}
	void UnSubscribe(Token token) {
		std::erase_if(m_entries, [token](const auto& entry) { return entry.first == token; });
	}
	/// Calls every callback; one that unsubscribes during the call does not stop the others.
	void Publish(Args... args) const {
		const auto entries = m_entries;
		for (const auto& [token, callback] : entries) {
			callback(args...);
		}
	}

private:
	std::vector<std::pair<Token, std::function<void(Args...)>>> m_entries;
	Token m_last = 0;
};

/// A new round began.
class NewRoundEvent : public CallbackList<> {};
/// The game is won, with a value.
class GameOverEvent : public CallbackList<std::int32_t> {};

/// Two simple event lists, made when first used. Nothing in the game subscribes or publishes.
class EventAggregator {
public:
	static NewRoundEvent& NewRound() {
		static NewRoundEvent list;
		return list;
	}
	static GameOverEvent& YouWin() {
		static GameOverEvent list;
		return list;
	}
};
