/*
 * Fires the child bullets of one shell as a fan and releases the shell when its time is up. Launch
 * remembers the pellets and their resting places on the first shot, then on each shot puts them
 * back, turns them and launches them. update waits for m_removeAt and gives the shell back.
 */
#include "battle/units/projectiles/shot_gun_bullet.h"

#include "battle/units/projectiles/base_bullet.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

namespace {

using platform::field;

const platform::RegisterKind<ShotGunBullet> kShotGunBullet("ShotGunBullet",
														   {
															   field("damage", &ShotGunBullet::damage),
															   field("spread", &ShotGunBullet::spread),
															   field("lifetime", &ShotGunBullet::lifetime),
														   });

} // namespace

float ShotGunBullet::fanAngle(int index, int count, float spread) {
	if (count <= 0) {
		return 0.0f;
	}
	// With spread 25, five pellets give a step of 10 and angles -20, -10, 0, 10, 20; four give
	// 12.5 and -25, -12.5, 0, 12.5, as count / 2 drops the remainder.
	const float step = 2.0f * spread / static_cast<float>(count);
	return -step * static_cast<float>(count / 2) + step * static_cast<float>(index);
}

void ShotGunBullet::start() {
	// A shell that was already launched must not fire its pellets a second time here.
	if (!m_launched) {
		Launch();
	}
}

void ShotGunBullet::Launch() {
	m_launched = true;
	if (!m_collected) {
		m_collected = true;
		for (BaseBullet* bullet : gameObject().getComponentsInChildren<BaseBullet>()) {
			// A BaseBullet on the shell's own object is no pellet.
			if (&bullet->gameObject() != &gameObject()) {
				m_pellets.push_back({bullet, bullet->transform().localPosition(), bullet->transform().localRotation()});
			}
		}
	}
	const int count = static_cast<int>(m_pellets.size());
	for (int i = 0; i < count; ++i) {
		const Pellet& pellet = m_pellets[static_cast<std::size_t>(i)];
		BaseBullet* bullet = pellet.bullet.get();
		// A missing pellet leaves a gap: count still includes it, so the others keep their angles.
		if (bullet == nullptr) {
			continue;
		}
		bullet->damage = damage;
		bullet->isCriticalDamage = isCriticalDamage;
		platform::Transform& t = bullet->transform();
		// The pellet flew off in the last shot, so it starts again from its remembered place.
		t.setLocalPosition(pellet.localPosition);
		const float turn = fanAngle(i, count, spread) + platform::random().range(-kJitterDegrees, kJitterDegrees);
		t.setLocalRotation(pellet.localRotation);
		t.rotateYawDegrees(turn);
		bullet->gameObject().setActive(true);
		bullet->Launch();
	}
	m_removeAt = platform::gameTime().time() + lifetime;
}

void ShotGunBullet::update() {
	if (m_launched && platform::gameTime().time() >= m_removeAt) {
		// Cleared before the release so that a later update does not release the shell again.
		m_launched = false;
		releaseProjectile(gameObject());
	}
}
