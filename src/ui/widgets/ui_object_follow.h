#pragma once

#include "platform/scene/object.h"

#include <memory>

/// Keeps its object on a target: after each frame's updates it takes the target's position.
class UIObjectFollow : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void lateUpdate() override;

	platform::Ref<platform::Transform> target;
};
