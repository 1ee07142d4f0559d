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

/// The layout of the whole-battle step, which the physics library comparison repeats on each library.
namespace battle_layout {
/// The zombie kinds, in the order they are handed out.
constexpr std::array<const char*, 4> kZombieTemplates = {
	"zombies/ZombieNormal0",
	"zombies/ZombieCop1",
	"zombies/ZombieNormal3",
	"zombies/ZombieFlag2",
};
/// Heroes per battle at most; three heroes to four zombies.
constexpr int kBattleHeroes = 30;
constexpr float kHeroShare = 3.0f / 7.0f;
/// Ground per hero in a squad's disc and per zombie in the ring around it, square metres.
constexpr float kSquadAreaPerHero = 1.6f;
constexpr float kHordeAreaPerZombie = 6.0f;
/// Metres between the centres of neighbouring battles.
constexpr float kBattleSpacing = 70.0f;
} // namespace battle_layout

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
