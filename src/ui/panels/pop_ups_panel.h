#pragma once

#include "platform/base/colour.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_events.h"

#include <memory>
#include <vector>

class Loading;

namespace platform {
class Image;
class RawImage;
class Text;
} // namespace platform

/// The popups layer: one object above everything whose children are the popups and a dim background
/// that takes every press beneath it. Showing the layer fades the dim in (real time); hiding it hides
/// every popup. The back key closes it, except while a panel that must be answered is showing.
class PopUpsPanel : public platform::Component, public platform::BackKeyHandler {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	/// The dim fades in; the wanted list stops its new-boss effect.
	void onEnable() override;
	/// Every popup is hidden; the wanted list hears that the layer closed.
	void onDisable() override;

	/// Shows the layer; the caller shows its popup.
	void OpenPopup();
	/// Hides every popup and the layer.
	void DisablePopups();
	/// Hides every popup and leaves the layer and its dim up.
	void DisablePopupsWithoutBg();
	/// The daily bonus panel, once the game clock knows the time.
	void OpenDaily();
	/// The secret present panel, once the game clock knows the time.
	void OpenSecret();
	/// Quits the game (the exit question's yes).
	void ExitGame();

	bool onBackKey() override;
	int backKeyPriority() const override;
	/// Whether the layer is up.
	bool isOpen() const { return gameObject().activeInHierarchy(); }

	platform::Ref<platform::Image> background;
	platform::Ref<platform::GameObject> openHeroPanel;
	platform::Ref<platform::Text> heroName;
	platform::Ref<platform::RawImage> heroIcon;
	platform::Ref<platform::Image> avtHero;
	platform::Ref<platform::GameObject> dailyPanel;
	platform::Ref<platform::Text> dailyHeaderText;
	platform::Ref<platform::GameObject> secretPanel;
	platform::Ref<platform::GameObject> closedWorldPanel;
	std::vector<platform::Ref<platform::Text>> bossKillsRemainingTexts;
	platform::Ref<platform::GameObject> shop;
	platform::Ref<platform::GameObject> ratingGames;
	platform::Ref<platform::GameObject> connectBattlePanel;
	platform::Ref<platform::GameObject> exitPanel;
	platform::Ref<::Loading> loading;
	platform::Ref<platform::GameObject> notEnoughMoney;
	platform::Ref<platform::GameObject> timeWarp;

	/// The dim's colour when fully faded in, and how fast it gets there (alpha per real second).
	platform::Colour dimColour{0.0f, 0.0f, 0.0f, 215.0f / 255.0f};
	float dimFadeSpeed = 3.0f;

private:
	platform::Routine fadeIn();
	void hideChildren(bool keepBackground) const;
	static bool shown(const platform::Ref<platform::GameObject>& panel);
	platform::RoutineHandle m_fade;
};
