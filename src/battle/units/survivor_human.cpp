/*
 * Sets up a squad hero, moves it toward its target each physics step and feeds its animator. awake
 * makes sure there is an animator, then start runs Prepare, which fills in effects, shot delay,
 * target and damage and lists the hero with the GameManager. From then on PhysicsStep compares
 * positions between steps to decide isMoving, which drives the footsteps and the running pose, and
 * commands the velocity. The static speed multipliers are shared by all heroes, so changing one
 * affects the whole squad at its next step.
 */
#include "battle/units/survivor_human.h"

#include "battle/flow/game_manager.h"
#include "battle/squad/test.h"
#include "battle/units/heroes/hero_animator.h"
#include "battle/units/heroes/hero_bonuses.h"
#include "battle/units/unit_context.h"
#include "core/data/data_loader.h"
#include "core/save/enum_fields.h"
#include "core/sound/sound_field.h"
#include "core/sound/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <array>
#include <glm/geometric.hpp>

namespace {

using platform::field;
using HeroType = SurvivorHuman::HeroType;

const platform::RegisterKind<SurvivorHuman> kSurvivorHuman("SurvivorHuman", "BaseHuman",
														   {
															   field("heroType", &SurvivorHuman::heroType),
															   field("shootDelay", &SurvivorHuman::shootDelay),
															   field("healingFx", &SurvivorHuman::healingFx),
															   field("shotSounds", &SurvivorHuman::shotSounds),
															   field("overspeedTrail", &SurvivorHuman::overspeedTrail),
															   field("moveForce", &SurvivorHuman::moveForce),
														   });

/// Animator "WeaponType_int" per hero kind; MINER sets none.
constexpr std::array<std::pair<HeroType, int>, 8> kWeaponTypes = {{
	{HeroType::AUTOMATIC, 2},
	{HeroType::SHOTGUN, 4},
	{HeroType::MEDIC, 1},
	{HeroType::SNIPER, 5},
	{HeroType::COOK, 7},
	{HeroType::SMG, 7},
	{HeroType::RPG, 8},
	{HeroType::PISTOL, 9},
}};

// The animator parameters set every frame or shot, found by name once.
const platform::AnimatorParameterName kSpeedParameter("Speed_f");
const platform::AnimatorParameterName kShootParameter("Shoot");
const platform::AnimatorParameterName kShootingParameter("Shoot_b");
const platform::AnimatorParameterName kFullAutoParameter("FullAuto_b");
const platform::AnimatorParameterName kBodyHorizontalParameter("Body_Horizontal_f");
const platform::AnimatorParameterName kBodyVerticalParameter("Body_Vertical_f");
const platform::AnimatorParameterName kHeadHorizontalParameter("Head_Horizontal_f");

/// Damage factor of heroes while the first-run tutorial runs.
constexpr float kTutorialDamageFactor = 2.5f;

/// A copy of an effect template as a child of `parent`, or none without a template.
platform::Ref<platform::ParticleEffect> effectCopy(const platform::Ref<platform::GameObject>& effectTemplate,
												   platform::Transform& parent) {
	// Without a template the reference stays empty, and the hero simply has no such effect.
	const platform::GameObject* source = effectTemplate.get();
	if (source == nullptr) {
		return nullptr;
	}
	platform::GameObject& copy = parent.gameObject().world().instantiate(*source, &parent);
	return copy.getComponentInChildren<platform::ParticleEffect>(true);
}

} // namespace

void SurvivorHuman::awake() {
	// The body model's state machine is authored in code; a body without one gets the heroes'.
	if (!animator) {
		platform::Transform& model = bodyTransform();
		if (platform::Animator* found = model.gameObject().getComponentInChildren<platform::Animator>(true)) {
			animator = found;
		} else {
			platform::Animator& created = model.gameObject().addComponent<platform::Animator>();
			created.setController(heroAnimatorController());
			animator = &created;
		}
	}
	BaseHuman::awake();
}

