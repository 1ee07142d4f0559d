#pragma once

#include "battle/units/base_human.h"
#include "battle/units/zombies/zombie_arc.h"
#include "core/save/save_data.h"
#include "platform/audio/audio.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

#include <cstdint>
#include <vector>

class CameraTarget;
class SurvivorHuman;

namespace platform {
class NavMeshAgent;
}

/// A zombie: it sleeps until the camera target comes near, then chases the nearest survivor on the
/// navigation mesh, strikes in melee and dies when its health runs out. Its death is credited to the run
/// through the game flow, once.
class ZombieHuman : public BaseHuman {
public:
	enum class ZombieSize : std::int32_t { Small = 0, Middle = 1, Big = 2 };

	// BaseHuman.
	/// Health already 0 or less: returned as it is. A killing hit credits the kill (GameManager.
	/// DecreaseZombie), plays the death near the camera, removes the zombie and pays idle gold in the menu.
	float TakeDamage(float amount, bool isCritical) override;

	// Its own steps, in this order.
	/// Start: finds the camera target and agent, makes the hit effect, lists the zombie, starts roaring
	/// (awake) or stops (asleep).
	virtual void Prepare();
	/// The hit effect as a child of the body model, when it has none.
	virtual void CreateTakeDamageFx();
	/// Each physics step: the waking test, the target search, the run and the swing.
	virtual void PhysicsStep();

	/// Wakes a sleeping zombie; nothing when it is awake.
	void ActivateMe();
	// The steps of a strike (delayed calls by name).
	/// The swing connects only when the target is still within reach; otherwise the zombie may swing again.
	void TryDamageSurvivor();
	/// The blow lands on the target, wherever it stands by now.
	void TimeDame();
	void ReadyToDamage();

	/// Flies along `arc` (a jump, or a clown's throw), one step per frame; the agent and the colliders rest
	/// meanwhile, and it lands on the nearest walkable point. A new flight replaces one under way.
	void Fly(const ZombieArc& arc);
	bool isFlying() const { return isRoutineRunning(m_flight); }

	/// The survivor it chases; none while it has no target.
	SurvivorHuman* target() const;
	/// Reach of a swing: the x scale + 3.
	float reach() const;

	void awake() override;
	void start() override { Prepare(); }
	void fixedUpdate() override { PhysicsStep(); }
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	// Settings and state (after those of BaseHuman).
	/// Awake; a spawner may create a zombie asleep.
	bool isActive = true;
	/// Pause after a strike before the next swing may start, seconds.
	float damageDelay = 0.3f;
	ZombieSize size = ZombieSize::Small;
	platform::Ref<platform::NavMeshAgent> navAgent;
	/// A swing may start.
	bool canDamage = true;
	/// Seconds between target searches.
	float refindTargetTime = 1.5f;
	/// Game time of the last search.
	double lastFindTime = 0.0;
	SaveData::ZombieData::ZombieType zombieType = SaveData::ZombieData::ZombieType::NORMAL;
	/// Damage of one strike.
	std::int32_t damage = 10;
	/// The zombie's worth: health / 53; points, gold and wave budgets count in it.
	float power = 0.0f;
	/// Running speed taken from the agent at start.
	float defaultSpeed = 0.0f;
	platform::AudioClip attackSound;
	std::vector<platform::AudioClip> roarSounds;
	platform::Ref<CameraTarget> cameraTarget;

protected:
	/// The hit effect, a copy of `fxTemplate` on the body model, when it has none.
	void makeTakeDamageFx(const platform::GameObject* fxTemplate);
	bool hasTarget() const;
	/// Metres to the target; 0 without one.
	float targetDistance() const;
	/// Whether the zombie was awake and near the camera: its death is then shown.
	bool deathIsSeen() const;

private:
	platform::Routine roar();
	platform::Routine flight(ZombieArc arc);
	void setAirborne(bool airborne);
	void findTarget();
	void playDeath();

	platform::Ref<SurvivorHuman> m_target;
	platform::RoutineHandle m_flight;
};
