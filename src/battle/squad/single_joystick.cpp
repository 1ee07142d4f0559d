/*
 * Drives the joystick from its own image and its first child's image, both looked up at start.
 * When either is missing m_ready stays false, and presses, drags, releases and disabling then do
 * nothing. A press runs the same step as a drag, so the input begins at touch-down rather than at
 * the first movement.
 */
#include "battle/squad/single_joystick.h"

#include "platform/input/input_system.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

void SingleJoystick::start() {
	world().system<platform::InputSystem>().input().setJoystickAxes(platform::Vec2(0.0f));
	bgImage = getComponent<platform::Image>();
	joystickKnobImage =
		transform().childCount() > 0 ? transform().child(0).gameObject().getComponent<platform::Image>() : nullptr;
	m_ready = imagesPresent();
	if (!m_ready) {
		return;
	}
	// imagesPresent has just confirmed bgImage, so backgroundRect cannot return null here.
	platform::RectTransform& background = *backgroundRect();
	transform().setAsLastSibling();
	rememberCorners();
	bgImageStartPosition = background.canvasCorners()[3];
	// With the pivot on the bottom-right corner the mapping (x * 2 + 1, y * 2 - 1) spans -1 .. 1.
	background.setPivotKeepingPlace(platform::Vec2(1.0f, 0.0f));
}

void SingleJoystick::onDisable() {
	if (m_ready) {
		// Without this the shared axes would keep the last push after the joystick is switched
		// off.
		resetInput();
	}
}

void SingleJoystick::onPointerDown(const platform::PointerEvent& event) {
	onDrag(event);
}

void SingleJoystick::onDrag(const platform::PointerEvent& event) {
	if (m_ready) {
		dragStep(event, Mapping::BottomRightPivot);
	}
}

void SingleJoystick::onPointerUp(const platform::PointerEvent& event) {
	if (m_ready) {
		resetInput();
	}
}

namespace {

// Its images come from its own object and its first child.
const platform::RegisterKind<SingleJoystick>
	kSingleJoystick("SingleJoystick",
					{platform::field("joystickStaysInFixedPosition", &SingleJoystick::joystickStaysInFixedPosition),
					 platform::field("joystickHandleDistance", &SingleJoystick::joystickHandleDistance)});

} // namespace
