#pragma once

#include "platform/scene/object.h"

/// A particle effect as game code sees it. The renderer does not draw particle systems yet, so this holds
/// only what game code reads: the length of one play of its main module.
class ParticleSystem : public platform::Component {
public:
	struct MainModule {
		/// Seconds of game time one play lasts.
		float duration = 1.0f;
	};

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	MainModule main;
};
