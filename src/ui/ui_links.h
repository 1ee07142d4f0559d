#pragma once

#include "platform/scene/object.h"

#include <cstdint>
#include <string>
#include <vector>

struct Survivors;

// What the menus ask of screens and parts that other parts build. Each interface is implemented by one
// component of its part (named beside it); the menus find it in the loaded scenes (findLink) or on a
// known object (linkOn) at each call and do without it while nothing implements it.

/// An in-run booster button (AbilityButton).
class BoosterButtonLink {
public:
	virtual ~BoosterButtonLink() = default;
	/// Ends a running cooldown, hides its overlay and shows its charges again.
	virtual void Reset() = 0;
	/// AbilityButton.isWait: a booster cooldown is running (shared by all booster buttons).
	virtual bool isWait() const = 0;
};

/// The hero upgrade list of the heroes panel (UISurvivorUpgradePanel).
class HeroListLink {
public:
	virtual ~HeroListLink() = default;
	virtual void UpdateAllContent() = 0;
	/// The upgrade buttons' enabled state after a gold change.
	virtual void UpdateInactiveButton() = 0;
	/// The hero preview cameras on or off.
	virtual void ActivateHeroCams(bool on) = 0;
	/// The new-hero popup shows this hero's picture.
	virtual void SetOpenedheroIcon(const Survivors& hero) = 0;
	/// The unlock animation of the last hero shown has finished.
	virtual bool animationCompleted() const = 0;
	/// Plays the unlock animation of the last hero shown.
	virtual void AnimateLastheroOpened() = 0;
	/// Whether the player may scroll the list (locked during the upgrade tutorial).
	virtual void SetScrollLocked(bool locked) = 0;
	/// Draws a new free-upgrade offer.
	virtual void SetRandomVideo() = 0;
};

/// The heroes panel's switch between its heroes and skills sides (SwitchButtonUpgrade).
class HeroScreenSwitchLink {
public:
	virtual ~HeroScreenSwitchLink() = default;
	/// Shows the heroes side.
	virtual void HerosBtnClick() = 0;
};

/// The hero card (HeroInfo).
class HeroCardLink {
public:
	virtual ~HeroCardLink() = default;
	virtual void SetIsLocked(bool isLocked) = 0;
};

/// The shop popup (UIPopupShop).
class ShopLink {
public:
	virtual ~ShopLink() = default;
	virtual void UpdateBoosters() = 0;
	/// Opens the shop at its gems.
	virtual void ScrollToGems() {}
};

/// The rate-us popup (UIRateUs).
class RateUsLink {
public:
	virtual ~RateUsLink() = default;
	virtual void Show() = 0;
};

/// Where the story run stands toward its next boss (WavesManager).
class BossProgressLink {
public:
	virtual ~BossProgressLink() = default;
	/// A boss is in play.
	virtual bool bossInDaHause() const = 0;
	/// The run's points when the last boss died.
	virtual float bossDeadAtPoints() const = 0;
	/// Points from the last boss to the next; 0 or less when no further boss is due in this world.
	virtual float GetNextBossTargetPoints() const = 0;
};

/// The achievement list (UIAchievementsPanel).
class AchievementListLink {
public:
	virtual ~AchievementListLink() = default;
	virtual void UpdateAllContent() = 0;
};

/// The wanted list of bosses (UIWantedList).
class WantedListLink {
public:
	virtual ~WantedListLink() = default;
	virtual void PrepareForGameplay() = 0;
	virtual void UpdateAll() = 0;
	/// `popupsShown`: the popups layer opened (the new-boss effect stops) or closed (it plays while bosses
	/// wait to be claimed).
	virtual void UpdateNewBossFx(bool popupsShown) = 0;
};

/// The game-over screens (GameOverManager).
class GameOverScreensLink {
public:
	virtual ~GameOverScreensLink() = default;
	/// A game-over screen is open.
	virtual bool gameOverOpened() const = 0;
	virtual void setGameOverOpened(bool opened) = 0;
	/// Fills the screen of the current mode.
	virtual void SetGameOverMenu(double newcoins, std::int32_t newGrumblers, std::int32_t exp, std::int64_t score,
								 std::int32_t time) = 0;
};

/// The end-of-run present chooser (UIPresentController).
class PresentChooserLink {
public:
	virtual ~PresentChooserLink() = default;
	/// Offers a present for a run that earned `coins`, switching the menu to "Present" or "GameOver".
	virtual void TryToShowPresent(std::int32_t coins) = 0;
};

/// Idle income and the money multiplier (DataUpdateManager).
class IncomeLink {
public:
	virtual ~IncomeLink() = default;
	/// Arms the idle-income check at launch.
	virtual void StartUpdate() = 0;
	/// Idle income and the multiplier after a return to the menu or a reconnection.
	virtual void UpdateAfterConnect() = 0;
};

/// The money multiplier's button and popup (VideoMultiplier).
class MultiplierLink {
public:
	virtual ~MultiplierLink() = default;
	virtual void UpdatePercentage() = 0;
};

/// The ranked-modes popup (UIRatingGames).
class RankedModesLink {
public:
	virtual ~RankedModesLink() = default;
	/// Its league tutorial is showing (the back key leaves the popups layer open).
	virtual bool IsTutorial() const = 0;
};

/// The PvP lobby (UIConnectBattle): while it is shown the back key leaves the popups layer open.
class LobbyLink {
public:
	virtual ~LobbyLink() = default;
};

/// The car of the car mode (CarControll), as the car HUD reads it.
class CarLink {
public:
	virtual ~CarLink() = default;
	/// CarControll.countGasInHands: the canisters the squad carries.
	virtual std::int32_t countGasInHands() const = 0;
};

/// An on-screen target marker (BasePointer and its car, fuel and PvP kinds).
class ScreenMarkerLink {
public:
	virtual ~ScreenMarkerLink() = default;
	/// The screen margins the marker keeps at the top and bottom.
	virtual void setScreenMargins(float top, float bottom) = 0;
	virtual void StartPointer() = 0;
};

/// The first of the components on `object` that implements I, or nullptr.
template <class I> I* linkOn(const platform::GameObject& object) {
	for (const auto& component : object.components()) {
		if (I* link = dynamic_cast<I*>(component.get())) {
			return link;
		}
	}
	return nullptr;
}
