/*
 * Lets a zombie hurl others at its target. Each trigger contact is tested in onTriggerStay; a fit
 * zombie gets an arc through startThrow, and the followThrow routine then moves the trail with it
 * and plays the landing effect. readyToThrow closes the gate until a delayed call opens it again.
 * The trail and the landing effect are made once and reused for later throws, so their delayed
 * hiding has to be cancelled when a new throw begins.
 */
#include "battle/units/zombies/clown_zombie.h"

#include "battle/flow/game_manager.h"
#include "battle/units/survivor_human.h"
#include "battle/units/unit_context.h"
#include "core/common/transform_parent_manager.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

namespace {

using platform::field;

const platform::RegisterKind<ClownZombie> kClownZombie("ClownZombie", "ZombieHuman",
													   {
														   field("throwDelay", &ClownZombie::throwDelay),
														   field("throwDistance", &ClownZombie::throwDistance),
														   field("maskThrowZombie", &ClownZombie::maskThrowZombie),
													   });

/// A throw never starts this near the target, metres.
constexpr float kMinThrowDistance = 3.0f;
/// Metres per second along the ground, the height of the arc and the height at which a thrown zombie lands.
constexpr float kThrowSpeed = 10.0f;
constexpr float kThrowHeight = 5.0f;
constexpr float kThrowLandingHeight = 0.1f;
/// A zombie already on the target point is not thrown (the flight would have no length).
constexpr float kMinThrowLength = 0.1f;
constexpr float kTrailHideDelay = 0.5f;
/// The clown's trail and landing effect outlive it by this long.
constexpr float kEffectsOutliveClown = 1.0f;
// The delayed call is scheduled and cancelled by this name, so both places must use the same one.
constexpr const char* kDisableZombieTrail = "DisableZombieTrail";

platform::Transform* fxParent() {
	const TransformParentManager* parents = TransformParentManager::Instance();
	return parents != nullptr ? parents->fx.get() : nullptr;
}

} // namespace

void ClownZombie::onTriggerStay(platform::Collider& other) {
	// The cheap tests come first, since this runs for each collider that stays in the trigger
	// volume.
	if (!other.gameObject().compareTag(kZombieTag) || target() == nullptr || !readyToThrow) {
		return;
	}
	// This is the clown's own distance to the target; the thrown zombie's distance is measured
	// separately below. Both limits are exclusive, so at exactly 3 metres nothing is thrown.
	const float distance = targetDistance();
	if (distance <= kMinThrowDistance || distance >= throwDistance) {
		return;
	}
	ZombieHuman* zombie = other.gameObject().getComponent<ZombieHuman>();
	// A zombie in the air is refused so that it is not sent on a second arc before it lands, for
	// example by another clown.
	if (zombie == nullptr || zombie == this || zombie->size == ZombieSize::Big || zombie->isFlying() ||
		zombie->isBeingDestroyed()) {
		return;
	}
	const platform::Vec3 from = zombie->transform().position();
	const platform::Vec3 point = target()->transform().position();
	platform::Vec3 along = point - from;
	along.y = 0.0f;
	const float length = glm::length(point - from);
	if (length < kMinThrowLength) {
		return;
	}
	// The way is checked from the zombie to be thrown, not from the clown, because that is where
	// the flight starts.
	if (platform::physics().raycast(from, along, length, {maskThrowZombie.mask, false})) {
		return;
	}
	startThrow(*zombie, point);
	readyToThrow = false;
	invoke("ReadyToThrow", throwDelay, [this] { ReadyToThrow(); });
}

void ClownZombie::startThrow(ZombieHuman& thrown, platform::Vec3 point) {
	ZombieArc arc;
	arc.start = thrown.transform().position();
	// The landing point is fixed at the throw; a target that moves on is not followed.
	arc.end = point;
	arc.speed = kThrowSpeed;
	arc.peakHeight = kThrowHeight;
	arc.landingHeight = kThrowLandingHeight;
	// Fly has to come before the routine, which follows the zombie only as long as isFlying()
	// holds.
	thrown.Fly(arc);
	startRoutine(followThrow(&thrown));
}

// The reference is taken by value: the routine lives across frames, and the zombie may be gone by
// the time it resumes.
platform::Routine ClownZombie::followThrow(platform::Ref<ZombieHuman> thrown) {
	if (const GameManager* flow = GameManager::instance.get(); !zombieTrail && flow != nullptr) {
		if (const platform::GameObject* trail = flow->zombieTrailTemplate.get()) {
			platform::GameObject& copy =
				world().instantiate(*trail, transform().position(), trail->transform().rotation(), fxParent());
			zombieTrail = copy.getComponentInChildren<platform::TrailRenderer>(true);
		}
	}
	// A hide left from the last throw would cut this trail short. With a throwDelay of 1 second,
	// an 8 metre flight at 10 m/s lands after 0.8 s and its hide is due at 1.3 s, while the next
	// throw may start at 1.0 s.
	cancelInvoke(kDisableZombieTrail);
	if (platform::TrailRenderer* trail = zombieTrail.get()) {
		trail->transform().setPosition(thrown->transform().position());
		// Clearing after the move keeps the trail from drawing a streak from the last landing
		// place to the new start.
		trail->clear();
		trail->emitting = true;
	}
	// The trail rides with the zombie until it comes down.
	while (trailFollows(thrown)) {
		co_await platform::NextFrame{};
	}
	// A zombie destroyed in flight gets no landing effect, but the trail is still hidden below.
	if (ZombieHuman* landed = thrown.get()) {
		if (const GameManager* flow = GameManager::instance.get(); !flyEndFx && flow != nullptr) {
			if (const platform::GameObject* fx = flow->flyEndFxTemplate.get()) {
				platform::GameObject& copy =
					world().instantiate(*fx, fx->transform().position(), fx->transform().rotation(), fxParent());
				flyEndFx = copy.getComponentInChildren<platform::ParticleEffect>(true);
			}
		}
		if (platform::ParticleEffect* fx = flyEndFx.get()) {
			platform::Transform& root = fx->transform().root();
			const platform::Vec3 at = landed->transform().position();
			root.setPosition({at.x, root.position().y, at.z});
			fx->play();
		}
	}
	invoke(kDisableZombieTrail, kTrailHideDelay, [this] { DisableZombieTrail(); });
}

bool ClownZombie::trailFollows(const platform::Ref<ZombieHuman>& thrown) const {
	const ZombieHuman* flying = thrown.get();
	if (flying == nullptr) {
		return false;
	}
	if (platform::TrailRenderer* trail = zombieTrail.get()) {
		trail->transform().setPosition(flying->transform().position());
	}
	// The trail is moved before this test, so it also reaches the spot where the zombie came down.
	return flying->isFlying();
}

void ClownZombie::ReadyToThrow() {
	readyToThrow = true;
}

void ClownZombie::DisableZombieTrail() {
	if (platform::TrailRenderer* trail = zombieTrail.get()) {
		// Only the emission stops; the object stays for the next throw.
		trail->emitting = false;
	}
}

void ClownZombie::onDestroy() {
	ZombieHuman::onDestroy();
	// Both effects are placed under the shared effects parent, not under the clown, so they would
	// not go with it and are destroyed here by hand.
	if (platform::TrailRenderer* trail = zombieTrail.get()) {
		platform::destroy(trail->gameObject(), kEffectsOutliveClown);
	}
	if (platform::ParticleEffect* fx = flyEndFx.get()) {
		platform::destroy(fx->gameObject(), kEffectsOutliveClown);
	}
}
