#pragma once

#include "battle/units/heroes/soldier_survivor.h"

class Laser;

/// The laser hero: one beam held on its target. While the beam shows only the body turns; once it has
/// faded out the body turns back toward the move target a second later. Its damage and critical roll are
/// fixed at the first shot for the hero's life; the beam hurts every shootDelay s.
class BafferSurvivor : public SoldierSurvivor {
public:
	/// The laser (made on first use from bulletTemplate at the muzzle) held on the target.
	void AddBullet() override;

	void update() override;
	void onDestroy() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Seconds between the end of a beam and the next.
	float laserDelay = 1.0f;
	bool readyToRotateForward = false;
	platform::Ref<Laser> laser;
};
