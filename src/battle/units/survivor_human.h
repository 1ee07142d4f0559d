#pragma once

#include "battle/units/base_human.h"
#include "core/data/hub_links.h"
#include "core/save/save_data.h"
#include "platform/audio/audio.h"

#include <vector>

class Test;

namespace platform {
class TrailRenderer;
}

/// A hero of the squad: it runs toward the squad's move target, takes damage, heals and dies. While it
/// lives it is listed in GameManager.survivors (from its start step until its death or the flow's reset).
///
/// Running is decided per physics step by two stand-still counters (0..3), one for the hero and one for
/// its move target: a hero counts as standing after three steps in which it moved less than 0.1, and as
/// running again after three steps of moving.
class SurvivorHuman : public BaseHuman, public HeroUnitLink {
public:
	using HeroType = SaveData::HeroData::HeroType;

	// Virtual operations added, in this order.
	/// The start of a hero: effects, shot delay, squad target, listing with the flow, damage.
	virtual void Prepare();
	/// The hub's damage of the hero kind x (1 + the damage bonus).
	virtual float CalculateDamage();
	/// targetMove = targetRotation = `target`; none means the scene's squad move target (Test).
	virtual void SetTarget(platform::Transform* target);
	/// One random death clip at the saved sound volume; nothing without clips.
	virtual void PlayDeathSound();
	/// The hurt voice of the hero kind.
	virtual void PlayTakeDamageSound();
	/// Each physics step: the stand-still counters and the running velocity.
	virtual void PhysicsStep();
	/// The footsteps loop follows isMoving.
	virtual void SetStepsSound();
	/// Animator "WeaponType_int" by hero kind.
	virtual void SetWeapon();
	/// Animator parameters of a hero that does not shoot.
	virtual void AnimRun();
	/// Animator parameters of a shooting hero.
	virtual void AnimAttack();
	/// The mode gates (idle world, the car's last leg, the tutorial's half health), then the base damage rule,
	/// then death or the healing glow and the hurt voice.
	float TakeDamage(float damage, bool isCritical) override;

	/// The zombie this hero aims at; squad-mates borrow it.
	platform::Transform* GetTargetShoot() const { return targetZombie.get(); }
	/// shootDelay = baseShootDelay / (1 + the attack-speed bonus).
	void CalculateShootDelay() override;
	/// The healing glow for 0.8 s (a sleeping survivor joins).
	void PlayWakeUpFx();
	/// True while health is below the maximum.
	bool ReadyToHeal() const { return countHealth < maxCountHealth; }
	/// The body turns back toward the move target (a delayed call after the last target was lost).
	void RotateForward();

	// HeroUnitLink.
	HeroType heroKind() const override { return heroType; }
	/// The hub's refresh; the tutorial's damage factor stays applied.
	void setHeroDamage(float damage) override;

	void awake() override;
	void start() override { Prepare(); }
	void fixedUpdate() override { PhysicsStep(); }
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	HeroType heroType = HeroType::AUTOMATIC;
	/// The template's shot delay, kept when the hero starts.
	float baseShootDelay = 0.0f;
	/// Seconds between shots after the attack-speed bonus.
	float shootDelay = 0.3f;
	/// Healing and wake-up glow; made from GameManager.healingFxTemplate when missing.
	platform::Ref<platform::ParticleEffect> healingFx;
	float heroDamage = 0.0f;
	std::vector<platform::AudioClip> shotSounds;
	/// Emits while the speed booster runs; optional.
	platform::Ref<platform::TrailRenderer> overspeedTrail;
	/// The animator has a parameter named "Shoot".
	bool shootExists = false;
	bool isMoving = false;
	/// Running speed factor.
	float moveForce = 5.15f;
	platform::Vec3 previousPosition{0.0f};
	int framesStay = 0;
	platform::Vec3 previousTargetPos{0.0f};
	int framesTargetStay = 0;
	platform::Ref<platform::Transform> targetZombie;
	/// The squad move target.
	platform::Ref<Test> survivorsTarget;
	/// False for heroes the player's speed booster must not speed up (the PvP bots' squads).
	bool usesSpeedBooster = true;

	/// Running-speed factors shared by all heroes: the car mode's fuel cans and the speed booster.
	/// Both are set back to 1 when the game returns to the idle world.
	static inline float moveForceArenaMultiplier = 1.0f;
	static inline float moveForceAbilityMultiplier = 1.0f;

	// Rules of the running step.
	/// A unit that moved less than this since the last physics step stood still in it.
	static constexpr float kStandStillDistance = 0.1f;
	/// Steps in a row that turn a running hero into a standing one and back.
	static constexpr int kStandStillSteps = 3;

protected:
	/// Whether the move target counts as moving on this step (the joystick, else its own counter).
	bool moveTargetMoves(platform::Vec3 targetPosition);
	/// The death steps: trigger, effect, clip, the body model left behind, the hero removed and delisted.
	void Die();
	/// Heroes' own damage of a kind at the current bonuses and tutorial.
	float damageWithRunFactors(float damage) const;
};
