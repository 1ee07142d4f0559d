/*
 * Measures seconds on the steady clock, from a start shared by all instances.
 */
#include "platform/scene/time.h"

namespace platform {

double SystemClock::now() const {
	using namespace std::chrono;
	static const auto start = steady_clock::now();
	return duration<double>(steady_clock::now() - start).count();
}

} // namespace platform
