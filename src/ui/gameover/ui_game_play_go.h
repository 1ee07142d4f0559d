#pragma once

#include "ui/gameover/ui_base_go.h"

/// The story run's end-of-run screen: score, gold, experience and the survivors picked up; in the
/// first-run tutorial a completion screen without the video.
class UIGamePlayGO : public UIBaseGO {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	void SetContent(double newcoins, std::int32_t newGrumblers, std::int32_t newExp, std::int64_t score,
					std::int32_t time) override;
	std::string GetTriggerName() const override;
	std::string GetClipName() const override;
	void SetPopupDifferentData() override;
	void OnPopupAnimationCompleted() override;

	platform::Ref<platform::Text> expCountText;
	platform::Ref<platform::Text> grumblersCountText;
	platform::Ref<platform::Text> scoreText;

	// Tunes.
	/// The effects' volume while the screen's sound plays.
	float gameOverSoundVolume = 0.15f;
	/// The game-over popup's height for this screen.
	float popupHeight = 1190.0f;
	std::int32_t titleFontSize = 100;
	std::int32_t tutorialTitleFontSize = 75;

private:
	/// The game-over popup's rectangle (GameOverManager.popUpRect).
	platform::RectTransform* popupRect() const;
};
