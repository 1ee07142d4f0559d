#pragma once

#include "battle/units/heroes/soldier_survivor.h"

class Lightning;

/// The healer: it shoots chain lightning, and every `healDelay` s it heals the nearest hurt squad-mate
/// within `healDistance` by `healValue` (1 health per second to a mate within 4 with the defaults). The
/// lightning's damage and critical roll are fixed at its first shot for the hero's life.
class HealerSurvivor : public SoldierSurvivor {
public:
	/// The soldier's start; the first heal healDelay s later.
	void Prepare() override;
	/// One heal, and the next one scheduled.
	void DoIt();
	/// The nearest hurt other survivor within healDistance (inclusive), or none.
	SurvivorHuman* FindTargetSurvivor() const;
	/// The chain lightning (made on first use) from the muzzle to the target.
	void AddBullet() override;

	void onDestroy() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	float healDistance = 4.0f;
	int healValue = 1;
	float healDelay = 1.0f;
	platform::Ref<platform::ParticleEffect> healFx;
	platform::Ref<Lightning> lightning;
	platform::Ref<SurvivorHuman> targetSurvivor;
};
