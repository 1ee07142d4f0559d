#pragma once

#include "battle/points/point_on_map.h"

#include <string>

/// Where a coin of a story run may lie.
class MoneyCoinSpawn : public PointOnMap {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
};

/// Where the run's money box may stand; its hint points the player to the day's secret box.
class MoneyBoxSpawn : public PointOnMap {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// English hint text, localised when shown.
	std::string helpText;
};

/// Whether a point may be used now: the player level is at least its openAtLevel and it belongs to the
/// current world.
bool isUsablePoint(const PointOnMap& point);
