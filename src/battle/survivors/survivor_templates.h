#pragma once

#include "core/save/save_data.h"
#include "platform/scene/object.h"

class SurvivorHuman;

/// The hero template of a kind (the hub's template name under templates/heroes/); nullptr without one.
const platform::GameObject* survivorTemplate(SaveData::HeroData::HeroType kind);

/// A hero made from its kind's template as a child of `parent` at local position 0, its body unrotated,
/// with its hero component, collider and navigation agent switched off so that it neither runs, aims
/// nor counts as a squad member; `lying` lays its figure down (asleep). nullptr without a template.
SurvivorHuman* createDormantHero(SaveData::HeroData::HeroType kind, platform::Transform& parent, bool lying);

/// Wakes a dormant hero: moved under the heroes' parent on the ground, unrotated, its parts switched on, listed with
/// the game flow at once (a squad whose last member dies in the same frame is not lost).
void wakeHero(SurvivorHuman& hero);
