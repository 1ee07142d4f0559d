#pragma once

#include "platform/scene/object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Button;
class RectTransform;
class Text;
} // namespace platform

/// The base of the end-of-run screens: it shows the run's gold and time, counts its numbers up once the
/// menu has played its game-over state, offers a video that multiplies the run's gold, and goes back
/// to the menu through an interstitial. The virtual operations are in the order the screens have them.
class UIBaseGO : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	virtual std::string GetVideoEventName() const;
	/// Fills the screen with a run's figures.
	virtual void SetContent(double newcoins, std::int32_t newGrumblers, std::int32_t newExp, std::int64_t score,
							std::int32_t time);
	/// The menu state whose clip the count-ups wait for, and that clip.
	virtual std::string GetTriggerName() const;
	virtual std::string GetClipName() const;
	/// An advert placement number that nothing reads.
	virtual std::int32_t GetAdName() const;
	/// The video was watched: the run's gold is paid again, multiplied.
	virtual void ActivateVideoBonus();
	/// OK: an interstitial, then the menu.
	virtual void ExitToMenu();
	/// What differs between the screens once they are filled (the title's font and words).
	virtual void SetPopupDifferentData();
	/// The menu's game-over state has played.
	virtual void OnPopupAnimationCompleted();

	void Show();
	void Hide();
	/// Removes the button's click handlers and adds `action`.
	static void SetButtonListener(const platform::Ref<platform::Button>& button, std::function<void()> action);
	/// The video button: a rewarded video, and the bonus when it was watched to the end.
	void AdsReward();
	/// The bonus at once, without a video.
	void GetX2();
	/// The ten-second bucket of a run's length ("60-70" for 67 s), as the analytics take it.
	static std::string TimeInSeconds(std::int32_t seconds);
	/// "MM:SS", the minutes not wrapped at an hour.
	static std::string TimeText(std::int32_t seconds);
	/// Counts `label` up from `current` to `target` in real time; `hideMultiplier` hides the multiplier
	/// picture at the end.
	void AnimateText(const platform::Ref<platform::Text>& label, double current, double target, bool abbreviate,
					 bool hideMultiplier);

	platform::Ref<platform::Text> popUpName;
	platform::Ref<platform::Text> coinsCountText;
	platform::Ref<platform::Text> timeText;
	platform::Ref<platform::GameObject> multiplierImageObj;
	platform::Ref<platform::Button> buttonOk;
	platform::Ref<platform::Button> buttonX2;
	double currentCoins = 0.0;
	std::int32_t currentTime = 0;
	double coins = 0.0;
	std::int32_t exp = 0;
	std::int32_t grumblers = 0;

	// Tunes.
	/// Steps of a count-up and the real seconds between two of them.
	std::int32_t countUpSteps = 15;
	float countUpStepSeconds = 0.05f;
	/// Real seconds from a watched video to its bonus on screen, and the bonus as a multiple of the gold.
	float videoBonusDelay = 0.5f;
	double videoBonusFactor = 3.0;
	/// Game seconds after the return to the menu before the popups layer is closed.
	float closePopupsDelay = 0.5f;

protected:
	/// The video bonus was paid for this filling.
	bool bonusPaid() const { return m_bonusPaid; }
	/// Hides a button and centres OK on its row.
	void hideVideoButton();

private:
	struct CountUp {
		platform::Ref<platform::Text> label;
		double target = 0.0;
		bool abbreviate = false;
		bool hideMultiplier = false;
		platform::RoutineHandle routine;
	};
	platform::Routine countUp(platform::Ref<platform::Text> label, double current, double target, bool abbreviate,
							  bool hideMultiplier);
	platform::Routine showVideoBonus(double from, double to);
	/// Running count-ups end on their targets; every routine of the screen stops.
	void finishCountUps();
	void returnToMenu();
	void setMultiplierShown(bool shown) const;

	std::vector<CountUp> m_countUps;
	platform::RoutineHandle m_completionWait;
	bool m_bonusPaid = false;
	bool m_exiting = false;
};
