#pragma once

#include "core/data/hub_links.h"
#include "platform/base/math.h"

#include <string_view>

namespace platform {
class GameObject;
}

// What the fighters ask of the game around them, in one place: the mode, the tutorial, the camera
// target, the tags of zombies. Without a game-flow controller (tests of single units) the mode is the
// idle one and no tutorial runs.

/// Tags that mark a zombie; weapons hit only objects carrying one of them.
inline constexpr std::string_view kZombieTag = "Dazuzi";
inline constexpr std::string_view kZombieBossTag = "ZombieBoss";
inline constexpr std::string_view kSurvivorTag = "Survivor";
inline constexpr std::string_view kGroundTag = "Ground";
/// The physics layer of zombies, which the target searches look at.
inline constexpr std::string_view kZombieLayer = "Dazuzi";

GameFlowLink::GameModes unitGameMode();
bool inPvpMode();
/// Whether a first-run tutorial run is in progress.
bool tutorialRunning();
/// Whether `object` is tagged as a zombie or a boss.
bool isZombieTagged(const platform::GameObject& object);
/// Whether `point` is nearer than `distance` to the camera target; true when the scene has none, so
/// effects still show in scenes without a squad.
bool nearCameraTarget(platform::Vec3 point, float distance);

namespace platform {
class Collider;
}

/// The unit a collider belongs to: the object of its rigid body, else its own object.
platform::GameObject& unitObjectOf(const platform::Collider& collider);
