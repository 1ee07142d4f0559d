#pragma once

#include "core/data/hub_links.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class Transform;
}

// What the waves read of the rest of the game, with the answers they take when a part is missing
// (tests and scenes without a game-flow controller or a data hub).
namespace wave_context {

/// GameManager.currentGameMode; Idle without a controller.
GameFlowLink::GameModes mode();
/// The player level; 1 without a data hub.
std::int32_t playerLevel();
/// GameManager.currentWorldNumber: the world whose points apply (0 in the daily fight); 1 without a controller.
std::int32_t pointWorld();
/// The world whose tables apply (the stored world in the daily fight); 1 without a controller.
std::int32_t dataWorld();
/// GameManager.Points; 0 without a controller.
float runPoints();
/// A first-run tutorial run is on.
bool tutorialRun();
/// The live zombies listed with the game flow.
std::int32_t listedZombies();
/// The parents of spawned zombies and effects; nullptr when the scene has none.
platform::Transform* zombiesParent();
platform::Transform* fxParent();

/// Element `index` of a per-level or per-world list; nullopt outside it.
template <class T> std::optional<T> entry(const std::vector<T>& list, std::int32_t index) {
	if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
		return std::nullopt;
	}
	return list[static_cast<std::size_t>(index)];
}

} // namespace wave_context
