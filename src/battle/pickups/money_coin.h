#pragma once

#include "battle/pickups/pickup_effects.h"

/// A gold coin lying on the map during a story run; the first hero to touch it takes it for the run's
/// gold counter.
class MoneyCoin : public BasePickUp {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

protected:
	bool Collect() override;
};
