/*
 * Turns an object from a routine that onEnable() starts and onDisable() stops through the handle
 * in m_routine.
 */
#include "ui/widgets/ui_object_rotator.h"

#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

namespace {

using platform::field;

const platform::RegisterKind<UIObjectRotator> kUIObjectRotator("UIObjectRotator",
															   {
																   field("speed", &UIObjectRotator::speed),
																   field("direction", &UIObjectRotator::direction),
															   });

} // namespace

void UIObjectRotator::onEnable() {
	// Stopping the held routine first keeps two spins from turning the object at once.
	stopRoutine(m_routine);
	m_routine = startRoutine(spin());
}

void UIObjectRotator::onDisable() {
	stopRoutine(m_routine);
}

platform::Routine UIObjectRotator::spin() {
	for (;;) {
		// A frame of no real length (the first one) would not wait at all.
		if (const float last = platform::gameTime().unscaledDeltaTime(); last > 0.0f) {
			co_await platform::WaitRealSeconds{last};
		} else {
			co_await platform::NextFrame{};
		}
		// A zero axis cannot be normalized; the wait above has already been made, so skipping the
		// turn does not loop without a pause.
		if (glm::length(direction) <= 0.0f) {
			continue;
		}
		const float degrees = speed * platform::gameTime().deltaTime();
		const platform::Quat turn = glm::angleAxis(degrees * platform::kDegToRad, glm::normalize(direction));
		// Multiplying on the right turns about the object's own axis; at speed 90 a frame of 0.02
		// s adds 1.8 degrees.
		transform().setLocalRotation(transform().localRotation() * turn);
	}
}
