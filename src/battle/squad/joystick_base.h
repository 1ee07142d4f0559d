#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_events.h"

#include <array>

namespace platform {
class Image;
class RectTransform;
} // namespace platform

/// What the two on-screen joysticks share: their settings, the current input and the drag step that
/// turns a pointer into the two virtual axes and places the knob.
class JoystickBase : public platform::Component,
					 public platform::PointerDownHandler,
					 public platform::DragHandler,
					 public platform::PointerUpHandler {
public:
	/// (input x, input y, 0).
	platform::Vec3 GetInputDirection() const { return platform::Vec3(inputVector.x, inputVector.y, 0.0f); }

	// Settings.
	/// False: a finger that leaves the circle drags the background along.
	bool joystickStaysInFixedPosition = true;
	/// The knob travels at most the background size divided by this (values below 1 count as 1).
	int joystickHandleDistance = 4;
	platform::Ref<platform::Image> bgImage;
	platform::Ref<platform::Image> joystickKnobImage;

	// State.
	/// The current input, length at most 1.
	platform::Vec3 inputVector{0.0f};
	/// The input before limiting.
	platform::Vec3 unNormalizedInput{0.0f};
	/// The background's corners on the canvas at start (lower-left, upper-left, upper-right, lower-right).
	std::array<platform::Vec3, 4> fourCornersArray{};
	platform::Vec2 bgImageStartPosition{0.0f};

	static constexpr const char* kNoImageLine = "There is no joystick image attached to this script.";
	static constexpr const char* kNoHandleLine = "There is no joystick handle image attached to this script.";

protected:
	/// How the point in the background's local space, divided by its size, becomes the input.
	enum class Mapping {
		/// A bottom-right pivot: (x * 2 + 1, y * 2 - 1) spans -1 .. 1 on both axes.
		BottomRightPivot,
		/// Taken as it is.
		AsIs,
	};

	/// The pointer as input: mapped, limited to length 1; places the knob, drags a loose background
	/// along and writes the axes. Nothing when the point cannot be converted.
	void dragStep(const platform::PointerEvent& event, Mapping mapping);
	/// Input 0, knob at its origin, both axes 0.
	void resetInput();
	/// Both images are set; otherwise logs the missing one and returns false.
	bool imagesPresent() const;
	platform::RectTransform* backgroundRect() const;
	/// Fills fourCornersArray from the background's canvas corners.
	void rememberCorners();

private:
	void writeAxes() const;
	/// Moves the background by this event's pointer movement, keeping it on the canvas.
	void followPointer(const platform::PointerEvent& event);
};
