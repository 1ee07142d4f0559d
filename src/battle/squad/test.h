#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"

/// The squad's move target: each frame it reads the two virtual axes and stands ahead of the camera
/// target by the axes times `leadDistance`, so every hero walks toward it (released: onto the squad's
/// centre).
class Test : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Reads "Horizontal" and "Vertical" into joystickDirection as (horizontal, 0, vertical).
	void RefreshJoystickDirection();

	void update() override;

	/// The camera target; none falls back to CameraTarget::instance.
	platform::Ref<platform::Transform> cameraTarget;
	/// The last axes read, length at most 1.
	platform::Vec3 joystickDirection{0.0f};
	/// Metres ahead of the camera target at full deflection.
	float leadDistance = 10.0f;
};
