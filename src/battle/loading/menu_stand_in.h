#pragma once

#include "battle/battle_links.h"
#include "core/data/hub_links.h"
#include "platform/scene/object.h"

class Loading;

/// Stands in the main scene for the menu and HUD controller until that exists: it registers with the
/// data hub when it starts (so the boot screen can fade) and shows and ends the in-game loading overlay
/// for the game flow. Every other menu call does nothing.
class MenuStandIn : public platform::Component, public MenuLink, public MenuFlowLink {
public:
	void start() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The overlay it shows and ends.
	platform::Ref<::Loading> loadingScreen;

	// MenuFlowLink.
	void Loading(bool show) override;
	void GameOver() override {}
	void WinArena() override {}
	void DailyBossComplete() override {}
	void StartArena() override {}
	void StartPVP() override {}
	void ChangeAnimationState(std::string_view) override {}
	void RefreshProgressToBoss() override {}

	// MenuLink.
	void UpdateMoney() override {}
	void UpdateMoney(double) override {}
	void UpdateGems() override {}
	void CheckOpenedHeroes() override {}
	void UpdateMenuContent() override {}
	void SetGameOverMenu(double, std::int32_t, std::int32_t, std::int64_t, std::int32_t) override {}
	void SetRandomVideo() override {}
	void UpdateBoosters() override {}
	void SetIsLocked(bool) override {}
	void hideNewSecret() override {}
};
