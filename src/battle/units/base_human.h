#pragma once

#include "platform/scene/object.h"

/// The base of every fighter, hero or zombie: a health value and its maximum, and the operations every
/// fighter has, in this order. The fighter classes fill in the rest (body turning, hit effects, health
/// bar); what is here is what the game flow relies on.
class BaseHuman : public platform::Component {
public:
	/// Runs each frame (the per-frame step of every fighter).
	virtual void FrameStep() {}
	/// Health 0 or less: nothing, the health is returned as it is. Otherwise DecreaseHp, then health is
	/// kept at most at its maximum. Negative damage heals. Returns the health left.
	virtual float TakeDamage(float damage, bool isCritical);
	/// countHealth -= damage.
	virtual void DecreaseHp(float damage);
	/// Turns the visible body toward the rotation target.
	virtual void CalculateBodyRotation() {}

	void awake() override;
	void update() override { FrameStep(); }

	/// Current health; templates set their own.
	float countHealth = 100.0f;
	/// Maximum health, taken from countHealth when the unit wakes.
	float maxCountHealth = 0.0f;
};
