#include "battle/units/zombies/zombie_arc.h"

#include <algorithm>
#include <cmath>

namespace {

/// The shortest flight counted, seconds, so that a flight onto its own start point cannot divide by 0.
constexpr float kMinDuration = 0.01f;

} // namespace

float ZombieArc::duration() const {
	return std::max(glm::length(end - start) / std::max(speed, 0.001f), kMinDuration);
}

platform::Vec3 ZombieArc::positionAt(float t) const {
	platform::Vec3 p = t < 1.0f ? glm::mix(start, end, t) : glm::mix(end, end + (end - start), t - 1.0f);
	p.y += std::sin(platform::kPi * t) * peakHeight;
	return p;
}

bool ZombieFlight::step(float seconds, platform::Vec3 current) {
	m_t += seconds / m_arc.duration();
	// Past the target point the flight ends where it comes down.
	if (m_t >= 1.0f && current.y <= m_arc.landingHeight) {
		m_position = {current.x, 0.0f, current.z};
		return false;
	}
	m_position = m_arc.positionAt(m_t);
	if (m_t >= m_arc.maxT) {
		m_position.y = 0.0f;
		return false;
	}
	return true;
}
