#pragma once

namespace platform {

/// Whether the device reports a network. There is no query on the desktop: it answers true unless
/// a setting (the developer panel, a test) has switched it off.
bool networkReachable();
void setNetworkReachable(bool reachable);

} // namespace platform
