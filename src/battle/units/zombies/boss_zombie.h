#pragma once

#include "battle/units/zombies/zombie_human.h"

#include <string>

namespace platform {
class ParticleEffect;
}

/// A world's boss: it drives the boss health bar and pays a bounty when it dies.
class BossZombie : public ZombieHuman {
public:
	/// The zombie's start, then the boss bar.
	void Prepare() override;
	/// The boss's hit effect.
	void CreateTakeDamageFx() override;
	/// The zombie's damage step; a killing hit also ends the boss in the waves, pays the bounty and shows
	/// it. The boss bar follows every hit.
	float TakeDamage(float amount, bool isCritical) override;

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The boss's name: its key in the boss records and the boss table, and the English text the menus
	/// localise.
	std::string myNameIs;
	/// The boss death effect, shared by all bosses; made from GameManager.bossDeathFxTemplate on first use.
	static inline platform::Ref<platform::ParticleEffect> deadFx;

private:
	void refreshBossBar() const;
	void showBounty(double gold) const;
};
