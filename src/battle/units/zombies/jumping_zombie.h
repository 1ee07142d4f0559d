#pragma once

#include "battle/units/layer_set.h"
#include "battle/units/zombies/zombie_human.h"

/// A zombie that leaps at its target along an arc when the way is clear and it is neither too near nor
/// too far.
class JumpingZombie : public ZombieHuman {
public:
	/// The chase, then the jump test.
	void PhysicsStep() override;
	/// Ends the cool-down after a jump (a delayed call by name).
	void ReadyToThrow();

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	bool readyToThrow = true;
	/// Seconds before the next jump may start.
	float jumpDelay = 1.0f;
	/// Jumps start only nearer than this to the target (and farther than 3), metres.
	float jumpDistance = 10.0f;
	/// Layers that block a jump.
	LayerSet maskJumpZombie;
};
