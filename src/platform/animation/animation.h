#pragma once

// animation/: the state machine, the legacy clip player, clips and tweens with the game's one ease curve.

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/animation/easing.h"
#include "platform/animation/tween.h"
