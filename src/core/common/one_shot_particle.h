#pragma once

#include "core/common/particle_system.h"
#include "platform/scene/object.h"

/// Switches its object off when one play of its particle system is over (pooled one-shot effects).
class OneShotParticle : public platform::Component {
public:
	/// Deactivates the object.
	void DisableSelf();

	void onEnable() override;
	void onDisable() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Its particle system, set in the editor.
	platform::Ref<ParticleSystem> ps;
};
