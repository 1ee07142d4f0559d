#pragma once

#include "battle/squad/joystick_base.h"

/// The floating on-screen joystick: hidden until a finger goes down on its area, then shown under the
/// finger. Further fingers neither move it nor change the input; it hides when the last one lifts.
class JoystickF : public JoystickBase {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	void start() override;
	void onEnable() override;
	void onDisable() override;
	void onPointerDown(const platform::PointerEvent& event) override;
	void onDrag(const platform::PointerEvent& event) override;
	void onPointerUp(const platform::PointerEvent& event) override;

	/// Fingers down; never below 0.
	int touchCounter = 0;
	/// Its own rectangle, the area that takes the fingers.
	platform::Ref<platform::RectTransform> rect;

private:
	/// Background hidden, input 0, knob at its origin, axes 0.
	void hideAndReset();
};
