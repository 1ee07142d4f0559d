#pragma once

// Animation: the state machine, the legacy clip player, clips and tweens with the game's one ease curve.

#include "platform/animation_clip.h"
#include "platform/animator.h"
#include "platform/clip_player.h"
#include "platform/easing.h"
#include "platform/tween.h"
