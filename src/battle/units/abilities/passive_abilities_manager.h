#pragma once

#include "battle/units/abilities/ability_data.h"
#include "battle/units/abilities/bonus_helper.h"
#include "core/data/hub_links.h"
#include "platform/scene/object.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The four passive abilities bought with gems between runs: reads their price and bonus tables once the
/// save record is loaded, keeps one record per ability and upgrades them. Lives in the loading scene and
/// stays across scenes beside the data hub, which finds it there; a later copy destroys its object.
class PassiveAbilitiesManager : public platform::Component, public PassiveAbilitiesLink {
public:
	/// The order of the table lines and of the ability screen.
	static constexpr std::array<PassiveAbilityTypes, 4> sequence = {
		PassiveAbilityTypes::CriticalHit, PassiveAbilityTypes::Gold, PassiveAbilityTypes::AttackSpeed,
		PassiveAbilityTypes::Damage};

	/// Shared; none until the abilities are read (every bonus then counts as 0).
	static inline std::optional<BonusHelper> bonusHelper;
	static inline platform::Ref<PassiveAbilitiesManager> instance;

	void awake() override;
	void onDestroy() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Builds the records from the tables and the shared bonuses. A table of the wrong shape stops the
	/// start like the hub's own tables do.
	void Initialize() override;
	/// Initialize on table texts given here instead of the named text assets; false (logged, quit asked
	/// with exit code 1) when a table does not have the expected shape.
	bool InitializeFrom(std::string_view priceText, std::string_view bonusText);
	/// True when the ability went up one level (paid in gems, saved, shot delays recomputed).
	bool UpgradeAbility(PassiveAbilityTypes type);
	/// The record of that type, or nullptr before Initialize.
	AbilityData* GetAbility(PassiveAbilityTypes type);

	// PassiveAbilitiesLink: the shared bonuses, 0 (gold: the multiplier alone) before they are read.
	float GoldBonus() const override;
	float DamageBonus() const override;
	float AttackSpeedBonus() const override;
	float GetCriticalHitChance() const override;

	/// Level cap of every ability.
	std::int32_t maxAbilityLevel = 10;
	/// Text assets: gem prices (whole numbers) and bonuses (fractions), one line per ability of `sequence`,
	/// maxAbilityLevel + 1 cells each.
	std::string abilityPrice = "abilityPrice";
	std::string abilityBonus = "abilityBonus";

	std::vector<AbilityData> abilityDatas;
};
