#pragma once

#include "battle/units/heroes/soldier_survivor.h"

/// The sub-machine-gun hero: each shot turns `spreadSpeed` degrees further than the last, sweeping back and
/// forth between -spread and spread (2, 4, 6, 8, 6, ... -8, -6, ... with the defaults).
class SMGSurvivor : public SoldierSurvivor {
public:
	void AddBullet() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Degrees.
	float spread = 7.0f;
	/// Degrees per shot.
	float spreadSpeed = 2.0f;
	float currentSpreadDirection = 0.0f;
};
