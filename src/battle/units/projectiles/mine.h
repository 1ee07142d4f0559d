#pragma once

#include "battle/units/projectiles/projectile_pool.h"
#include "platform/audio/audio.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <vector>

namespace platform {
class Collider;
class ParticleEffect;
class Rigidbody;
} // namespace platform

/// A mine: thrown forward (a push along its right axis), it lands after `fallTime` and lies there; it
/// explodes on its first contact with anything but the ground, or `bangTimeout` s after the throw. The
/// blast grows by 1 m in radius per frame, `bangSize` times, and hits every unit it reaches once; then the
/// explosion clip plays and the mine is gone 1 s later. In PvP it hits by trigger contact, sparing its own
/// squad. The base of the rocket.
class Mine : public platform::Component, public FiredPart {
public:
	// Virtual operations added, in this order.
	/// A solid contact (outside PvP): the mine stops, a zombie it struck is hit, and anything but the ground
	/// starts the blast.
	virtual void HandleCollision(platform::GameObject& other);

	/// Starts the blast now (its timeout).
	void BangNow();
	/// The blast: the pending timeout is cancelled, the mine hides and its blast effect shows.
	void Bang();

	/// The throw and the timeout.
	void Launch() override;
	void awake() override;
	/// A mine placed without being thrown starts by itself.
	void start() override;
	void update() override;
	void onCollisionEnter(const platform::Collision& collision) override;
	void onTriggerEnter(platform::Collider& other) override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	float damage = 20.0f;
	/// The participant index of the squad that threw it (PvP).
	std::int32_t pvpIndex = 0;
	/// Frames the blast grows, 1 m each.
	int bangSize = 4;
	/// Seconds from the throw to the blast when nothing was touched.
	float bangTimeout = 2.0f;
	/// The visible mine, hidden at the blast.
	platform::Ref<platform::GameObject> mineObject;
	platform::Ref<platform::ParticleEffect> bangFx;
	platform::AudioClip explosionSound;
	bool isCriticalDamage = false;
	platform::Ref<platform::Rigidbody> rigid;
	/// The blast has started.
	bool bangIs = false;
	/// Newtons of the throw, applied over one physics step along the right axis.
	float pushForce = 70.0f;
	/// Seconds the thrown mine falls before it lies on the ground (the ground's contact stops it).
	float fallTime = 0.45f;

	/// Seconds the mine stays after its blast.
	static constexpr float kAfterBlastSeconds = 1.0f;

protected:
	/// The start step of the throw; the rocket flies instead.
	virtual void Throw();
	/// One unit's hit by the mine or its blast: zombies always, and in PvP other squads' survivors. Each unit
	/// is hit once per mine, however it is touched.
	void hitUnit(platform::GameObject& unit);
	/// Stops the mine where it is.
	void stop();

	bool m_launched = false;
	bool m_landed = false;
	double m_landAt = 0.0;
	/// Height it was thrown from; it falls from there to the ground (height 0) over fallTime.
	float m_throwHeight = 0.0f;
	double m_bangAt = 0.0;

private:
	/// The thrown mine's drop toward the ground, and its landing.
	void fall(double now);
	void growBlast();

	int m_blastFrames = 0;
	bool m_blastDone = false;
	double m_removeAt = 0.0;
	float m_baseRadius = 0.0f;
	std::vector<platform::ObjectId> m_hitUnits;
	std::vector<platform::Collider*> m_reached;
};

/// A rocket: a mine that flies at a constant `speed` along its right axis instead of being thrown.
class RPG : public Mine {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Metres per second.
	int speed = 15;

protected:
	void Throw() override;
};
