#pragma once

#include "platform/scene/object.h"

#include <vector>

class BaseHuman;

/// A flame zone: a trigger volume that, while it is switched on, burns every zombie standing in it for
/// `damage` every `damageDelay` s (the first time one period after it was switched on). Its damage is its
/// own: no hero level, bonus or critical roll applies.
class Flame : public platform::Component {
public:
	/// Burns each unit in `targets`, in order, skipping those that are gone.
	void ApplyDamage();

	void onEnable() override;
	void onDisable() override;
	void onTriggerEnter(platform::Collider& other) override;
	void onTriggerExit(platform::Collider& other) override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	float damage = 10.0f;
	float damageDelay = 0.25f;
	/// The zombies inside the zone.
	std::vector<platform::Ref<BaseHuman>> targets;
};
