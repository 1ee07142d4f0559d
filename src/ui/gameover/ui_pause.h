#pragma once

#include "platform/scene/object.h"

#include <memory>

/// The pause popup of the run HUD.
class UIPause : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	/// The give-up button: the run ends as a lost one.
	void GameOver();
};
