#pragma once

#include "core/data/hub_links.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <memory>

/// An object shown from a player level on; the data hub hands it the level.
class HidingObject : public platform::Component, public HidingObjectLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Shown exactly when `playerLevel` is at least showOnLevel.
	void UpdateObject(std::int32_t playerLevel) override;

	std::int32_t showOnLevel = 1;
};
