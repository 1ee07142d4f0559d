#pragma once

// The stamp of the last moment the game was seen running ("LastOnlineTime"), from which the idle
// income measures the time away.

/// Seconds from the stamp to the clock's current time; 0 while the clock does not know the time, or
/// without a readable stamp.
double LoadOfflineTime();
/// Stamps the clock's current time; nothing while the clock does not know it.
void SaveOfflineTime();
