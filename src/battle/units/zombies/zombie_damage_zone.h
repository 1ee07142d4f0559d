#pragma once

#include "platform/scene/object.h"

namespace platform {
class Collider;
}

/// A trigger volume (on the car) that kills every ordinary zombie entering it; bosses pass unharmed.
class ZombieDamageZone : public platform::Component {
public:
	void onTriggerEnter(platform::Collider& other) override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
};
