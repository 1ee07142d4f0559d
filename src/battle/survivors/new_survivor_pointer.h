#pragma once

#include "arena_pvp/markers/base_pointer.h"

/// The HUD marker toward the nearest survivor point where a sleeping survivor waits.
class NewSurvivorPointer : public BasePointer {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	void fixedUpdate() override;
};
