#pragma once

#include "battle/squad/joystick_base.h"

/// The fixed on-screen joystick: its own image is the background, its first child's image the knob.
/// The background keeps its bottom-right corner where it was authored; a press counts as a drag.
class SingleJoystick : public JoystickBase {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	void start() override;
	void onDisable() override;
	void onPointerDown(const platform::PointerEvent& event) override;
	void onDrag(const platform::PointerEvent& event) override;
	void onPointerUp(const platform::PointerEvent& event) override;

private:
	bool m_ready = false;
};
