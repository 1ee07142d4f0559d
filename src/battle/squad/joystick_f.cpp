/*
 * Shows the joystick under the first finger and hides it again when the last one lifts.
 * touchCounter controls this: the step from 0 to 1 places the background and starts the input, and
 * the step back to 0 hides it and clears the input. Drags go to the shared drag step only while a
 * press is counted.
 */
#include "battle/squad/joystick_f.h"

#include "platform/input/input_system.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

void JoystickF::start() {
	world().system<platform::InputSystem>().input().setJoystickAxes(platform::Vec2(0.0f));
	rect = getComponent<platform::RectTransform>();
	if (imagesPresent()) {
		bgImage->transform().setAsLastSibling();
	}
}

void JoystickF::onEnable() {
	hideAndReset();
	// Drops any count left from before, so the next press is the first one again and shows the
	// joystick.
	touchCounter = 0;
}

void JoystickF::onDisable() {
	hideAndReset();
	// onPointerUp reads nothing from the event, so an empty one will do; it takes one finger off
	// the count.
	onPointerUp(platform::PointerEvent{});
}

void JoystickF::onPointerDown(const platform::PointerEvent& event) {
	touchCounter += 1;
	if (touchCounter != 1) {
		return;
	}
	if (platform::Image* background = bgImage.get()) {
		background->gameObject().setActive(true);
		if (const platform::RectTransform* area = rect.get()) {
			if (const auto local = area->screenPointToLocalPoint(event.position)) {
				background->rectTransform().setLocalPosition(*local);
			}
		}
	}
	// Clears the old input and knob first, because the drag step changes nothing when the point
	// cannot be converted.
	resetInput();
	dragStep(event, Mapping::AsIs);
}

void JoystickF::onDrag(const platform::PointerEvent& event) {
	if (touchCounter > 0) {
		dragStep(event, Mapping::AsIs);
	}
}

void JoystickF::onPointerUp(const platform::PointerEvent& event) {
	// A release without a counted press (the joystick enabled mid-touch) must not push the count below
	// 0, or the joystick would never show again.
	if (touchCounter <= 0) {
		touchCounter = 0;
		return;
	}
	touchCounter -= 1;
	if (touchCounter == 0) {
		hideAndReset();
	}
}

void JoystickF::hideAndReset() {
	if (platform::Image* background = bgImage.get()) {
		background->gameObject().setActive(false);
	}
	resetInput();
}

namespace {

const platform::RegisterKind<JoystickF>
	kJoystickF("JoystickF", {platform::field("joystickStaysInFixedPosition", &JoystickF::joystickStaysInFixedPosition),
							 platform::field("joystickHandleDistance", &JoystickF::joystickHandleDistance),
							 platform::field("bgImage", &JoystickF::bgImage),
							 platform::field("joystickKnobImage", &JoystickF::joystickKnobImage)});

} // namespace
