/*
 * Keeps one process-wide flag, initially true, that any thread may read or set.
 */
#include "platform/net/network.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> g_reachable{true};
}

bool networkReachable() {
	return g_reachable.load();
}

void setNetworkReachable(bool reachable) {
	g_reachable.store(reachable);
}

} // namespace platform
