#pragma once

#include "platform/scene/object.h"
#include "ui/ui_links.h"

#include <cstdint>
#include <memory>

namespace platform {
class RectTransform;
}

class UIBaseGO;
class UIGamePlayGO;

/// Picks the end-of-run screen of the mode that ended and fills it with the run's figures.
class GameOverManager : public platform::Component, public GameOverScreensLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Shows and fills the screen of the current mode.
	void SetGameOverMenu(double newcoins, std::int32_t newGrumblers, std::int32_t exp, std::int64_t score,
						 std::int32_t time) override;
	bool gameOverOpened() const override { return isGameOverOpened; }
	void setGameOverOpened(bool opened) override { isGameOverOpened = opened; }

	/// The game-over popup's rectangle, sized by each screen.
	platform::Ref<platform::RectTransform> popUpRect;
	/// The end-of-run present chooser.
	platform::Ref<platform::GameObject> presentController;
	platform::Ref<UIGamePlayGO> gamePlayGameOver;
	/// The car mode's and PvP's screens.
	platform::Ref<UIBaseGO> arenaGameOver;
	platform::Ref<UIBaseGO> pvpGameOver;
	/// A screen was filled and the menu has not been entered again since.
	bool isGameOverOpened = false;
};
