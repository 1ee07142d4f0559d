#pragma once

#include "battle/units/projectiles/base_bullet.h"
#include "core/common/pooled_object.h"

#include <memory>
#include <vector>

/// A piercing bullet: its trigger passes zombies and walls alike, every zombie it passes is hit once and
/// gets a copy of the hit effect for a second; after `lifeTime` it ends like a bullet at a hit (visible
/// part hidden, hit effect near the camera target, gone 1 s later).
class ShadowBullet : public BaseBullet {
public:
	/// The bullet's start, and its end `lifeTime` from now.
	void Prepare() override;
	/// Ends the flight.
	void DestroyBullet();

	void update() override;
	void onTriggerEnter(platform::Collider& other) override;
	/// It hits by passing, never by bouncing.
	void onCollisionEnter(const platform::Collision& collision) override {}
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Seconds it flies.
	float lifeTime = 2.0f;

	/// Seconds a copy of the hit effect stays where a zombie was passed.
	static constexpr float kPassedHitFxSeconds = 1.0f;

private:
	/// A copy of the hit effect at the bullet, from the copies its kind shares.
	void showPassedHit();

	double m_destroyAt = 0.0;
	bool m_destroyed = false;
	/// The units hit in this flight: each once, however many colliders it has.
	std::vector<platform::ObjectId> m_hitUnits;
	/// The passed-hit copies of every bullet copied from the same one: a passed zombie takes the first free
	/// copy, so the copies meet the peak of all those bullets together, not each bullet's own.
	std::shared_ptr<PooledObject<platform::GameObject>> m_passedHitFx =
		std::make_shared<PooledObject<platform::GameObject>>();
};
