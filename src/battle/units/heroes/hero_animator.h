#pragma once

#include "platform/animation/animator.h"

/// The state machine of a hero's body model: the parameters the heroes drive (weapon number, shooting,
/// speed, aiming floats, the death trigger) and the two states they need, standing and dead.
platform::AnimatorController heroAnimatorController();
