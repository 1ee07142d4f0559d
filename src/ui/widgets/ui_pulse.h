#pragma once

#include "platform/scene/object.h"

#include <cstdint>
#include <memory>

/// Draws the eye to its object: while enabled, waits `loopDelay`, then `pulseCount` times grows to
/// `maxScale` and back to 1 (at `speed` units per second, game time) with `timeBetweenPulse` between
/// pulses, and starts over.
class UIPulse : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void onEnable() override;
	void onDisable() override;

	float loopDelay = 1.0f;
	std::int32_t pulseCount = 1;
	float maxScale = 1.1f;
	float speed = 1.0f;
	float timeBetweenPulse = 0.1f;

private:
	platform::Routine pulse();
	void setScale(float scale);
	platform::RoutineHandle m_routine;
};
