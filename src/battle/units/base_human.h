#pragma once

#include "platform/audio/audio.h"
#include "platform/base/math.h"
#include "platform/scene/object.h"

#include <optional>
#include <vector>

namespace platform {
class Animator;
class ParticleEffect;
class Rigidbody;
} // namespace platform

/// The base of every fighter on the field, hero or zombie: a rigid body, a visible body that turns toward
/// a target, an animator, an optional health bar and a health value.
///
/// When it wakes it takes its rigid body, its maximum health (the health it was made with) and a copy of
/// the game flow's critical-hit marker on its body model; the health bar starts hidden.
class BaseHuman : public platform::Component {
public:
	// Virtual operations, in this order.
	/// Each frame: turns the body (CalculateBodyRotation).
	virtual void FrameStep();
	/// Health 0 or less: nothing, the health is returned as it is. Otherwise DecreaseHp, health kept at most
	/// at its maximum, the critical marker, the health bar and the hit effect. Negative damage heals.
	/// Returns the health left; a hit kills when it leaves 0 or less.
	virtual float TakeDamage(float damage, bool isCritical);
	/// countHealth -= damage.
	virtual void DecreaseHp(float damage);
	/// Turns the body half the remaining way toward the rotation target and tells whether it looks at it
	/// (isLookAtTarget, within 2 degrees). A standing unit whose rotation target is its move target faces
	/// away from it.
	virtual void CalculateBodyRotation();

	/// Hides the health bar (called 2 s after the last hit).
	void HideHpbar();

	void awake() override;
	void update() override { FrameStep(); }
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	// What every unit's frame and physics step read comes first, side by side (a crowd's units are each
	// read in every walk over them, and each of their cache lines costs a miss at scale).
	/// What the body turns toward (heroes: the zombie aimed at, else the move target).
	platform::Ref<platform::Transform> targetRotation;
	float countHealth = 100.0f;
	/// Copied from countHealth when the unit wakes.
	float maxCountHealth = 0.0f;
	bool isLookAtTarget = false;

private:
	std::optional<platform::Vec3> m_commandedVelocity;

public:
	/// The visible body that turns toward targetRotation; the unit itself when unset.
	platform::Ref<platform::Transform> body;
	/// Where the unit moves to (heroes: the squad target; zombies: the survivor they chase).
	platform::Ref<platform::Transform> targetMove;
	/// The unit's rigid body, taken when it wakes.
	platform::Ref<platform::Rigidbody> rigid;
	/// The state machine of the body model; found on the body when unset.
	platform::Ref<platform::Animator> animator;
	/// The bar above the unit, scaled along x by health / maximum; optional.
	platform::Ref<platform::Transform> healthBar;
	/// Hit effect; optional.
	platform::Ref<platform::ParticleEffect> takeDamageFx;
	/// Critical-hit marker, made from GameManager.critFxTemplate when the unit wakes.
	platform::Ref<platform::ParticleEffect> CritFx;
	/// Death clips; one is chosen at random.
	std::vector<platform::AudioClip> deathSounds;

	/// Seconds a hit keeps the health bar shown.
	static constexpr float kHealthBarShowSeconds = 2.0f;
	/// The body looks at its target within this many degrees.
	static constexpr float kLookAtToleranceDegrees = 2.0f;

protected:
	/// The visible body (the unit itself without one).
	platform::Transform& bodyTransform() const;
	/// The body model's object: the animator's, else the body's.
	platform::Transform& modelTransform() const;
	/// Sets the rigid body's velocity and remembers it as the unit's own command, so that a standing unit
	/// reads as standing while others push it.
	void commandVelocity(platform::Vec3 velocity);
	/// Whether the unit stands: its last commanded velocity, else its body's, is exactly zero.
	bool standsStill() const;
	/// The body-turning rule with `addedYaw` degrees added to the yaw toward the rotation target (for the turn
	/// and for the look-at test); CalculateBodyRotation is it with none.
	void turnTowardRotationTarget(float addedYaw);
	/// Turns the body half the way toward `targetYaw` plus `addedYaw` and tells whether it looks there.
	void turnBodyToward(float targetYaw, float addedYaw);
	/// The yaw (degrees, from the unit's own forward axis) that looks along `direction`.
	float yawToward(platform::Vec3 direction) const;
};