void SurvivorHuman::Prepare() {
	platform::Animator* model = animator.get();
	if (model != nullptr) {
		model->setInteger("Animation_int", 0);
	}
	if (const GameManager* flow = GameManager::instance.get()) {
		// An effect already set on the hero is kept; only a missing one is made.
		if (!healingFx) {
			healingFx = effectCopy(flow->healingFxTemplate, transform());
		}
		if (!takeDamageFx) {
			// This one hangs on the body model, which Die detaches when it is a separate object,
			// so it stays with the fallen body while the hero is removed.
			takeDamageFx = effectCopy(flow->takeDamageSurvivorTemplate, modelTransform());
		}
	}
	// Must come before CalculateShootDelay, which overwrites shootDelay with the shortened value.
	baseShootDelay = shootDelay;
	CalculateShootDelay();
	// PvP squads set their targets themselves.
	if (!inPvpMode()) {
		SetTarget(nullptr);
	}
	if (GameManager* flow = GameManager::instance.get()) {
		flow->AddSurvivor(*this);
	}
	// A table damage of 10 with a bonus of 0.2 gives 12, and 30 while the tutorial runs.
	heroDamage = damageWithRunFactors(CalculateDamage());
	shootExists = model != nullptr && model->hasParameter("Shoot");
	// Without this the first physics step would measure its distance from the origin and count as
	// movement.
	previousPosition = transform().position();
}

float SurvivorHuman::CalculateDamage() {
	const DataLoader* hub = DataLoader::Instance();
	// Without the hub the hero does no damage.
	const float tableDamage = hub != nullptr ? hub->GetHeroDamage(heroType) : 0.0f;
	return tableDamage * (1.0f + heroDamageBonus());
}

float SurvivorHuman::damageWithRunFactors(float damage) const {
	return tutorialRunning() ? damage * kTutorialDamageFactor : damage;
}

void SurvivorHuman::setHeroDamage(float damage) {
	heroDamage = damageWithRunFactors(damage);
}

void SurvivorHuman::CalculateShootDelay() {
	// Dividing the stored base, not the current delay, keeps repeated refreshes from adding up:
	// 0.3 s with a bonus of 0.5 gives 0.2 s each time.
	shootDelay = baseShootDelay / (1.0f + heroAttackSpeedBonus());
}

void SurvivorHuman::SetTarget(platform::Transform* target) {
	if (target == nullptr) {
		// The squad target is looked up only when no target is given; it is also what lets
		// moveTargetMoves read the joystick. If the scene has none, both targets end up empty and
		// PhysicsStep commands no velocity.
		survivorsTarget = world().findObjectOfType<Test>();
		if (Test* squadTarget = survivorsTarget.get()) {
			target = &squadTarget->transform();
		}
	}
	targetMove = target;
	targetRotation = target;
}

void SurvivorHuman::RotateForward() {
	// Aiming may have pointed targetRotation elsewhere; the move target takes it back.
	targetRotation = targetMove;
	if (platform::Animator* model = animator.get(); model != nullptr && shootExists) {
		model->setBool(kShootParameter, false);
	}
}

// Running.

