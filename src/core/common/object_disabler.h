#pragma once

#include "platform/scene/object.h"

/// Switches its object off `time` seconds of game time after each activation (pooled effects, labels).
class ObjectDisabler : public platform::Component {
public:
	/// Deactivates the object.
	void DisableSelf();

	void onEnable() override;
	void onDisable() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Seconds, set in the editor.
	float time = 0.0f;
};
