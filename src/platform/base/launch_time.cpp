#include "platform/base/launch_time.h"

#include <chrono>

namespace platform {
namespace {

// Initialised while the program loads, before main runs.
const std::chrono::steady_clock::time_point g_launch = std::chrono::steady_clock::now();

} // namespace

double secondsSinceLaunch() {
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_launch).count();
}

} // namespace platform
