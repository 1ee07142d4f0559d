/*
 * Runs an end-of-run screen from filling to leaving. SetContent stores the run's figures, clears
 * the per-run flags and leaves a wait on the GUI, whose callback reaches
 * OnPopupAnimationCompleted. Show wires the two buttons: AdsReward goes through the rewarded video
 * to ActivateVideoBonus, which pays first and animates later, and ExitToMenu goes through the
 * interstitial to returnToMenu. m_bonusPaid and m_exiting let each path take effect once per
 * filling, so SetContent has to run again before a screen is reused.
 */
#include "ui/gameover/ui_base_go.h"

#include "battle/world/weather_manager.h"
#include "core/common/link_ref.h"
#include "core/data/data_loader.h"
#include "core/language/language_manager.h"
#include "platform/base/log.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"
#include "services/analytics_manager.h"
#include "services/sdk.h"
#include "ui/common/abbreviation_utility.h"
#include "ui/menu/gui.h"
#include "ui/panels/panel_switch.h"
#include "ui/panels/pop_ups_panel.h"
#include "ui/ui_links.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using platform::field;

// Only references and tunes are registered by name. The run's own figures, such as coins and
// currentTime, are left out because SetContent writes them for each run.
const platform::RegisterKind<UIBaseGO> kUIBaseGO("UIBaseGO",
												 {
													 field("popUpName", &UIBaseGO::popUpName),
													 field("coinsCountText", &UIBaseGO::coinsCountText),
													 field("timeText", &UIBaseGO::timeText),
													 field("multiplierImageObj", &UIBaseGO::multiplierImageObj),
													 field("buttonOk", &UIBaseGO::buttonOk),
													 field("buttonX2", &UIBaseGO::buttonX2),
													 field("countUpSteps", &UIBaseGO::countUpSteps),
													 field("countUpStepSeconds", &UIBaseGO::countUpStepSeconds),
													 field("videoBonusDelay", &UIBaseGO::videoBonusDelay),
													 field("videoBonusFactor", &UIBaseGO::videoBonusFactor),
													 field("closePopupsDelay", &UIBaseGO::closePopupsDelay),
												 });

constexpr int kGoldDecimals = 3;
constexpr std::int32_t kAdName = 80010;
constexpr std::int32_t kBucketSeconds = 10;

std::string plain(double value) {
	return AbbreviationUtility::GeneralForm(value, 0);
}

void setText(const platform::Ref<platform::Text>& label, const std::string& words) {
	if (platform::Text* shown = label.get()) {
		shown->setText(words);
	}
}

void centre(const platform::Ref<platform::Button>& button) {
	if (const platform::Button* own = button.get()) {
		if (auto* rect = own->getComponent<platform::RectTransform>()) {
			rect->setAnchoredPosition(platform::Vec2(0.0f));
		}
	}
}

} // namespace

std::string UIBaseGO::GetVideoEventName() const {
	return "GameOverReward";
}

std::string UIBaseGO::GetTriggerName() const {
	return "GameOver";
}

std::string UIBaseGO::GetClipName() const {
	return "GameOver";
}

std::int32_t UIBaseGO::GetAdName() const {
	return kAdName;
}

void UIBaseGO::SetContent(double newcoins, std::int32_t newGrumblers, std::int32_t newExp, std::int64_t,
						  std::int32_t time) {
	coins = newcoins;
	exp = newExp;
	grumblers = newGrumblers;
	// Count-ups or a delayed bonus left from an earlier filling would go on writing to the same
	// labels, so they stop before the new figures are shown.
	stopAllRoutines();
	m_countUps.clear();
	currentCoins = newcoins;
	currentTime = time;
	m_bonusPaid = false;
	m_exiting = false;
	setMultiplierShown(false);
	if (platform::Button* video = buttonX2.get()) {
		video->gameObject().setActive(true);
		video->setInteractable(true);
	}
	if (platform::Button* ok = buttonOk.get()) {
		ok->setInteractable(true);
	}
	// Virtual, so a derived screen sets its title from inside this call, before the rest of its
	// own SetContent has run.
	SetPopupDifferentData();
	setText(timeText, TimeText(time));
	Dazuzi::GUI* gui = Dazuzi::GUI::instance.get();
	if (gui == nullptr) {
		return;
	}
	// A second filling (the tutorial's) replaces the first one's wait.
	gui->stopRoutine(m_completionWait);
	// The clip may end after this screen is gone, so the callback keeps a Ref and tests it instead
	// of using `this`.
	const platform::Ref<UIBaseGO> self(this);
	m_completionWait = gui->OnAnimationCompleted(GetTriggerName(), GetClipName(), [self] {
		if (UIBaseGO* screen = self.get()) {
			screen->OnPopupAnimationCompleted();
		}
	});
}

