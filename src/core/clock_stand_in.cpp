/*
 * Holds one process-wide record of the fed time, the handler and a request count, which the free
 * functions read and write without locking.
 */
#include "core/clock_stand_in.h"

#include <utility>

namespace ClockStandIn {
namespace {

struct State {
	std::optional<DateTime> now;
	std::function<void()> handler;
	int pendingRequests = 0;
};

State& state() {
	static State s;
	return s;
}

} // namespace

void setCurrentDateTime(std::optional<DateTime> now) {
	state().now = now;
}
bool gotDateTime() {
	return state().now.has_value();
}
DateTime CurrentDateTime() {
	return state().now.value_or(DateTime::MinValue());
}

void SetFirstEnterDate() {
	if (state().handler) {
		state().handler();
		return;
	}
	// Installing a handler later neither replays nor clears this count, so whoever installs it has
	// to read the count and serve those requests.
	++state().pendingRequests;
}

void setFirstEnterDateHandler(std::function<void()> handler) {
	state().handler = std::move(handler);
}
int pendingFirstEnterDateRequests() {
	return state().pendingRequests;
}
void reset() {
	state() = State{};
}

} // namespace ClockStandIn
