/*
 * Turns a pointer position into joystick input. The point is converted to the background's local
 * space, divided by its size, mapped and limited to length 1; the result places the knob and goes
 * to the input system's axes. A loose background follows the finger once the input passes the
 * circle. Dragging and resetting both end in writeAxes, so the axes match inputVector after
 * either.
 */
#include "battle/squad/joystick_base.h"

#include "platform/base/log.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>

namespace {

// Only shortens: (3, 4) becomes (0.6, 0.8), while (0.3, 0.4) passes unchanged, so a half push
// stays a half push.
platform::Vec2 limitToLengthOne(platform::Vec2 v) {
	const float length = glm::length(v);
	return length > 1.0f ? v / length : v;
}

} // namespace

void JoystickBase::dragStep(const platform::PointerEvent& event, Mapping mapping) {
	platform::RectTransform* background = backgroundRect();
	if (background == nullptr) {
		return;
	}
	const std::optional<platform::Vec2> local = background->screenPointToLocalPoint(event.position);
	const platform::Vec2 size = background->size();
	// A point that cannot be converted leaves the last input and axes in place. The size check
	// also keeps the division below from dividing by 0.
	if (!local || size.x <= 0.0f || size.y <= 0.0f) {
		return;
	}
	platform::Vec2 input = *local / size;
	if (mapping == Mapping::BottomRightPivot) {
		// On a background 200 wide, local x runs from -200 at the left edge to 0 at the pivot; the
		// middle, -100, gives -0.5 * 2 + 1 = 0.
		input = platform::Vec2(input.x * 2.0f + 1.0f, input.y * 2.0f - 1.0f);
	}
	unNormalizedInput = platform::Vec3(input, 0.0f);
	const platform::Vec2 limited = limitToLengthOne(input);
	inputVector = platform::Vec3(limited, 0.0f);
	if (platform::Image* knob = joystickKnobImage.get()) {
		// At least 1, so a setting of 0 cannot divide by 0. A size of 200 and a setting of 4 let
		// the knob travel 50.
		const float distance = static_cast<float>(std::max(joystickHandleDistance, 1));
		knob->rectTransform().setAnchoredPosition(limited * size / distance);
	}
	// The lengths differ only when the limit shortened the input, so the background moves only for
	// a finger beyond length 1.
	if (!joystickStaysInFixedPosition && glm::length(input) > glm::length(limited)) {
		followPointer(event);
	}
	writeAxes();
}

void JoystickBase::followPointer(const platform::PointerEvent& event) {
	platform::RectTransform* background = backgroundRect();
	platform::RectTransform* parent = background != nullptr ? background->parentRect() : nullptr;
	const platform::Canvas* canvas = background != nullptr ? background->rootCanvas() : nullptr;
	if (parent == nullptr || canvas == nullptr) {
		return;
	}
	const platform::CanvasMapping mapping = canvas->mapping();
	// Both ends of the movement are converted before subtracting, which gives the movement in
	// canvas units.
	const platform::Vec2 moved = mapping.toCanvas(event.position) - mapping.toCanvas(event.position - event.delta);
	const platform::UiMatrix toCanvas = parent->canvasMatrix();
	const platform::Vec2 pivot = background->pivot();
	const auto corners = background->canvasCorners();
	const platform::Vec2 size = corners[2] - corners[0];
	platform::Vec2 at = platform::applyMatrix(toCanvas, background->localPosition()) + moved;
	// Keeps the whole background on the canvas (with a bottom-right pivot: x in [width, canvas width],
	// y in [0, canvas height - height]).
	at.x = std::clamp(at.x, pivot.x * size.x,
					  std::max(pivot.x * size.x, platform::kCanvasReferenceSize.x - (1.0f - pivot.x) * size.x));
	// The inner max keeps the upper bound from dropping below the lower one when the background is
	// larger than the canvas; std::clamp requires that order.
	at.y = std::clamp(at.y, pivot.y * size.y,
					  std::max(pivot.y * size.y, platform::kCanvasReferenceSize.y - (1.0f - pivot.y) * size.y));
	// The clamping was done in canvas space, so the inverse matrix takes the result back to the
	// parent's space.
	background->setLocalPosition(platform::applyMatrix(glm::inverse(toCanvas), at));
}

void JoystickBase::resetInput() {
	inputVector = platform::Vec3(0.0f);
	unNormalizedInput = platform::Vec3(0.0f);
	if (platform::Image* knob = joystickKnobImage.get()) {
		knob->rectTransform().setAnchoredPosition(platform::Vec2(0.0f));
	}
	writeAxes();
}

void JoystickBase::writeAxes() const {
	world().system<platform::InputSystem>().input().setJoystickAxes(platform::Vec2(inputVector.x, inputVector.y));
}

bool JoystickBase::imagesPresent() const {
	if (!bgImage) {
		platform::logError(kNoImageLine);
		return false;
	}
	if (!joystickKnobImage) {
		platform::logError(kNoHandleLine);
		return false;
	}
	return true;
}

platform::RectTransform* JoystickBase::backgroundRect() const {
	platform::Image* background = bgImage.get();
	return background != nullptr ? &background->rectTransform() : nullptr;
}

void JoystickBase::rememberCorners() {
	if (const platform::RectTransform* background = backgroundRect()) {
		const auto corners = background->canvasCorners();
		for (std::size_t i = 0; i < corners.size(); ++i) {
			fourCornersArray[i] = platform::Vec3(corners[i], 0.0f);
		}
	}
}