void UIBaseGO::SetPopupDifferentData() {
	if (platform::Text* title = popUpName.get()) {
		title->setFont(LanguageManager::currentLanguage.font);
	}
}

void UIBaseGO::OnPopupAnimationCompleted() {
	if (WeatherManager* weather = WeatherManager::Instance.get()) {
		weather->EnableRandomWeather();
	}
}

void UIBaseGO::Show() {
	gameObject().setActive(true);
	const platform::Ref<UIBaseGO> self(this);
	SetButtonListener(buttonOk, [self] {
		if (UIBaseGO* screen = self.get()) {
			screen->ExitToMenu();
		}
	});
	SetButtonListener(buttonX2, [self] {
		if (UIBaseGO* screen = self.get()) {
			screen->AdsReward();
		}
	});
}

void UIBaseGO::Hide() {
	gameObject().setActive(false);
}

void UIBaseGO::SetButtonListener(const platform::Ref<platform::Button>& button, std::function<void()> action) {
	if (platform::Button* own = button.get()) {
		own->onClick().setListener(std::move(action));
	}
}

void UIBaseGO::AdsReward() {
	platform::Button* video = buttonX2.get();
	// One video per filling: the button is off from the first tap.
	if (m_bonusPaid || (video != nullptr && !video->interactable())) {
		return;
	}
	// The running numbers jump to their targets first; otherwise the gold count-up could still be
	// writing to the label when the bonus starts from the full amount.
	finishCountUps();
	if (video != nullptr) {
		video->setInteractable(false);
	}
	// Written outright because a tap before the clip has ended finds no count-up to finish, and
	// the label would still show its starting text.
	setText(coinsCountText, AbbreviationUtility::AbbreviateNumber(currentCoins, kGoldDecimals));
	const platform::Ref<UIBaseGO> self(this);
	SDK::Instance()->ShowReward([self](bool earned) {
		UIBaseGO* screen = self.get();
		if (earned && screen != nullptr) {
			screen->ActivateVideoBonus();
		}
	});
}

void UIBaseGO::GetX2() {
	ActivateVideoBonus();
}

void UIBaseGO::ActivateVideoBonus() {
	// GetX2 and the video callback both end here; the flag is raised before the payment, so a
	// second call pays nothing.
	if (m_bonusPaid) {
		return;
	}
	m_bonusPaid = true;
	// With 200 gold and a factor of 3 the bonus is 600: that sum goes to RefreshMoney, and the
	// label later counts from 200 to 600.
	const double bonus = videoBonusFactor * currentCoins;
	// Paid now, so that leaving the screen before the bonus shows loses nothing.
	if (DataLoader* hub = DataLoader::Instance()) {
		hub->RefreshMoney(bonus, true);
	}
	if (HeroListLink* heroes = findLink<HeroListLink>()) {
		heroes->SetRandomVideo();
	}
	if (AnalyticsManager* analytics = AnalyticsManager::instance()) {
		analytics->LogEvent(GetVideoEventName());
	}
	// Routines are started only on an active screen. A hidden one skips the animation, and the
	// payment above stands.
	if (gameObject().activeInHierarchy()) {
		startRoutine(showVideoBonus(currentCoins, bonus));
	}
}

platform::Routine UIBaseGO::showVideoBonus(double from, double to) {
	co_await platform::WaitRealSeconds{videoBonusDelay};
	hideVideoButton();
	setMultiplierShown(true);
	// The last argument makes this count-up hide the multiplier picture, shown just above, when it
	// reaches its target.
	AnimateText(coinsCountText, from, to, true, true);
}

void UIBaseGO::hideVideoButton() {
	if (platform::Button* video = buttonX2.get()) {
		video->gameObject().setActive(false);
	}
	centre(buttonOk);
}

void UIBaseGO::ExitToMenu() {
	if (m_exiting) {
		return;
	}
	// Stays set until the next SetContent, so repeated taps while the advert is up cannot return
	// to the menu twice.
	m_exiting = true;
	if (platform::Button* ok = buttonOk.get()) {
		ok->setInteractable(false);
	}
	const platform::Ref<UIBaseGO> self(this);
	// Whether an advert was shown makes no difference.
	SDK::Instance()->ShowInter([self](bool) {
		if (UIBaseGO* screen = self.get()) {
			screen->returnToMenu();
		}
	});
}

