/*
 * Runs two independent loops on one hero: a timed heal of squad-mates and the soldier's shooting
 * with a lasting lightning object. Prepare starts the heal loop, and DoIt schedules its own next
 * call. The frame step inherited from SoldierSurvivor calls AddBullet, which creates the lightning
 * once and afterwards only aims it again. That object stands apart from the hero, so onDestroy
 * removes it too.
 */
#include "battle/units/heroes/healer_survivor.h"

#include "battle/flow/game_manager.h"
#include "battle/units/projectiles/lightning.h"
#include "core/sound/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/render/effect_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <glm/geometric.hpp>

namespace {

using platform::field;

const platform::RegisterKind<HealerSurvivor> kHealerSurvivor("HealerSurvivor", "SoldierSurvivor",
															 {
																 field("healDistance", &HealerSurvivor::healDistance),
																 field("healValue", &HealerSurvivor::healValue),
																 field("healDelay", &HealerSurvivor::healDelay),
																 field("healFx", &HealerSurvivor::healFx),
															 });

constexpr const char* kDoIt = "DoIt";

} // namespace

void HealerSurvivor::Prepare() {
	SoldierSurvivor::Prepare();
	invoke(kDoIt, healDelay, [this] { DoIt(); });
}

void HealerSurvivor::DoIt() {
	SurvivorHuman* mate = targetSurvivor.get();
	// The held mate is kept while it is still ready to heal; a new search runs only once it is
	// gone, being destroyed or healed.
	if (mate == nullptr || mate->isBeingDestroyed() || !mate->ReadyToHeal()) {
		mate = FindTargetSurvivor();
		targetSurvivor = mate;
	}
	if (mate != nullptr && mate->ReadyToHeal()) {
		// Healing is damage with a negative sign: a healValue of 1 passes -1, without the critical
		// flag.
		mate->TakeDamage(-static_cast<float>(healValue), false);
		if (SoundManager* sounds = SoundManager::Instance()) {
			sounds->PlayHealSound();
		}
		if (platform::ParticleEffect* glow = healFx.get()) {
			glow->play();
		}
	}
	// Scheduled even when nobody was healed, since this call is all that keeps the loop alive.
	invoke(kDoIt, healDelay, [this] { DoIt(); });
}

SurvivorHuman* HealerSurvivor::FindTargetSurvivor() const {
	const GameManager* flow = GameManager::instance.get();
	if (flow == nullptr) {
		return nullptr;
	}
	const platform::Vec3 here = transform().position();
	SurvivorHuman* nearest = nullptr;
	float nearestDistance = 0.0f;
	for (const auto& entry : flow->survivors) {
		SurvivorHuman* mate = entry.get();
		if (mate == nullptr || mate == this) {
			continue;
		}
		// Distance first: most of a large squad is out of reach, and the other tests walk up each mate's parents.
		const float distance = glm::distance(here, mate->transform().position());
		// The comparisons are negated so that a NaN distance is rejected as well. On equal
		// distances the mate earlier in the list stays.
		if (!(distance <= healDistance) || (nearest != nullptr && !(distance < nearestDistance))) {
			continue;
		}
		if (mate->isBeingDestroyed() || !mate->ReadyToHeal()) {
			continue;
		}
		nearest = mate;
		nearestDistance = distance;
	}
	return nearest;
}

void HealerSurvivor::AddBullet() {
	if (!lightning) {
		platform::GameObject* projectileTemplate = bulletTemplate.get();
		if (projectileTemplate == nullptr) {
			return;
		}
		platform::GameObject& copy =
			world().instantiate(*projectileTemplate, platform::Vec3(0.0f), platform::kIdentityRotation);
		lightning = copy.getComponent<Lightning>();
		// One roll for the hero's life.
		SetBulletDamage(copy);
	}
	platform::ParticleEffect* muzzle = bulletsSpawn.get();
	if (Lightning* chain = lightning.get()) {
		chain->DoIt(targetZombie.get(), muzzle != nullptr ? &muzzle->transform() : &bodyTransform());
	}
	playShotSound();
	if (platform::Animator* model = animator.get(); model != nullptr && shootExists) {
		model->setBool("Shoot", true);
	}
}

void HealerSurvivor::onDestroy() {
	if (Lightning* chain = lightning.get()) {
		// The lightning outlives the hero by shootDelay seconds before it is removed.
		world().destroy(chain->gameObject(), shootDelay);
	}
}
