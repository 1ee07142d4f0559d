#pragma once

#include "battle/battle_links.h"
#include "platform/scene/object.h"

#include <memory>
#include <string>

/// The run HUD as the boosters and the bosses reach it: it answers for the menu controller beside it,
/// whose own field `pauseReady` keeps the link's question of that name off the controller itself.
class RunHud : public platform::Component, public RunHudLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	bool pauseReady() const override;
	void RefreshBossHealth(float maximum, float health, const std::string& bossName) override;
};
