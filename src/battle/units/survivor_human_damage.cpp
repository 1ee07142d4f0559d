// A hero's damage, healing and death.

#include "battle/units/survivor_human.h"

#include "battle/flow/game_manager.h"
#include "battle/units/unit_context.h"
#include "core/sound/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/render/effect_components.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"

namespace {

constexpr const char* kStopHealingFx = "StopHealingFx";
/// Seconds the glow of a heal lasts after the last heal.
constexpr float kHealGlowSeconds = 1.0f;
/// Seconds the wake-up glow of a joining survivor lasts.
constexpr float kWakeUpGlowSeconds = 0.8f;
/// Seconds a dead hero's body lies before it is removed.
constexpr float kDeadBodySeconds = 2.0f;

void stopGlow(const platform::Ref<platform::ParticleEffect>& glow) {
	if (platform::ParticleEffect* fx = glow.get()) {
		fx->stop();
	}
}

} // namespace

float SurvivorHuman::TakeDamage(float damage, bool isCritical) {
	// 1. Gates: the dead, the squad under the menu, the car's last leg, the tutorial's last half.
	if (countHealth <= 0.0f) {
		return countHealth;
	}
	const GameManager* flow = GameManager::instance.get();
	const GameFlowLink::GameModes mode = unitGameMode();
	if (mode == GameFlowLink::GameModes::Idle ||
		(mode == GameFlowLink::GameModes::Arena && flow != nullptr && flow->GoToFinishLine) ||
		(tutorialRunning() && countHealth <= maxCountHealth * 0.5f)) {
		return countHealth;
	}

	// 2-3. The hit, and death when it leaves nothing.
	BaseHuman::TakeDamage(damage, isCritical);
	if (countHealth <= 0.0f) {
		Die();
	}

	// 4-5. A heal glows for a second after the last one; any other hit, the killing one too, is heard.
	if (damage < 0.0f) {
		if (platform::ParticleEffect* glow = healingFx.get(); glow != nullptr && !glow->isPlaying()) {
			glow->play();
		}
		cancelInvoke(kStopHealingFx);
		invoke(kStopHealingFx, kHealGlowSeconds, [this] { stopGlow(healingFx); });
	} else {
		PlayTakeDamageSound();
	}
	if (countHealth >= maxCountHealth) {
		cancelInvoke(kStopHealingFx);
		stopGlow(healingFx);
	}
	return countHealth;
}

void SurvivorHuman::Die() {
	if (platform::Animator* model = animator.get()) {
		model->setTrigger("Death_b");
	}
	const GameManager* flow = GameManager::instance.get();
	if (const platform::GameObject* deathFx = flow != nullptr ? flow->heroDeathFxTemplate.get() : nullptr) {
		platform::GameObject& copy =
			world().instantiate(*deathFx, transform().position(), deathFx->transform().rotation());
		const platform::ParticleEffect* effect = copy.getComponentInChildren<platform::ParticleEffect>(true);
		world().destroy(copy, effect != nullptr ? effect->duration() : 0.0f);
	}
	PlayDeathSound();
	// The body model lies where the hero fell for a while; the hero itself goes at once.
	platform::Transform& model = modelTransform();
	if (&model != &transform()) {
		model.setParent(nullptr);
		world().destroy(model.gameObject(), kDeadBodySeconds);
	}
	world().destroy(gameObject());
	if (GameManager* manager = GameManager::instance.get()) {
		manager->DecreaseSurvivor(*this);
	}
}

void SurvivorHuman::PlayDeathSound() {
	SoundManager* sounds = SoundManager::Instance();
	if (sounds == nullptr || deathSounds.empty()) {
		return;
	}
	const int pick = platform::random().range(0, static_cast<int>(deathSounds.size()));
	sounds->PlaySound(deathSounds[static_cast<std::size_t>(pick)], -1.0f);
}

void SurvivorHuman::PlayTakeDamageSound() {
	if (SoundManager* sounds = SoundManager::Instance()) {
		sounds->PlaySurvivorTakeDamage(heroType);
	}
}

void SurvivorHuman::PlayWakeUpFx() {
	if (!healingFx) {
		if (const GameManager* flow = GameManager::instance.get(); flow != nullptr && flow->healingFxTemplate) {
			platform::GameObject& copy = world().instantiate(*flow->healingFxTemplate, &transform());
			healingFx = copy.getComponentInChildren<platform::ParticleEffect>(true);
		}
	}
	if (platform::ParticleEffect* glow = healingFx.get()) {
		glow->play();
	}
	invoke(kStopHealingFx, kWakeUpGlowSeconds, [this] { stopGlow(healingFx); });
}
