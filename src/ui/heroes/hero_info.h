#pragma once

#include "platform/scene/object.h"
#include "ui/ui_links.h"

#include <cstdint>
#include <memory>
#include <string>

class SurviviorContent;
class UIHeroInfoPerkController;
struct Survivors;

namespace platform {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace platform

/// The hero card popup: the portrait, full name, story and short description, power and the next
/// level's gain, cost, the paid and the free video upgrade, the perk rows, and for a locked hero the
/// way it opens (the level to reach, or a countdown in game time that opens nothing by itself).
class HeroInfo : public platform::Component, public HeroCardLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void onEnable() override;
	void onDisable() override;

	/// Fills the card for the cell's hero.
	void SetContent(std::int32_t index, bool isLocked, SurviviorContent& content);
	void SetIsLocked(bool isLocked) override;
	void UpdateInfo();
	void PlayFx(bool rewarded);
	void SetVideoButton(bool active);
	/// Bound to the card's buttons.
	void Upgrade(bool rewarded);
	std::int32_t GetCurrentHeroLevel() const;
	/// Shows the card (and its layer) for what SetContent filled in.
	void Show();
	/// Hides the card and its layer.
	void Close();

	platform::Ref<platform::Text> DescriptionText;
	platform::Ref<platform::Text> shortDescriptionText;
	platform::Ref<platform::Image> rawImage;
	platform::Ref<platform::Text> currentPowerText;
	platform::Ref<platform::Text> currentPowerTextInactive;
	platform::Ref<platform::GameObject> activePowerPlashka;
	platform::Ref<platform::GameObject> inactivePowerPlashka;
	platform::Ref<platform::Text> costText;
	platform::Ref<platform::Text> newPower;
	platform::Ref<platform::GameObject> lockedStripe;
	platform::Ref<platform::Text> lockedStripeText;
	platform::Ref<platform::Button> buttonUpgrade;
	platform::Ref<platform::Button> buttonVideoUpgrade;
	platform::Ref<platform::Text> levelText;
	platform::Ref<platform::Text> heroname;
	platform::Ref<platform::Image> popupImage;
	platform::Ref<platform::Image> imageVideoUpgradeButton;
	platform::Ref<platform::Image> imageVideo;
	platform::Ref<platform::GameObject> upgradeButtonFx;
	platform::Ref<platform::GameObject> videoUpgradeButtonFx;
	platform::Ref<platform::GameObject> upgradeFx;
	platform::Ref<platform::RectTransform> descriptionRect;
	platform::Ref<platform::Image> imageUpgradeButton;
	platform::Ref<UIHeroInfoPerkController> perks;
	platform::Ref<SurviviorContent> surviviorContent;
	/// The card's own dim layer, shown and hidden with it.
	platform::Ref<platform::GameObject> layer;
	std::string opensInTranslate;
	std::int32_t survivorIndex = 0;

	// Tunes.
	float lockedStoryHeight = 262.0f;
	float openedStoryHeight = 340.0f;
	/// The paid and the video button side by side while the offer stands (anchored x).
	float offerButtonsX = 200.0f;

private:
	const Survivors* survivor() const;
	platform::Routine dayCountdown();
};
