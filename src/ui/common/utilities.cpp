/*
 * Passes on the platform network layer's current answer about reachability.
 */
#include "ui/common/utilities.h"

#include "platform/net/network.h"

bool Utilities::IsInternetAvailable() {
	return platform::networkReachable();
}