void UIBaseGO::returnToMenu() {
	// Done ahead of the GUI check, so tab switching is allowed again even when there is no GUI to
	// go back to.
	if (PanelSwitch* tabs = PanelSwitch::instance.get()) {
		tabs->canSwitch = true;
	}
	Dazuzi::GUI* gui = Dazuzi::GUI::instance.get();
	if (gui == nullptr) {
		return;
	}
	gui->MainMenu();
	gui->ChangeAnimationState("MainMenu");
	gui->ChangeAnimationState("isFlicker");
	const platform::Ref<Dazuzi::GUI> menu(gui);
	// Scheduled on the GUI rather than on this screen, so the delayed close does not depend on the
	// screen still being active.
	gui->invoke("ClosePopupsAfterRun", closePopupsDelay, [menu] {
		if (const Dazuzi::GUI* live = menu.get()) {
			if (PopUpsPanel* popups = live->popUpsPanel.get()) {
				popups->gameObject().setActive(false);
			}
		}
	});
}

std::string UIBaseGO::TimeInSeconds(std::int32_t seconds) {
	// Integer division drops the remainder, so a bucket includes its lower bound and not its upper
	// one: 69 gives "60-70" and 70 gives "70-80". Negative times count as 0 and give "0-10".
	const std::int32_t from = std::max(seconds, 0) / kBucketSeconds * kBucketSeconds;
	std::string bucket = std::to_string(from) + "-" + std::to_string(from + kBucketSeconds);
	platform::logInfo("PlayTime: " + bucket);
	return bucket;
}

std::string UIBaseGO::TimeText(std::int32_t seconds) {
	const std::int32_t whole = std::max(seconds, 0);
	char text[32];
	// 3725 seconds give 3725 / 60 = 62 and 3725 % 60 = 5, so "62:05". The largest 32-bit time has
	// eight digits of minutes, well within the buffer.
	std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
	return text;
}

void UIBaseGO::AnimateText(const platform::Ref<platform::Text>& label, double current, double target, bool abbreviate,
						   bool hideMultiplier) {
	if (!gameObject().activeInHierarchy()) {
		return;
	}
	// The entry keeps the target and the number format beside the routine's handle, which is all
	// finishCountUps needs to write the final text itself.
	CountUp running{label, target, abbreviate, hideMultiplier, {}};
	running.routine = startRoutine(countUp(label, current, target, abbreviate, hideMultiplier));
	m_countUps.push_back(std::move(running));
}

// The label is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the first wait.
platform::Routine UIBaseGO::countUp(platform::Ref<platform::Text> label, double current, double target, bool abbreviate,
									bool hideMultiplier) {
	const auto written = [abbreviate](double value) {
		return abbreviate ? AbbreviationUtility::AbbreviateNumber(value, kGoldDecimals) : plain(value);
	};
	setText(label, plain(std::floor(current)));
	// At least one step, so a tuned value of 0 or less cannot divide by zero below.
	const std::int32_t steps = std::max(countUpSteps, 1);
	for (std::int32_t i = 1; i <= steps; ++i) {
		co_await platform::WaitRealSeconds{countUpStepSeconds};
		// Each value is worked out from the start, not added to the last one, so rounding does not
		// build up. From 0 to 100 in 15 steps the label shows 7, 14, 20 and so on.
		setText(label, written(std::ceil(current + (target - current) / steps * i)));
	}
	// The last step can come out a hair above the target in floating point, and ceil would then
	// show one too many; this writes the exact end.
	setText(label, written(std::ceil(target)));
	if (hideMultiplier) {
		setMultiplierShown(false);
	}
}

void UIBaseGO::finishCountUps() {
	for (const CountUp& running : m_countUps) {
		// Entries of finished count-ups stay in the list, and their labels may have been given
		// other text since, so they are passed over.
		if (!isRoutineRunning(running.routine)) {
			continue;
		}
		setText(running.label, running.abbreviate
								   ? AbbreviationUtility::AbbreviateNumber(std::ceil(running.target), kGoldDecimals)
								   : plain(std::ceil(running.target)));
		if (running.hideMultiplier) {
			setMultiplierShown(false);
		}
	}
	m_countUps.clear();
	// Comes last, since the loop above asks which routines are still running. It also stops a
	// bonus animation that is waiting for its delay.
	stopAllRoutines();
}

void UIBaseGO::setMultiplierShown(bool shown) const {
	if (platform::GameObject* picture = multiplierImageObj.get()) {
		picture->setActive(shown);
	}
}
