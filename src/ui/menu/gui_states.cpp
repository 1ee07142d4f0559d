/*
 * Drives the menu animator by named triggers and lets callers run code once a state's clip has had
 * time to play. A change picks the canvas render mode for the trigger, fires it, then records it
 * as the latest trigger and in a count for each name. The wait behind OnAnimationCompleted reads
 * both records, so a request made before the change still sees a trigger that another one has
 * already replaced.
 */
#include "platform/animation/animator.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_canvas.h"
#include "ui/menu/gui.h"

#include <array>

namespace Dazuzi {

namespace {

// The states that show the menu through the camera (the presents' and game-over effects need it).
constexpr std::array<std::string_view, 3> kCameraStates = {"GameOver", "MainMenu", "Present"};

void setRenderMode(const platform::Animator* machine, std::string_view trigger) {
	if (machine == nullptr) {
		return;
	}
	if (auto* canvas = machine->gameObject().getComponent<platform::Canvas>()) {
		const bool camera = std::find(kCameraStates.begin(), kCameraStates.end(), trigger) != kCameraStates.end();
		canvas->setRenderMode(camera ? platform::CanvasRenderMode::ScreenCamera
									 : platform::CanvasRenderMode::ScreenOverlay);
	}
}

} // namespace

void GUI::ChangeAnimationState(std::string_view trigger) {
	platform::Animator* machine = mainMenuAnim.get();
	setRenderMode(machine, trigger);
	if (machine != nullptr) {
		machine->setTrigger(trigger);
	}
	currentAnimationTrigger = std::string(trigger);
	// Counted even when there is no animator, so routines waiting for this trigger still finish.
	++m_triggerCounts[currentAnimationTrigger];
	logEvent("Changed_MainMenu_Trigger", {{"Trigger", currentAnimationTrigger}});
}

void GUI::ResetTrigger(const std::string& trigger) {
	platform::Animator* machine = mainMenuAnim.get();
	setRenderMode(machine, trigger);
	if (machine != nullptr) {
		machine->resetTrigger(trigger);
	}
}

std::int32_t GUI::triggerCount(const std::string& trigger) const {
	const auto it = m_triggerCounts.find(trigger);
	return it == m_triggerCounts.end() ? 0 : it->second;
}

float GUI::GetAnimationClipTime(const std::string& clipName) const {
	const platform::Animator* machine = mainMenuAnim.get();
	return machine != nullptr ? machine->clipLength(clipName).value_or(0.0f) : 0.0f;
}

platform::RoutineHandle GUI::OnAnimationCompleted(const std::string& triggerName, const std::string& clipName,
												  std::function<void()> call) {
	// The count is taken now, as the mark to pass: if "MainMenu" was set twice before, the wait
	// ends when its count reaches 3.
	return startRoutine(animationWait(triggerName, triggerCount(triggerName), clipName, std::move(call)));
}

// The strings and the callback are held by value because the coroutine outlives the arguments of
// the call that started it.
platform::Routine GUI::animationWait(std::string triggerName, std::int32_t countAtRequest, std::string clipName,
									 std::function<void()> call) {
	// A trigger set after the request counts even when another one followed it in the same frame (the
	// return to the menu sets "MainMenu" and at once "isFlicker").
	while (currentAnimationTrigger != triggerName && triggerCount(triggerName) <= countAtRequest) {
		co_await platform::NextFrame{};
	}
	// A length of 0, from a missing animator or an unknown clip, skips the wait and runs the
	// callback at once.
	if (const float seconds = GetAnimationClipTime(clipName); seconds > 0.0f) {
		co_await platform::WaitRealSeconds{seconds};
	}
	if (call) {
		call();
	}
}

} // namespace Dazuzi
