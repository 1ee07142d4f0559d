#pragma once

#include "battle/units/heroes/soldier_survivor.h"

#include <vector>

/// The two-gun hero: its shots leave from its two muzzles in turn, the first from the second.
class DoubleGunSurvivor : public SoldierSurvivor {
public:
	/// The soldier's start, then the muzzle pair (bulletsSpawn, bulletsSpawn2).
	void Prepare() override;
	/// A soldier's shot from the muzzle whose turn it is.
	void AddBullet() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The second muzzle.
	platform::Ref<platform::ParticleEffect> bulletsSpawn2;
	/// The next shot leaves from the second muzzle.
	bool firstGunNow = true;
	std::vector<platform::Ref<platform::ParticleEffect>> bulletsSpawns;
};
