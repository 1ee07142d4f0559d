#pragma once

#include "battle/units/projectiles/projectile_pool.h"
#include "platform/scene/object.h"

#include <vector>

class BaseBullet;

/// A shotgun shell: its active child bullets fly out in a fan. With n children the step between them is
/// 2 x spread / n, the first at -step x (n div 2), each turned by a further random -3..3 degrees; each takes
/// the shell's damage and critical flag. The shell is gone `lifetime` s after it was fired.
class ShotGunBullet : public platform::Component, public FiredPart {
public:
	/// Fans and fires the child bullets.
	void Launch() override;
	/// A shell placed without being fired starts by itself.
	void start() override;
	void update() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	float damage = 25.0f;
	/// Half the fan's width, degrees.
	float spread = 25.0f;
	float lifetime = 3.0f;
	bool isCriticalDamage = false;

	/// Each pellet turns by up to this many degrees more, either way.
	static constexpr float kJitterDegrees = 3.0f;

	/// The fan angle of pellet `index` of `count` before jitter, degrees.
	static float fanAngle(int index, int count, float spread);

private:
	struct Pellet {
		platform::Ref<BaseBullet> bullet;
		platform::Vec3 localPosition{0.0f};
		platform::Quat localRotation = platform::kIdentityRotation;
	};
	/// The pellets, taken at the first shot: the child bullets active in the template.
	std::vector<Pellet> m_pellets;
	bool m_collected = false;
	bool m_launched = false;
	double m_removeAt = 0.0;
};
