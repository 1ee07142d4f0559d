#pragma once

#include "battle/points/point_on_map.h"

class NewSurvivor;

/// A place where a sleeping survivor may lie. It registers with the spawner when it starts.
class SurvivorSpawn : public PointOnMap {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	void start() override;

	/// No sleeping survivor lies here, the player level reaches openAtLevel and the point is in the
	/// current world.
	bool isReady() const;
	/// A copy of `sleeperTemplate` here, unrotated, kept in newSurvivor.
	void Spawn(const platform::GameObject& sleeperTemplate);

	/// The sleeping survivor lying here, if any.
	platform::Ref<NewSurvivor> newSurvivor;
};
