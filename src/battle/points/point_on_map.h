#pragma once

#include "platform/scene/object.h"

#include <cstdint>

/// A place marked in a world, arena or PvP scene: where the squad starts, where zombies come from,
/// where survivors, coins and money boxes may lie. It has no behaviour of its own.
class PointOnMap : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The point is used only from this player level on.
	std::int32_t openAtLevel = 1;
	/// The world the point belongs to; 0 or less marks a tutorial point.
	std::int32_t worldNumber = 1;
};
