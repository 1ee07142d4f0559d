#pragma once

#include "core/date_time.h"

#include <functional>
#include <optional>

/// What the save record needs from the game clock, until the clock itself lands: whether the time is
/// known, the current time, and the request to set the first-enter date. The clock (or a test) feeds it.
namespace ClockStandIn {

/// The time the clock knows; nullopt while it does not know the time yet.
void setCurrentDateTime(std::optional<DateTime> now);
bool gotDateTime();
/// The known time, or the minimum date while the time is unknown.
DateTime CurrentDateTime();

/// Asks the clock to set the record's first-enter date once it knows the time. Without a handler the
/// request is only counted, so a clock that starts later can still serve it.
void SetFirstEnterDate();
void setFirstEnterDateHandler(std::function<void()> handler);
int pendingFirstEnterDateRequests();

/// Back to "time unknown, no handler, no requests".
void reset();

} // namespace ClockStandIn
