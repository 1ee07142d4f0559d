#pragma once

#include "platform/scene/object.h"

#include <memory>

/// Pops its object in each time it is shown: scale 0.2, then a smooth scale to 1 over 0.2 s.
class TextScaler : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void onEnable() override;

	float startScale = 0.2f;
	float seconds = 0.2f;
};
