#pragma once

#include "battle/battle_links.h"
#include "core/language/language_keys_enum.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Animator;
class ClipPlayer;
class Text;
} // namespace platform

/// The run HUD's kill-streak announcer: enough kills without a long gap between them bring a random
/// cheer, at most one per `delayBetweenShow` seconds.
class UIStreak : public platform::Component, public StreakLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void awake() override;
	void start() override;
	void onDestroy() override;

	/// The announcer of the loaded HUD, set when it wakes.
	static inline platform::Ref<UIStreak> instance;

	/// One more kill of a story run.
	void IncreaseStreak() override;
	/// Clears the streak (a run starts, or `streakDelay` passed without a kill).
	void ResetStreak() override;
	/// Announcements may show again.
	void ResetDelay();
	/// Announces when the streak is long enough and no announcement is locked out.
	void SetStreak();
	/// Shows `words` in the three text layers with the announcement's animation and effect.
	void StartTextRoutine(const std::string& words);

	platform::Ref<platform::Text> text;
	platform::Ref<platform::Text> textFront;
	platform::Ref<platform::Text> textBack;
	/// Kills needed for an announcement: the first entry.
	std::vector<std::int32_t> streakCount{5};
	/// Seconds without a kill after which the streak starts again.
	float streakDelay = 2.0f;
	platform::Ref<platform::Animator> anim;
	/// The cheer's burst and the clip it plays.
	platform::Ref<platform::ClipPlayer> fx;
	std::string fxClip = "Cheer";
	std::vector<LanguageKeysEnum> streakKeys;
	float delayBetweenShow = 20.0f;
	bool isAllowToShow = true;
	std::int32_t currentStreak = 0;
	std::int32_t lastStreakIndex = 0;
	float speed = 5.0f;
	platform::RoutineHandle textRoutine;
	platform::RoutineHandle fxPlay;

private:
	platform::Routine playFx();
};
