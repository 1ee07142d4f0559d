/*
 * Gives a fighter its health, hit feedback and body turning. awake gathers the parts and the
 * maximum health, TakeDamage lowers the health and drives the effects and the bar, and FrameStep
 * turns the visible body toward targetRotation. The turn leaves its result in isLookAtTarget,
 * which is true only when the body ended close enough to its goal. commandVelocity and standsStill
 * share the last commanded velocity, which decides whether a unit faces its move target or away
 * from it.
 */
#include "battle/units/base_human.h"

#include "battle/flow/game_manager.h"
#include "battle/units/unit_angles.h"
#include "battle/units/unit_context.h"
#include "core/sound/sound_field.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace {

using platform::field;

const platform::RegisterKind<BaseHuman> kBaseHuman("BaseHuman", {
																	field("countHealth", &BaseHuman::countHealth),
																	field("body", &BaseHuman::body),
																	field("healthBar", &BaseHuman::healthBar),
																	field("takeDamageFx", &BaseHuman::takeDamageFx),
																	field("deathSounds", &BaseHuman::deathSounds),
																});

constexpr const char* kHideHpbar = "HideHpbar";

} // namespace

void BaseHuman::awake() {
	rigid = getComponent<platform::Rigidbody>();
	// Settled before the marker is made below, because modelTransform depends on the animator.
	if (!animator) {
		animator = bodyTransform().gameObject().getComponentInChildren<platform::Animator>(true);
	}
	// Health set after this point does not raise the maximum, which caps healing and scales the
	// bar.
	maxCountHealth = countHealth;
	if (platform::Transform* bar = healthBar.get()) {
		bar->gameObject().setActive(false);
	}
	const GameManager* flow = GameManager::instance.get();
	if (const platform::GameObject* marker = flow != nullptr ? flow->critFxTemplate.get() : nullptr) {
		platform::Transform& model = modelTransform();
		// The copy hangs under the model and so moves with it, but starts with the template's own
		// rotation.
		platform::GameObject& copy =
			world().instantiate(*marker, model.position(), marker->transform().rotation(), &model);
		CritFx = copy.getComponentInChildren<platform::ParticleEffect>(true);
	}
}

void BaseHuman::FrameStep() {
	CalculateBodyRotation();
}

float BaseHuman::TakeDamage(float damage, bool isCritical) {
	// A dead unit can be neither hit again nor healed back, and shows no further effects.
	if (countHealth <= 0.0f) {
		return countHealth;
	}
	DecreaseHp(damage);
	// Matters for healing: damage -30 at 90 of 100 gives 120, which is cut to 100.
	countHealth = std::min(countHealth, maxCountHealth);
	if (platform::ParticleEffect* marker = CritFx.get(); isCritical && marker != nullptr && !marker->isPlaying()) {
		marker->play();
	}
	if (platform::Transform* bar = healthBar.get()) {
		// Drops the pending hide so each hit restarts the full time: hits at 0 s and 1.5 s hide
		// the bar at 3.5 s.
		cancelInvoke(kHideHpbar);
		bar->gameObject().setActive(true);
		invoke(kHideHpbar, kHealthBarShowSeconds, [this] { HideHpbar(); });
		// An overkill hit leaves the bar empty, never turned inside out.
		const float share = maxCountHealth > 0.0f ? std::clamp(countHealth / maxCountHealth, 0.0f, 1.0f) : 0.0f;
		platform::Vec3 scale = bar->localScale();
		scale.x = share;
		bar->setLocalScale(scale);
	}
	platform::ParticleEffect* hitFx = takeDamageFx.get();
	// Healing and zero damage show no hit effect, and an effect still playing is not restarted.
	if (damage > 0.0f && hitFx != nullptr && !hitFx->isPlaying() && !inPvpMode()) {
		hitFx->play();
	}
	return countHealth;
}

void BaseHuman::DecreaseHp(float damage) {
	countHealth -= damage;
}

void BaseHuman::HideHpbar() {
	if (platform::Transform* bar = healthBar.get()) {
		bar->gameObject().setActive(false);
	}
}

void BaseHuman::CalculateBodyRotation() {
	turnTowardRotationTarget(0.0f);
}

void BaseHuman::turnTowardRotationTarget(float addedYaw) {
	// Cleared first, so a unit without a rotation target never counts as looking at one.
	isLookAtTarget = false;
	const platform::Transform* target = targetRotation.get();
	if (target == nullptr) {
		return;
	}
	platform::Vec3 direction = target->position() - transform().position();
	// A standing hero faces away from the squad point.
	if (standsStill() && targetRotation == targetMove) {
		direction = -direction;
	}
	turnBodyToward(yawToward(direction), addedYaw);
}

platform::Transform& BaseHuman::bodyTransform() const {
	platform::Transform* visible = body.get();
	return visible != nullptr ? *visible : transform();
}

platform::Transform& BaseHuman::modelTransform() const {
	const platform::Animator* model = animator.get();
	return model != nullptr ? model->transform() : bodyTransform();
}

void BaseHuman::commandVelocity(platform::Vec3 velocity) {
	m_commandedVelocity = velocity;
	if (platform::Rigidbody* rb = rigid.get()) {
		rb->setVelocity(velocity);
	}
}

bool BaseHuman::standsStill() const {
	if (m_commandedVelocity) {
		// The command wins over the physics velocity, so a unit told to stop stands even while it
		// is pushed. The comparison is exact; any small commanded speed counts as moving.
		return *m_commandedVelocity == platform::Vec3(0.0f);
	}
	const platform::Rigidbody* rb = rigid.get();
	// Used only until the first commandVelocity; a unit without a rigid body counts as standing.
	return rb == nullptr || rb->velocity() == platform::Vec3(0.0f);
}

void BaseHuman::turnBodyToward(float targetYaw, float addedYaw) {
	platform::Transform& visible = bodyTransform();
	const float goal = targetYaw + addedYaw;
	// Each call halves the angle left: from 90 degrees off it leaves 45, 22.5, 11.25, 5.6, 2.8 and
	// 1.4, so the sixth call is the first within the 2 degree tolerance.
	const float yaw = LerpAngle(platform::yawDegrees(visible.rotation()), goal, 0.5f);
	visible.setRotation(platform::fromYawDegrees(yaw));
	// Tests the yaw just set, not the one before the turn, so a unit can count as aimed in the
	// same frame.
	isLookAtTarget = std::abs(DeltaAngle(yaw, goal)) < kLookAtToleranceDegrees;
}

float BaseHuman::yawToward(platform::Vec3 direction) const {
	return SignedPlaneAngle(direction, transform().forward(), transform().right());
}
