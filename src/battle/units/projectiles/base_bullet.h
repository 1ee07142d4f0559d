#pragma once

#include "battle/units/projectiles/projectile_pool.h"
#include "platform/scene/object.h"

namespace platform {
class Rigidbody;
}

/// A bullet: it flies along its right axis at `speed` and stops at its first contact, hurting a zombie it
/// hit. Its visible part hides there and its hit effect shows when the camera target is near. It is gone
/// (back in its pool) 3 s after it was fired or 1 s after its hit. The base of the piercing bullet, the
/// laser, the lightning and the PvP projectiles.
class BaseBullet : public platform::Component, public FiredPart {
public:
	/// The start step: velocity along the right axis, removal in 3 s.
	virtual void Prepare();

	void Launch() override { Prepare(); }
	void awake() override;
	/// A bullet placed without being fired starts by itself.
	void start() override;
	void update() override;
	void onCollisionEnter(const platform::Collision& collision) override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	platform::Ref<platform::Rigidbody> rigid;
	/// Metres per second.
	float speed = 20.0f;
	float damage = 10.0f;
	/// The visible part, hidden at the hit.
	platform::Ref<platform::GameObject> bulletObject;
	/// Shown at the hit.
	platform::Ref<platform::GameObject> hitFx;
	bool isCriticalDamage = false;

	/// Seconds a fired bullet lives.
	static constexpr float kLifeSeconds = 3.0f;
	/// Seconds a bullet stays after its hit (its hit effect plays).
	static constexpr float kAfterHitSeconds = 1.0f;
	/// Hit effects show only nearer than this to the camera target, metres.
	static constexpr float kHitFxDistance = 25.0f;

	/// Whether the bullet stopped at a hit.
	bool stopped() const { return m_stopped; }

protected:
	/// Removal `seconds` from now, unless it is due sooner.
	void removeIn(float seconds);
	/// The visible part hides and the hit effect shows near the camera target.
	void showHit();
	/// Shows the visible part, hides the hit effect and forgets the last flight.
	void resetLook();

	bool m_launched = false;
	bool m_stopped = false;
	double m_removeAt = 0.0;

private:
	/// Off the update calls until its removal is due (none while not launched): a kind of its own update
	/// keeps every call.
	void waitForRemoval();
	bool m_updatesAlone = false;
};
