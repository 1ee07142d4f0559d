#pragma once

#include "battle/units/zombies/zombie_human.h"

namespace platform {
class ParticleEffect;
}

/// A zombie that stops near its target and raises more zombies of the waves' first rank.
class ProtestingZombie : public ZombieHuman {
public:
	/// The chase, then the rally test.
	void PhysicsStep() override;
	/// Ends the cool-down after a rally (a delayed call by name).
	void ReadyToSpawn();

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Rallies start this near the target, metres (inclusive).
	float spawnDistance = 5.0f;
	/// Seconds before the next rally may start.
	float spawnDelay = 1.5f;
	/// Seconds the protester stands for one rally.
	float waitTime = 1.0f;
	std::int32_t spawnCount = 3;
	/// Made from GameManager.protestingZombieFxTemplate on first use.
	platform::Ref<platform::ParticleEffect> protestingZombieFx;
	bool readyToSpawn = true;

private:
	platform::Routine rally();
	void summonFromFirstRank();
	void summon(const platform::GameObject& zombieTemplate);
};
