#pragma once

// How content writes animation clips and state machines (the Animator and ClipPlayer kinds).
//
//     {"component": "ClipPlayer", "clips": [
//         {"name": "Show", "length": 0.3, "tracks": [
//             {"path": "Panel", "property": "Scale", "keys": [[0, 0.8], [0.3, 1]]},
//             {"path": "", "property": "Alpha", "keys": [[0, 0], [0.3, 1]]}]}]}
//
//     {"component": "Animator", "updateMode": "UnscaledTime", "controller": {
//         "parameters": [{"name": "MainMenu", "type": "Trigger"}],
//         "states": [{"name": "Flicker", "clip": "Flicker"}, {"name": "Menu", "clip": "Menu"}],
//         "defaultState": "Flicker",
//         "transitions": [{"to": "Menu", "conditions": [{"parameter": "MainMenu"}]},
//                         {"from": "Menu", "to": "Flicker", "exitTime": 1}],
//         "clips": [...]}}
//
// A track's keys are [time, value] pairs in seconds; its path names objects below the animated one
// ("" for itself). A transition without "from" may leave any state. Reading checks that states,
// parameters and clips that are named exist.

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/base/math.h"

#include <string>
#include <vector>

namespace platform {

class KindRegistry;

/// A clip track as content writes it.
struct ClipTrackContent {
	std::string path;
	ClipProperty property = ClipProperty::Alpha;
	/// [time, value] pairs.
	std::vector<Vec2> keys;
};

/// A clip as content writes it.
struct ClipContent {
	std::string name;
	float length = 0.0f;
	bool loop = false;
	std::vector<ClipTrackContent> tracks;

	AnimationClip toClip() const;
};

struct AnimatorParameterContent {
	std::string name;
	AnimatorParameterType type = AnimatorParameterType::Trigger;
};

/// A state machine as content writes it.
struct AnimatorControllerContent {
	std::vector<AnimatorParameterContent> parameters;
	std::vector<AnimatorState> states;
	std::string defaultState;
	std::vector<AnimatorTransition> transitions;
	std::vector<ClipContent> clips;

	AnimatorController toController() const;
};

/// Adds the Animator and ClipPlayer kinds.
void registerAnimationKinds(KindRegistry& registry);

} // namespace platform
