/*
 * Stops and restarts a run's time, and handles the back key and the loss of connection. ApplyPause
 * freezes the time scale and shows the pause panel; Resume hides it and starts resumeCountdown,
 * which gives time and joystick back after the last digit. The resume handle holds the running
 * countdown, so a new pause or resume can cancel it. NoInternetPanel freezes time as well, and
 * remembers the scale it found.
 */
#include "battle/flow/game_manager.h"
#include "battle/loading/loading.h"
#include "core/common/link_ref.h"
#include "core/data/static_constants.h"
#include "core/data/time_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/text/ui_text.h"
#include "ui/common/back_key_order.h"
#include "ui/menu/gui.h"
#include "ui/panels/pop_ups_panel.h"

#include <cmath>

namespace Dazuzi {

namespace {

using Modes = GameFlowLink::GameModes;

// The overlay is the parent object of the digit's text. Null when the text is gone or has no
// parent.
platform::GameObject* countdownOverlay(const platform::Ref<platform::Text>& digit) {
	const platform::Text* text = digit.get();
	const platform::Transform* parent = text != nullptr ? text->transform().parent() : nullptr;
	return parent != nullptr ? &parent->gameObject() : nullptr;
}

} // namespace

// Needs a run that has declared itself ready, no tutorial under way and the ability tutorial's key
// written. A missing GameManager counts as no tutorial.
bool GUI::pauseAllowed() const {
	const GameManager* flow = GameManager::instance.get();
	return pauseReady && (flow == nullptr || !flow->isTutorialNow) &&
		   prefKey(StaticConstants::AbilityTutorialCompleted);
}

void GUI::ApplyPause(bool pause) {
	const bool allowed = pauseAllowed();
	// Passing false does not restart time; Resume does that. In PVP it shows aaaa, and in other
	// modes it does nothing.
	if (!pause) {
		if (allowed && mode() == Modes::PVP) {
			setShown(aaaa, true);
		}
		return;
	}
	if (!allowed || mode() == Modes::PVP) {
		return;
	}
	setShown(JoystickUI, false);
	setShown(PauseUI, true);
	setTimeScale(0.0f);
	// A countdown still running would set the time scale back to 1 behind the pause panel, so it
	// is cancelled and its overlay hidden.
	stopRoutine(resume);
	resume = {};
	if (platform::GameObject* overlay = countdownOverlay(delayResumeText)) {
		overlay->setActive(false);
	}
}

void GUI::Resume() {
	setShown(PauseUI, false);
	// Pressing resume again starts the count over rather than running two at once.
	stopRoutine(resume);
	if (platform::GameObject* overlay = countdownOverlay(delayResumeText)) {
		overlay->setActive(true);
	}
	if (platform::Text* digit = delayResumeText.get()) {
		digit->transform().setLocalScale(defaultResumeScale);
	}
	resume = startRoutine(resumeCountdown());
}

platform::Routine GUI::resumeCountdown() {
	// From each digit down by the step while above the digit below: 13 steps of 0.08 for one digit.
	const std::int32_t steps =
		resumeShrinkStep > 0.0f ? static_cast<std::int32_t>(std::ceil(1.0f / resumeShrinkStep - 1e-4f)) : 0;
	// The 1e-4 taken off before rounding up keeps a float error from adding a step: 1 / 0.08 =
	// 12.5 gives 13, while a step of 0.1 gives 10 and not 11. With a step of zero or less there
	// are no waits and the digits pass at once.
	for (std::int32_t digit = resumeFrom; digit >= 1; --digit) {
		if (platform::Text* text = delayResumeText.get()) {
			text->setText(std::to_string(digit));
			text->transform().setLocalScale(defaultResumeScale);
		}
		for (std::int32_t i = 0; i < steps; ++i) {
			if (platform::Text* text = delayResumeText.get()) {
				// Shrinks by a share of the current size, so a share of 0.1 gives 0.9, then 0.81
				// of the start.
				text->transform().setLocalScale(text->transform().localScale() * (1.0f - resumeShrinkShare));
			}
			// Real seconds, because a paused run has a time scale of 0 and scaled waiting would
			// never end.
			co_await platform::WaitRealSeconds{resumeStepSeconds};
		}
	}
	setShown(JoystickUI, true);
	setTimeScale(1.0f);
	if (platform::GameObject* overlay = countdownOverlay(delayResumeText)) {
		overlay->setActive(false);
	}
	if (platform::Text* text = delayResumeText.get()) {
		text->transform().setLocalScale(defaultResumeScale);
	}
	resume = {};
}

int GUI::backKeyPriority() const {
	return BackKeyOrder::kMenu;
}

bool GUI::onBackKey() {
	const Modes current = mode();
	// In these two modes the key switches between pause and resume, and true is returned even when
	// ApplyPause declines to pause.
	if (current == Modes::GamePlay || current == Modes::Arena) {
		if (PauseUI && PauseUI->activeInHierarchy()) {
			Resume();
		} else {
			ApplyPause(true);
		}
		return true;
	}
	const GameOverScreensLink* screens = gameOverScreens();
	// With a popup or the game-over screen open the key is left unhandled here. Otherwise it opens
	// the exit panel.
	if (popupsLayerOpen() || (screens != nullptr && screens->gameOverOpened())) {
		return false;
	}
	PopUpsPanel* popups = popUpsPanel.get();
	if (popups == nullptr) {
		return false;
	}
	popups->OpenPopup();
	if (platform::GameObject* exit = popups->exitPanel.get()) {
		exit->setActive(true);
	}
	return true;
}

void GUI::NoInternetPanel(bool isConnected) {
	PopUpsPanel* popups = popUpsPanel.get();
	if (!isConnected) {
		// The scale is noted only while the panel is hidden. A repeated report of no connection
		// would otherwise store the 0 set below, and time would stay frozen after reconnecting.
		if (!noInternetPanel || !noInternetPanel->activeInHierarchy()) {
			m_timeScaleBeforeNoConnection = platform::gameTime().timeScale();
		}
		if (popups != nullptr) {
			popups->OpenPopup();
			popups->DisablePopupsWithoutBg();
		}
		setShown(noInternetPanel, true);
		setTimeScale(0.0f);
		return;
	}
	// Has to be read before the panel is hidden, since it decides which time scale is restored at
	// the end.
	const bool wasShown = noInternetPanel && noInternetPanel->activeInHierarchy();
	setShown(noInternetPanel, false);
	if (popups != nullptr) {
		popups->gameObject().setActive(false);
	}
	if (TimeManager* clock = TimeManager::instance()) {
		clock->UpdateTime();
	}
	if (IncomeLink* income = findLink<IncomeLink>()) {
		income->UpdateAfterConnect();
	}
	// Back to the time scale from before the panel: a paused run stays paused.
	setTimeScale(wasShown ? m_timeScaleBeforeNoConnection : 1.0f);
}

void GUI::Loading(bool show) {
	::Loading* overlay = loadingScreen.get();
	if (overlay == nullptr) {
		return;
	}
	if (show) {
		overlay->StartLoading();
	} else {
		overlay->EndLoading();
	}
}

} // namespace Dazuzi
