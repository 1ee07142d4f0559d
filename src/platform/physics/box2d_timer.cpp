// Box2D times every island of a step for its profile (b2World::GetProfile), which nothing here reads. That is
// seven clock reads per island, and with units standing apart nearly every body is an island of its own: a
// fifth of a 4,000-body step went to the clock. Box2D reaches its timer through the dynamic symbol table, so
// these definitions stand in for the library's own; the profile then reads zero.

#include "platform/physics/physics_impl.h"

#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
	return 0.0f;
}

namespace platform {

// Called by every physics world, so that the linker keeps this file wherever Box2D is used.
void keepBox2dTimerQuiet() {}

} // namespace platform
