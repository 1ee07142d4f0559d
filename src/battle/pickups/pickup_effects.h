#pragma once

#include "platform/base/math.h"
#include "platform/render/effect_components.h"
#include "platform/scene/object.h"

#include <string>

/// The shared gold bonus of the passive abilities and the money multiplier; 0 without them.
float goldBonus();

/// Adds `amount` to the run's gold counter and shows it above `position`.
void payRunGold(platform::Vec3 position, double amount);

/// Detaches a pick-up's effect from the pick-up, plays it and removes it `lifetime` seconds later,
/// so it outlives the pick-up it belonged to.
void playDetached(platform::ParticleEffect* effect, float lifetime);

/// What a pick-up with a trigger volume has in common: it is taken once, by the first collider tagged
/// "Survivor" that enters it, even when several enter in the same physics step.
class BasePickUp : public platform::Component {
public:
	void onTriggerEnter(platform::Collider& other) override;

	/// Taken already.
	bool complete = false;
	platform::Ref<platform::ParticleEffect> pickUpFx;
	/// Seconds the detached effect lives.
	float pickUpFxLifetime = 1.0f;

	static constexpr const char* kSurvivorTag = "Survivor";

protected:
	/// Pays; false leaves the pick-up where it is, to be taken later.
	virtual bool Collect() = 0;
};
