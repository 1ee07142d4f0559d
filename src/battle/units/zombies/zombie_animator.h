#pragma once

#include "platform/animation/animator.h"

/// The zombies' state machine: the triggers "Attack" and "Death" and the bool "Run"; the body lies down
/// in the state "Death".
platform::AnimatorController zombieAnimatorController();
