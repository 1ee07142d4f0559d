#pragma once

#include "battle/camera/device_orientation.h"
#include "platform/scene/object.h"

#include <functional>

/// Adapts the main camera's field of view to how the device is held: the authored value upright,
/// widened by the screen's aspect in landscape, eased toward the new value over a few frames.
class CameraSO : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	void start() override;
	void update() override;

	/// The easing toward the orientation's field of view (ends at once for face up, face down or none).
	platform::Routine Smoothing();

	/// The main camera's field of view when it started, degrees.
	float defaultSize = 60.0f;
	DeviceOrientation prevOrientation = DeviceOrientation::Unknown;
	/// Where the orientation is read; the main camera's viewport shape when unset.
	std::function<DeviceOrientation()> orientationSource;
	/// Share of the remaining way covered each frame.
	float smoothing = 0.2f;

private:
	DeviceOrientation currentOrientation() const;

	platform::RoutineHandle m_smoothing;
};
