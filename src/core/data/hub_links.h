#pragma once

#include "core/save/save_data.h"

#include <cstdint>
#include <string>

namespace platform {
class GameObject;
}

// What the data hub asks of objects that other subsystems build. Each interface is implemented by
// one component of that subsystem (named beside it); the hub finds it in the loaded scenes or keeps it
// in a LinkRef, and does nothing when there is none.

/// The main menu and HUD controller (Dazuzi.GUI) and the screens it reaches.
class MenuLink {
public:
	virtual ~MenuLink() = default;
	/// The gold label from the saved gold.
	virtual void UpdateMoney() = 0;
	/// The in-run gold counter shows this amount.
	virtual void UpdateMoney(double amount) = 0;
	virtual void UpdateGems() = 0;
	/// Opens and announces the heroes whose rule is met.
	virtual void CheckOpenedHeroes() = 0;
	virtual void UpdateMenuContent() = 0;
	/// Fills the game-over screen of the current mode (GameOverManager.SetGameOverMenu).
	virtual void SetGameOverMenu(double newcoins, std::int32_t newGrumblers, std::int32_t exp, std::int64_t score,
								 std::int32_t time) = 0;
	/// The hero screen draws a new free-upgrade offer (UISurvivorUpgradePanel.SetRandomVideo).
	virtual void SetRandomVideo() = 0;
	/// The shop refreshes its booster counts (UIPopupShop.UpdateBoosters).
	virtual void UpdateBoosters() = 0;
	/// The hero card's locked or opened layout (HeroInfo.SetIsLocked).
	virtual void SetIsLocked(bool isLocked) = 0;
	/// Hides the menu's secret money-box marker (newSecret).
	virtual void hideNewSecret() = 0;
	/// Shows the menu's secret money-box marker (newSecret).
	virtual void showNewSecret() {}
	/// The secret button's state machine bool "IsOpened".
	virtual void setSecretOpened(bool opened) {}

	/// A new hero was announced since the run began; the hub clears it at every run start.
	bool isnewHeroOpened = false;
};

/// The game-flow controller (GameManager).
class GameFlowLink {
public:
	enum class GameModes : std::int32_t { Idle = 0, GamePlay = 1, Arena = 2, DailyBoss = 3, PVP = 4 };

	virtual ~GameFlowLink() = default;
	virtual GameModes currentMode() const = 0;
	/// Points of the current run (GameManager.Points).
	virtual float runPoints() const = 0;
	/// The run clock in whole seconds (GameManager.inGameTime).
	virtual std::int32_t runSeconds() const = 0;
	/// Back to the idle world: units removed, squad placed again.
	virtual void Reset() = 0;
	/// The in-run hero upgrade effect (GameManager.inGameUpgrade); nullptr when there is none.
	virtual const platform::GameObject* upgradeEffectTemplate() const = 0;
	/// The world-space reward text (GameManager.floatingTextTemplate); nullptr when there is none.
	virtual const platform::GameObject* floatingTextTemplateObject() const = 0;
};

/// A world-space reward text (FloatingText).
class FloatingTextLink {
public:
	virtual ~FloatingTextLink() = default;
	/// Shows the text and starts its rising animation.
	virtual void StartBaseAnimation(const std::string& text) = 0;
	/// The same for a boss's bounty.
	virtual void StartBossAnimation(const std::string& text) { StartBaseAnimation(text); }
};

/// A hero unit of the squad (SurvivorHuman).
class HeroUnitLink {
public:
	virtual ~HeroUnitLink() = default;
	virtual SaveData::HeroData::HeroType heroKind() const = 0;
	/// Damage of one shot (SurvivorHuman.heroDamage).
	virtual void setHeroDamage(float damage) = 0;
	virtual void CalculateShootDelay() = 0;
};

/// A barrier that opens at a player level (ClosedWall).
class ClosedWallLink {
public:
	virtual ~ClosedWallLink() = default;
	virtual void Check(std::int32_t playerLevel) = 0;
	/// Re-localises the unlock text.
	virtual void UpdateText() = 0;
};

/// An object shown from a player level on (HidingObject).
class HidingObjectLink {
public:
	virtual ~HidingObjectLink() = default;
	virtual void UpdateObject(std::int32_t playerLevel) = 0;
};

/// The leaderboard (LeaderboardManager).
class LeaderboardLink {
public:
	virtual ~LeaderboardLink() = default;
	virtual void PostScoreOnLeaderBoard(std::int64_t score) = 0;
};

/// The offline-income and multiplier manager (DataUpdateManager).
class IncomeUpdateLink {
public:
	virtual ~IncomeUpdateLink() = default;
	/// Restores the live multiplier from the preferences and restarts its countdown.
	virtual void StartUpdateMoneyMultiplier() = 0;
};

/// The secret money-box spawner (MoneyBoxManager).
class MoneyBoxLink {
public:
	virtual ~MoneyBoxLink() = default;
	virtual void TrySpawnBox() = 0;
};

/// The boot loading screen (LoadingScene).
class LoadingSceneLink {
public:
	virtual ~LoadingSceneLink() = default;
	virtual void StartLoading() = 0;
};

/// The passive-ability manager (PassiveAbilitiesManager) and its shared bonuses (BonusHelper).
class PassiveAbilitiesLink {
public:
	virtual ~PassiveAbilitiesLink() = default;
	/// Builds the ability records from the saved levels.
	virtual void Initialize() = 0;
	/// Gold ability bonus + (the live money multiplier - 1).
	virtual float GoldBonus() const = 0;
	virtual float DamageBonus() const = 0;
	virtual float AttackSpeedBonus() const = 0;
	virtual float GetCriticalHitChance() const = 0;
};
