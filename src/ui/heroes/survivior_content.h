#pragma once

#include "core/data/game_kinds.h"
#include "platform/scene/object.h"
#include "ui/heroes/hero_upgrade.h"
#include "ui/list/ui_scroll_cell.h"

#include <cstdint>
#include <memory>
#include <string>

class HeroInfo;
struct Survivors;

namespace platform {
class Animator;
class Button;
class Image;
class RectTransform;
class Text;
} // namespace platform

/// One cell of the hero upgrade list, for the hero definition at its index: portrait, name, level, perk
/// progress, power and cost, the paid upgrade, the free upgrade of a rewarded video when the list gave
/// this cell the offer, and the locked looks of heroes not opened yet (by level, or a live countdown to
/// their day). The saved record is looked up by the hero's type at each use.
class SurviviorContent : public UIScrollCell {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void onDisable() override;

	void SetContent(std::int32_t index) override;
	/// Redraws every text and state from the saved record.
	void UpdateContent();
	/// The upgrade asked for by the cell, the card, the panel or the gold trade; `rewarded` asks for the
	/// free video upgrade.
	void Upgrade(bool rewarded);
	/// The paid step and what follows it on the screens; without the gold, nothing is charged.
	hero_upgrade::Purchase BuyLevel();
	/// One level more and what follows it on the screens; false when the hero could not be raised.
	bool IncreaseLevel(bool rewarded);
	float GetLevelPower(std::int32_t level) const;
	bool IsEnoughMoney() const;
	/// The upgrade button's look for the gold there is now.
	void UpdateInactiveButton();
	/// Shows or withdraws the free-upgrade offer; true when it is now offered (opened and below the top).
	bool SetVideoButton(bool active);
	bool IsVideoAvailable() const { return canMakeVideoUpgrade; }
	void SetPerk(std::int32_t level);
	void DisableCharacter(bool isOpened);
	void SetLocalizedText();
	/// The portrait is a picture; there is no camera to keep on.
	void ActivateCamera(bool active);
	/// A tap on the cell: the hero panel shows this hero once it has been opened.
	void OnContentClick();
	/// The info button: the hero panel and the card for this hero.
	void OpenHeroInfo(bool isLocked);

	/// The definition shown, or nullptr before SetContent.
	const Survivors* definition() const;
	HeroKind type = HeroKind::AUTOMATIC;
	std::int32_t level() const;
	bool opened() const;
	bool atTop() const;
	/// The cell's power text with the next level's gain ("<color=#ffffff>P</color>+G"), or without it.
	std::string PowerText(bool withGain) const;
	/// Localised texts of the definition.
	std::string localizedName() const;

	// Scene references.
	platform::Ref<HeroInfo> heroInfo;
	platform::Ref<platform::Image> heroIcon;
	platform::Ref<platform::Text> heroNameText;
	platform::Ref<platform::Text> costText;
	platform::Ref<platform::Text> levelText;
	platform::Ref<platform::Button> upgradeButton;
	/// The portrait.
	platform::Ref<platform::Image> rawImage;
	platform::Ref<platform::GameObject> upgradeFX;
	platform::Ref<platform::Animator> upgradeButtonAnimator;
	platform::Ref<platform::RectTransform> imageLevel;
	platform::Ref<platform::Image> imagePerkFillBar;
	platform::Ref<platform::Image> imagePerk;
	platform::Ref<platform::Image> imageUpgradeButton;
	platform::Ref<platform::Text> newLevelPowerText;
	platform::Ref<platform::GameObject> newLevelPower;
	platform::Ref<platform::GameObject> fakeVideoUpgrade;
	platform::Ref<platform::Text> levelRequiredText;
	platform::Ref<platform::GameObject> levelRequired;
	platform::Ref<platform::GameObject> lockObj;
	platform::Ref<platform::GameObject> lockedName;
	platform::Ref<platform::Text> lockedNameText;
	platform::Ref<platform::GameObject> currentlevel;
	platform::Ref<platform::GameObject> infoButton;
	platform::Ref<platform::Image> ava;
	platform::Ref<platform::GameObject> unlockFX;
	platform::Ref<platform::Button> ButtonShowInfor;

	/// The passive abilities' share in the shown power, as last computed.
	float num = 1.0f;
	bool canMakeVideoUpgrade = false;
	platform::RoutineHandle dayHeroCor;

	// Tunes.
	std::int32_t levelsPerPerk = 25;
	/// The perk bar's x: start + step x levels past the last perk.
	float perkBarStart = -180.0f;
	float perkBarStep = 7.0f;
	/// Game seconds the offer stays in sight after its free level (it can no longer be used).
	float offerHideDelay = 0.5f;

private:
	/// What a level step changes on the screens, after the record took it.
	void afterLevelUp(bool rewarded);
	platform::Routine dayCountdown();
	platform::Routine hideOfferSoon();
	void refreshOpenScreens() const;
	bool cardShowsMe() const;

	hero_upgrade::FreeLevel m_freeLevel;
};

/// The portrait sprite of a hero kind: "portrait_" and the kind's name in lower case.
std::string heroPortraitSprite(HeroKind kind);
/// A language key's text in the current language; the key's name without the language manager.
std::string localizedKey(const std::string& keyName);
