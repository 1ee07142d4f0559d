/*
 * Small scene props that share one pattern: the tag of the collider that entered is checked, and
 * only a hero's makes the prop act on its own object. They are registered without fields, so a
 * scene file has nothing to set on them.
 */
#include "battle/world/world_props.h"

#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<TreeFx> kTreeFx("TreeFx", {});
const platform::RegisterKind<Destroy> kDestroy("Destroy", {});
const platform::RegisterKind<DestroyIdle> kDestroyIdle("DestroyIdle", {});
const platform::RegisterKind<KeepAcrossScenes> kKeepAcrossScenes("KeepAcrossScenes", {});

bool isSurvivor(const platform::Collider& other) {
	return other.gameObject().compareTag(kSurvivorTag);
}

} // namespace

void TreeFx::start() {
	particles = gameObject().getComponentInChildren<platform::ParticleEffect>(true);
}

void TreeFx::onTriggerEnter(platform::Collider& other) {
	platform::ParticleEffect* leaves = particles.get();
	// Leaves still in motion are left alone, so a second hero passing through does not restart the
	// effect.
	if (isSurvivor(other) && leaves != nullptr && !leaves->isPlaying()) {
		leaves->play();
	}
}

void Destroy::onTriggerEnter(platform::Collider& other) {
	if (isSurvivor(other)) {
		gameObject().setActive(false);
	}
}

void DestroyIdle::onTriggerEnter(platform::Collider& other) {
	if (isSurvivor(other)) {
		startRoutine(hideAfterAWait());
	}
}

platform::Routine DestroyIdle::hideAfterAWait() {
	// The zero wait puts the switch-off on the next frame, whereas Destroy does it inside the
	// trigger callback itself.
	co_await platform::WaitSeconds{0.0f};
	gameObject().setActive(false);
}

void KeepAcrossScenes::awake() {
	world().keepAcrossScenes(gameObject());
}
