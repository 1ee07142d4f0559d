#pragma once

#include "battle/battle_links.h"
#include "core/save/save_data.h"
#include "platform/scene/object.h"

class SurvivorHuman;

/// A new survivor dropping by parachute onto the squad. It homes in on the camera target and lets its
/// hero go once it is low enough; while one is in the air the squad is not lost. A return to the idle
/// world removes it with its hero.
///
/// It flies on its own, with no physics body: nothing on the ground can hold it up.
class Parashute : public platform::Component, public ParachuteLink, public ClearedOnResetLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Makes the hero under survivorPlace.
	void start() override;
	void fixedUpdate() override;

	/// The kind of the hero it carries (the spawner draws it).
	SaveData::HeroData::HeroType heroType = SaveData::HeroData::HeroType::AUTOMATIC;
	platform::Ref<SurvivorHuman> survivor;
	/// Where the hero hangs; the parachute itself when unset.
	platform::Ref<platform::Transform> survivorPlace;
	/// Metres per second.
	float speed = 10.0f;
	/// At or below this height the hero is let go.
	float landingHeight = 0.5f;
	/// Let go after this many seconds of flight whatever happens, so a run is never kept alive forever.
	float maxFlightSeconds = 5.0f;

private:
	void release();

	float m_flown = 0.0f;
};
