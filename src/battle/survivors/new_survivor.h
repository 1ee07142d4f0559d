#pragma once

#include "battle/battle_links.h"
#include "core/save/save_data.h"
#include "platform/scene/object.h"

#include <string>

class SurvivorHuman;

/// A survivor asleep on the map: a hero of `heroType` lies inside, switched off. The first squad member
/// to touch it wakes it; it joins the squad and the sleeping survivor is gone.
class NewSurvivor : public platform::Component, public ClearedOnResetLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Makes the hero inside.
	void start() override;
	void onTriggerEnter(platform::Collider& other) override;

	SaveData::HeroData::HeroType heroType = SaveData::HeroData::HeroType::AUTOMATIC;
	/// The hero made inside it.
	platform::Ref<SurvivorHuman> survivor;
	platform::Ref<platform::Collider> survivorCollider;
	/// Woken already.
	bool complete = false;
	/// Sound name (content/sounds/sounds.json) played when it wakes.
	std::string takeSound = "survivor_take";

	static constexpr const char* kSurvivorTag = "Survivor";

private:
	void wake();
};
