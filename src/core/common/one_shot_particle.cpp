#include "core/common/one_shot_particle.h"

#include "platform/base/log.h"

void OneShotParticle::DisableSelf() {
	gameObject().setActive(false);
}

void OneShotParticle::onEnable() {
	const ParticleSystem* system = ps.get();
	if (system == nullptr) {
		platform::logWarning("OneShotParticle on " + gameObject().name() + " has no particle system");
		return;
	}
	invoke("DisableSelf", system->main.duration, [this] { DisableSelf(); });
}

void OneShotParticle::onDisable() {
	// A pooled effect reused soon after an early switch-off must not be cut short by the old call.
	cancelInvoke();
}
