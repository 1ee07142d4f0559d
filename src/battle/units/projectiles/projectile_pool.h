#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"

// Fired projectiles come from the pool manager's bullet pools (ObjectPooler, one pool per template) and
// go back to it hidden, so that a battle makes no new objects per shot once its pools have grown. A
// projectile is taken at its muzzle, given its damage, then launched: every FiredPart on its root object
// runs its start step.

/// A part of a projectile that starts over each time its projectile is fired.
class FiredPart {
public:
	virtual ~FiredPart() = default;
	/// The start step: the projectile stands at its muzzle with its damage.
	virtual void Launch() = 0;
};

/// A projectile of `projectileTemplate` from its pool at a place, not launched yet. The pool manager is
/// made when the scene has none.
platform::GameObject* takeProjectile(platform::GameObject& projectileTemplate, platform::Vec3 position,
									 platform::Quat rotation);
/// Runs the start step of every FiredPart on the projectile's root object.
void launchProjectile(platform::GameObject& projectile);
/// Hides a projectile, or a part of one (a shell's pellet), until it is fired again; a projectile that
/// came from no pool and is part of nothing is destroyed.
void releaseProjectile(platform::GameObject& projectile);
