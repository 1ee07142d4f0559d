#pragma once

#include "platform/base/math.h"

/// The flight of a jumping or thrown zombie: from S toward the target point P at a steady speed, on past P
/// toward P + (P - S) once t passes 1, with sin(pi t) x peak added to the height. t grows by the frame
/// time over T = |P - S| / speed.
struct ZombieArc {
	platform::Vec3 start{0.0f};
	platform::Vec3 end{0.0f};
	/// Metres per second along the ground [> 0].
	float speed = 15.0f;
	/// Highest point above the line, metres.
	float peakHeight = 2.0f;
	/// From t >= 1 on, the flight ends once the height is at or below this, metres.
	float landingHeight = 0.0f;
	/// The flight ends once t has reached this.
	float maxT = 1.5f;

	/// Seconds of the flight from S to P.
	float duration() const;
	/// Where the flier is at `t` (the height included).
	platform::Vec3 positionAt(float t) const;
};

/// One flight under way, stepped once per frame.
class ZombieFlight {
public:
	explicit ZombieFlight(const ZombieArc& arc) : m_arc(arc) {}

	/// Advances by one frame of `seconds` from the flier's `current` position; false once the flight is
	/// over (then `position()` is where it lands, at ground height).
	bool step(float seconds, platform::Vec3 current);
	platform::Vec3 position() const { return m_position; }
	float t() const { return m_t; }

private:
	ZombieArc m_arc;
	float m_t = 0.0f;
	platform::Vec3 m_position{0.0f};
};
