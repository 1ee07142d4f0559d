#pragma once

#include "platform/scene/object.h"

/// The boot scene's only behaviour: when it starts it waits 1 s of real time, then loads the scene at
/// build index 1 (the loading scene) in place of the splash.
class Splash : public platform::Component {
public:
	void start() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

private:
	platform::Routine waitAndLoad();
};