void SurvivorHuman::PhysicsStep() {
	// 1. Own stand-still counter: three steps of standing make a standing hero, three of moving a running one.
	const platform::Vec3 position = transform().position();
	if (glm::distance(position, previousPosition) < kStandStillDistance) {
		framesStay = std::min(framesStay + 1, kStandStillSteps);
	} else {
		framesStay = std::max(framesStay - 1, 0);
	}
	// Counts 1 and 2 leave isMoving as it was, so a single odd step does not flip it. A standing
	// hero at 3 that moves for one step drops to 2 and still stands; it runs again only when the
	// count reaches 0.
	if (framesStay == kStandStillSteps) {
		isMoving = false;
	} else if (framesStay == 0) {
		isMoving = true;
	}
	if (framesStay == kStandStillSteps || framesStay == 0) {
		SetStepsSound();
	}
	// Stored before the early return below, so the stand-still counter keeps working for a hero
	// without a target.
	previousPosition = position;

	// 2-4. Toward the move target, slowing inside its last unit of distance.
	const platform::Transform* target = targetMove.get();
	if (target == nullptr) {
		return;
	}
	const platform::Vec3 targetPosition = target->position();
	// While the hero runs, the second call is skipped, so the target's counter advances only while
	// the hero counts as standing. A standing hero starts off as soon as its target counts as
	// moving, and gets zero velocity when both stand.
	const bool moves = isMoving || moveTargetMoves(targetPosition);
	platform::Vec3 velocity(0.0f);
	if (moves) {
		platform::Vec3 toTarget = targetPosition - position;
		// Height is dropped so that a target above or below adds neither speed nor vertical
		// movement.
		toTarget.y = 0.0f;
		const float length = glm::length(toTarget);
		// Inside one unit the vector keeps its own length, which slows the hero down: with a
		// moveForce of 5.15 and no multipliers, 3 units away gives 5.15 and 0.4 units gives 2.06.
		// It also avoids dividing by zero at the target.
		if (length > 1.0f) {
			toTarget /= length;
		}
		// Only the booster can be declined per hero; the arena multiplier applies regardless.
		const float booster = usesSpeedBooster ? moveForceAbilityMultiplier : 1.0f;
		velocity = toTarget * moveForce * moveForceArenaMultiplier * booster;
	}
	commandVelocity(velocity);

	// 5. The booster's trail and the running pose.
	if (platform::TrailRenderer* trail = overspeedTrail.get()) {
		trail->emitting = usesSpeedBooster && moveForceAbilityMultiplier > 1.0f;
	}
	if (platform::Animator* model = animator.get()) {
		model->setFloat(kSpeedParameter, isMoving ? 1.0f : 0.0f);
	}
}

bool SurvivorHuman::moveTargetMoves(platform::Vec3 targetPosition) {
	// A pushed joystick answers at once and leaves the counter and the last target position
	// untouched.
	if (const Test* squadTarget = survivorsTarget.get();
		squadTarget != nullptr && squadTarget->joystickDirection != platform::Vec3(0.0f)) {
		return true;
	}
	if (glm::distance(targetPosition, previousTargetPos) < kStandStillDistance) {
		framesTargetStay = std::min(framesTargetStay + 1, kStandStillSteps);
	} else {
		framesTargetStay = std::max(framesTargetStay - 1, 0);
	}
	previousTargetPos = targetPosition;
	// The count starts at 0, so a target passes as moving until it has been still for three
	// counted steps.
	return framesTargetStay < kStandStillSteps;
}

void SurvivorHuman::SetStepsSound() {
	if (SoundManager* sounds = SoundManager::Instance()) {
		sounds->PlayStepsSound(isMoving);
	}
}

// Animator parameters.

void SurvivorHuman::SetWeapon() {
	platform::Animator* model = animator.get();
	if (model == nullptr) {
		return;
	}
	// A kind without a row leaves the parameter unchanged.
	for (const auto& [kind, weapon] : kWeaponTypes) {
		if (kind == heroType) {
			model->setInteger("WeaponType_int", weapon);
		}
	}
}

// Undoes what AnimAttack sets, including the turn of body and head, which would otherwise stay
// while the hero runs.
void SurvivorHuman::AnimRun() {
	if (platform::Animator* model = animator.get()) {
		model->setBool(kShootingParameter, false);
		model->setBool(kFullAutoParameter, false);
		model->setFloat(kBodyHorizontalParameter, 0.0f);
		model->setFloat(kBodyVerticalParameter, 0.0f);
		model->setFloat(kHeadHorizontalParameter, 0.0f);
	}
}

void SurvivorHuman::AnimAttack() {
	platform::Animator* model = animator.get();
	if (model == nullptr) {
		return;
	}
	model->setBool(kShootingParameter, true);
	model->setBool(kFullAutoParameter, true);
	// The medic uses the shooting flags but keeps body and head straight; the other kinds turn
	// into the shot.
	const bool medic = heroType == HeroType::MEDIC;
	model->setFloat(kBodyHorizontalParameter, medic ? 0.0f : 0.5f);
	model->setFloat(kBodyVerticalParameter, medic ? 0.0f : 0.3f);
	model->setFloat(kHeadHorizontalParameter, medic ? 0.0f : -0.3f);
}
