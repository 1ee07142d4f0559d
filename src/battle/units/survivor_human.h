#pragma once

#include "battle/units/base_human.h"
#include "core/save/save_data.h"

/// A hero of the squad. The heroes' own behaviour (running, shooting, sounds) belongs here; the game
/// flow lists every live hero in GameManager.survivors and relies only on what is declared now.
class SurvivorHuman : public BaseHuman {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Lists the hero with the game flow (GameManager.AddSurvivor).
	void start() override;

	/// The hero kind (decides damage, weapon animation and voice).
	SaveData::HeroData::HeroType heroType = SaveData::HeroData::HeroType::AUTOMATIC;

	/// Running-speed factors shared by all heroes: the car mode's fuel cans and the speed booster.
	/// Both are set back to 1 when the game returns to the idle world.
	static inline float moveForceArenaMultiplier = 1.0f;
	static inline float moveForceAbilityMultiplier = 1.0f;
};
