/*
 * Builds a controller from a table of typed parameters, then adds two states and the trigger that
 * joins them. No transition leads out of Death, so the table gives no way back to Idle.
 */
#include "battle/units/heroes/hero_animator.h"

#include <array>
#include <string_view>
#include <utility>

platform::AnimatorController heroAnimatorController() {
	using Type = platform::AnimatorParameterType;
	// The array size must match the rows: a missing row would leave an entry with an empty name.
	static constexpr std::array<std::pair<std::string_view, Type>, 11> kParameters = {{
		{"Animation_int", Type::Int},
		{"WeaponType_int", Type::Int},
		{"Shoot_b", Type::Bool},
		{"FullAuto_b", Type::Bool},
		{"Shoot", Type::Bool},
		{"Rest", Type::Bool},
		{"Speed_f", Type::Float},
		{"Body_Horizontal_f", Type::Float},
		{"Body_Vertical_f", Type::Float},
		{"Head_Horizontal_f", Type::Float},
		{"Death_b", Type::Trigger},
	}};
	platform::AnimatorController controller;
	for (const auto& [name, type] : kParameters) {
		controller.addParameter(std::string(name), type);
	}
	controller.addState("Idle").addState("Death");
	controller.addTriggerTransition("Death_b", "Death");
	return controller;
}
