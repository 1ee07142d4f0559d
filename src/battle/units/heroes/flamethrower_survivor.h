#pragma once

#include "battle/units/heroes/soldier_survivor.h"

class Flame;

/// The flame hero: its flame zone burns while it has a target. Its body points `addedRotationAngle`
/// degrees to the side of the target, so that the flame sweeps across it.
class FlamethrowerSurvivor : public SoldierSurvivor {
public:
	/// The soldier's start, the search layer and a second search offset; the flame off.
	void Prepare() override;
	/// The base turn with addedRotationAngle added to the target's yaw.
	void CalculateBodyRotation() override;
	/// Shows or hides the flame zone.
	void SetFlame(bool on);

	void update() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	platform::Ref<Flame> flame;
	/// Degrees.
	float addedRotationAngle = 15.0f;
};
