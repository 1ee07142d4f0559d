/*
 * Takes a bullet through a flight that can be repeated on the same object. Prepare resets it, sets
 * its velocity and its removal time; a first contact stops it, deals damage and brings the removal
 * forward; update then hands the object to releaseProjectile. m_launched spans the time from
 * launch to release, m_stopped the part after the hit. Between these events the update hook can
 * sleep.
 */
#include "battle/units/projectiles/base_bullet.h"

#include "battle/units/base_human.h"
#include "battle/units/unit_context.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>
#include <typeinfo>

namespace {

using platform::field;

const platform::RegisterKind<BaseBullet> kBaseBullet("BaseBullet", {
																	   field("speed", &BaseBullet::speed),
																	   field("damage", &BaseBullet::damage),
																	   field("bulletObject", &BaseBullet::bulletObject),
																	   field("hitFx", &BaseBullet::hitFx),
																   });

void show(const platform::Ref<platform::GameObject>& part, bool visible) {
	if (platform::GameObject* object = part.get()) {
		object->setActive(visible);
	}
}

} // namespace

void BaseBullet::awake() {
	rigid = getComponent<platform::Rigidbody>();
	// The exact type is compared because a subclass may have work of its own in update and must
	// not have that hook put to sleep.
	m_updatesAlone = typeid(*this) == typeid(BaseBullet);
}

void BaseBullet::start() {
	// A bullet launched before its start ran must not be launched a second time.
	if (!m_launched) {
		Prepare();
	}
}

void BaseBullet::Prepare() {
	m_launched = true;
	m_stopped = false;
	resetLook();
	if (platform::Rigidbody* body = rigid.get()) {
		body->setEnabled(true);
		const platform::Vec3 right = transform().right();
		// Only the ground part of the right axis is used, so a tilted muzzle gives no upward or
		// downward speed at launch.
		body->setVelocity(platform::Vec3(right.x, 0.0f, right.z) * speed);
	}
	m_removeAt = platform::gameTime().time() + kLifeSeconds;
	waitForRemoval();
}

void BaseBullet::update() {
	if (m_launched && platform::gameTime().time() >= m_removeAt) {
		// Cleared before the release, so the object goes back as not launched.
		m_launched = false;
		releaseProjectile(gameObject());
		return;
	}
	waitForRemoval();
}

void BaseBullet::waitForRemoval() {
	if (!m_updatesAlone) {
		return;
	}
	if (m_launched) {
		// Nothing is due before the removal time, so the hook sleeps until then. Whoever changes
		// m_removeAt has to call this again.
		setFrameHookIdleUntil(platform::FrameHook::Update, m_removeAt);
	} else {
		setFrameHookIdle(platform::FrameHook::Update, true);
	}
}

void BaseBullet::onCollisionEnter(const platform::Collision& collision) {
	// Only its flight's first contact counts: the solver may already have taken its speed at a wall.
	platform::Rigidbody* body = rigid.get();
	// A struck bullet stays launched until its removal, so m_stopped is what keeps a second
	// contact from dealing damage again.
	if (!m_launched || m_stopped || body == nullptr) {
		return;
	}
	// It stays where it struck and takes part in nothing more.
	m_stopped = true;
	body->setVelocity(platform::Vec3(0.0f));
	const platform::Vec3 at = collision.point;
	// The contact point gives only x and z; the bullet keeps its flight height.
	body->movePosition(platform::Vec3(at.x, transform().position().y, at.z));
	body->setEnabled(false);
	if (const platform::Collider* other = collision.collider.get()) {
		platform::GameObject& unit = unitObjectOf(*other);
		if (BaseHuman* human = unit.getComponent<BaseHuman>(); human != nullptr && isZombieTagged(unit)) {
			human->TakeDamage(damage, isCriticalDamage);
		}
	}
	showHit();
	removeIn(kAfterHitSeconds);
}

void BaseBullet::removeIn(float seconds) {
	// A hit can only shorten the life: if less than kAfterHitSeconds was left, the earlier time
	// stands.
	m_removeAt = std::min(m_removeAt, platform::gameTime().time() + seconds);
	waitForRemoval();
}

void BaseBullet::showHit() {
	show(bulletObject, false);
	// The bullet's own look is hidden in any case, but the effect is spent only on hits near the
	// camera's target.
	if (platform::GameObject* effect = hitFx.get();
		effect != nullptr && nearCameraTarget(transform().position(), kHitFxDistance)) {
		effect->setActive(true);
		if (auto* particles = effect->getComponentInChildren<platform::ParticleEffect>()) {
			particles->play();
		}
	}
}

void BaseBullet::resetLook() {
	// Undoes showHit, so a reused bullet does not start its flight hidden or with the old effect
	// showing.
	show(bulletObject, true);
	show(hitFx, false);
}
