#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"

#include <memory>

/// Spins its object while enabled: each frame (after waiting the last frame's real length) it turns
/// about `direction` by `speed` degrees per second of game time.
class UIObjectRotator : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void onEnable() override;
	void onDisable() override;

	/// Degrees per second.
	float speed = 90.0f;
	/// The rotation axis.
	platform::Vec3 direction{0.0f, 0.0f, 1.0f};

private:
	platform::Routine spin();
	platform::RoutineHandle m_routine;
};
