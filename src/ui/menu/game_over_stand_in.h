#pragma once

#include "platform/scene/object.h"
#include "ui/ui_links.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class Button;
class Text;
} // namespace platform

/// A plain end-of-run screen that holds the game-over screens' place until they exist: the title, the
/// score, the gold and the run time, and an OK that goes back to the menu (through an interstitial, as
/// every run's end does).
class GameOverStandIn : public platform::Component, public GameOverScreensLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	bool gameOverOpened() const override { return m_opened; }
	void setGameOverOpened(bool opened) override { m_opened = opened; }
	void SetGameOverMenu(double newcoins, std::int32_t newGrumblers, std::int32_t exp, std::int64_t score,
						 std::int32_t time) override;
	/// Back to the menu; a second press while on the way does nothing.
	void ExitToMenu();

	/// "MM:SS", minutes not wrapped at an hour.
	static std::string TimeText(std::int32_t seconds);

	platform::Ref<platform::Text> title;
	platform::Ref<platform::Text> scoreText;
	platform::Ref<platform::Text> coinsText;
	platform::Ref<platform::Text> timeText;
	platform::Ref<platform::Button> okButton;
	/// Game seconds after the return before the popups layer is closed.
	float closePopupsDelay = 0.5f;

private:
	void returnToMenu();
	bool m_opened = false;
	bool m_exiting = false;
};

/// The pause popup's give-up button.
class UIPause : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	/// Ends the run as a lost one.
	void GameOver();
};
