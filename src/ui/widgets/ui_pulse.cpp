/*
 * Grows and shrinks its object's x and y scale from a routine that runs while the object is
 * enabled. onEnable() replaces the routine held in m_routine, pulse() steps the scale through
 * setScale(), and onDisable() ends the routine and restores the scale.
 */
#include "ui/widgets/ui_pulse.h"

#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace {

using platform::field;

const platform::RegisterKind<UIPulse> kUIPulse("UIPulse", {
															  field("loopDelay", &UIPulse::loopDelay),
															  field("pulseCount", &UIPulse::pulseCount),
															  field("maxScale", &UIPulse::maxScale),
															  field("speed", &UIPulse::speed),
															  field("timeBetweenPulse", &UIPulse::timeBetweenPulse),
														  });

} // namespace

void UIPulse::onEnable() {
	stopRoutine(m_routine);
	m_routine = startRoutine(pulse());
}

void UIPulse::onDisable() {
	stopRoutine(m_routine);
	// The routine may be stopped in mid-pulse, which would otherwise leave the object enlarged.
	transform().setLocalScale(platform::Vec3(1.0f, 1.0f, transform().localScale().z));
}

void UIPulse::setScale(float scale) {
	transform().setLocalScale(platform::Vec3(scale, scale, transform().localScale().z));
}

platform::Routine UIPulse::pulse() {
	for (;;) {
		const std::int64_t frameAtStart = platform::gameTime().frameCount();
		co_await platform::WaitSeconds{loopDelay};
		// At a speed of 0 or below the scale would never reach its bounds, so the pulses are
		// skipped.
		for (std::int32_t i = 0; i < pulseCount && speed > 0.0f; ++i) {
			float scale = transform().localScale().x;
			while (scale < maxScale) {
				// The clamp meets the bound exactly: with maxScale 1.1, 1.08 plus a step of 0.05
				// gives 1.1 and the growth ends.
				scale = std::min(maxScale, scale + speed * platform::gameTime().deltaTime());
				setScale(scale);
				co_await platform::NextFrame{};
			}
			while (scale > 1.0f) {
				scale = std::max(1.0f, scale - speed * platform::gameTime().deltaTime());
				setScale(scale);
				co_await platform::NextFrame{};
			}
			co_await platform::WaitSeconds{timeBetweenPulse};
		}
		// A cycle that waited for nothing would spin within one frame.
		if (platform::gameTime().frameCount() == frameAtStart) {
			co_await platform::NextFrame{};
		}
	}
}
