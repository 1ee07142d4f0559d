/*
 * Flies a bullet through its targets and ends it by time instead of by impact. Prepare resets the
 * flight, onTriggerEnter damages each newly met zombie, and update calls DestroyBullet once the
 * time is up. m_destroyed separates the flight from the short wait before removal, in which hits
 * no longer count.
 */
#include "battle/units/projectiles/shadow_bullet.h"

#include "battle/units/base_human.h"
#include "battle/units/unit_context.h"
#include "core/common/object_disabler.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace {

const platform::RegisterKind<ShadowBullet> kShadowBullet("ShadowBullet", "BaseBullet",
														 {platform::field("lifeTime", &ShadowBullet::lifeTime)});

} // namespace

void ShadowBullet::Prepare() {
	BaseBullet::Prepare();
	m_destroyed = false;
	// The bullet is reused, so ids left from its last flight would spare those zombies in this
	// one.
	m_hitUnits.clear();
	m_destroyAt = platform::gameTime().time() + lifeTime;
}

void ShadowBullet::update() {
	if (m_launched && !m_destroyed && platform::gameTime().time() >= m_destroyAt) {
		DestroyBullet();
	}
	BaseBullet::update();
}

void ShadowBullet::DestroyBullet() {
	// Set first: it keeps update from ending the flight again and turns later triggers away.
	m_destroyed = true;
	if (platform::Rigidbody* body = rigid.get()) {
		body->setVelocity(platform::Vec3(0.0f));
	}
	showHit();
	removeIn(kAfterHitSeconds);
}

void ShadowBullet::onTriggerEnter(platform::Collider& other) {
	if (m_destroyed) {
		return;
	}
	platform::GameObject& unit = unitObjectOf(other);
	BaseHuman* human = unit.getComponent<BaseHuman>();
	if (human == nullptr || !isZombieTagged(unit)) {
		return;
	}
	// The id is that of the whole unit, so a second collider of the same zombie finds it listed
	// and does no damage.
	const platform::ObjectId id = unit.instanceId();
	if (std::find(m_hitUnits.begin(), m_hitUnits.end(), id) != m_hitUnits.end()) {
		return;
	}
	m_hitUnits.push_back(id);
	human->TakeDamage(damage, isCriticalDamage);
	showPassedHit();
}

void ShadowBullet::showPassedHit() {
	platform::GameObject* source = hitFx.get();
	if (source == nullptr) {
		return;
	}
	m_passedHitFx->template_ = source;
	platform::GameObject* copy = m_passedHitFx->GetAtRoot(world());
	if (copy == nullptr) {
		return;
	}
	// A copy without an ObjectDisabler is new and gets its rotation and display time here; a
	// reused one already has both and only needs moving and restarting.
	if (copy->getComponent<ObjectDisabler>() == nullptr) {
		copy->transform().setRotation(source->transform().rotation());
		copy->addComponent<ObjectDisabler>().time = kPassedHitFxSeconds;
	}
	copy->transform().setPosition(transform().position());
	copy->setActive(true);
	if (auto* particles = copy->getComponentInChildren<platform::ParticleEffect>()) {
		particles->play();
	}
}
