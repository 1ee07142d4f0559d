// What the battle benchmarks share: the hero kinds' templates, and a game manager of a story run already
// under way with nothing of the flow's own (waves, squad placement, the run clock) ticking, so a frame
// times only the battle.

#pragma once

#include "battle/flow/game_manager.h"
#include "platform/scene/world.h"

#include <array>

constexpr std::array<const char*, 9> kHeroTemplates = {
	"heroes/SurvivorAutomatic", "heroes/SurvivorShotgun", "heroes/SurvivorMedic",
	"heroes/SurvivorSniper",	"heroes/SurvivorCook",	  "heroes/SurvivorMiner",
	"heroes/SurvivorRpg",		"heroes/SurvivorSmg",	  "heroes/SurvivorPistol",
};

inline GameManager& makeQuietStoryFlow(platform::World& world) {
	platform::GameObject& flowObject = world.createObject("GameManager");
	flowObject.setActive(false);
	GameManager& flow = flowObject.addComponent<GameManager>();
	flow.setEnabled(false);
	flowObject.setActive(true);
	flow.isTutorialNow = false;
	flow.currentGameMode = GameManager::GameModes::GamePlay;
	return flow;
}
