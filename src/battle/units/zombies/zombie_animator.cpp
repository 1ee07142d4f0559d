/*
 * Builds the state machine for zombie bodies that bring no Animator; the Death trigger leads to
 * the state of the same name.
 */
#include "battle/units/zombies/zombie_animator.h"

platform::AnimatorController zombieAnimatorController() {
	using Type = platform::AnimatorParameterType;
	platform::AnimatorController controller;
	controller.addParameter("Attack", Type::Trigger)
		.addParameter("Death", Type::Trigger)
		.addParameter("Run", Type::Bool);
	controller.addState("Idle").addState("Death");
	controller.addTriggerTransition("Death", "Death");
	return controller;
}
