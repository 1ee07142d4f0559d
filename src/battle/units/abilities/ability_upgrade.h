#pragma once

#include "core/save/enum_fields.h"
#include "core/save/passive_ability_types.h"
#include "platform/scene/object.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_selectable.h"

#include <string>

class AbilityData;

/// One ability row of the developer panel.
struct AbilityUpgrade {
	PassiveAbilityTypes abilityType = PassiveAbilityTypes::AttackSpeed;
	platform::Ref<platform::Text> dataText;
	platform::Ref<platform::Button> upgradeButton;
	platform::Ref<platform::Button> buttonReset;

	/// The row's text for the ability's current level.
	static std::string RowText(const AbilityData& ability);
	/// Writes RowText of the manager's record into dataText; nothing before the abilities are read.
	void UpdateText() const;
};

/// Rows of a developer panel are written in content as records of these fields.
template <> struct platform::RecordFields<AbilityUpgrade> {
	static std::vector<FieldDecl> fields() {
		return {field("abilityType", &AbilityUpgrade::abilityType), field("dataText", &AbilityUpgrade::dataText),
				field("upgradeButton", &AbilityUpgrade::upgradeButton),
				field("buttonReset", &AbilityUpgrade::buttonReset)};
	}
};
