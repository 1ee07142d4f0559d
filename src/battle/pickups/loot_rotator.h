#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"

/// Makes a pick-up spin about the vertical and bob: it moves toward start + offset at a steady speed,
/// rests one frame, moves toward start - offset, rests one frame, and so on.
class LootRotator : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	void start() override;
	void update() override;

	/// Degrees per second.
	float rotationSpeed = 90.0f;
	/// Metres per second.
	float upDownSpeed = 0.5f;
	platform::Vec3 upDownOffset{0.0f, 0.25f, 0.0f};
	/// Local position at start.
	platform::Vec3 startPosition{0.0f};

private:
	/// +1 heading for start + offset, -1 for start - offset.
	float m_heading = 1.0f;
	bool m_resting = false;
};
