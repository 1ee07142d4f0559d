/*
 * Counts kills that follow one another closely and announces a random cheer when there are enough
 * of them. IncreaseStreak feeds the count to SetStreak, which checks the conditions, picks the
 * words and hands them to StartTextRoutine for the texts, the animation and the burst. Two named
 * timers drive the rest: one clears the count after a gap without kills, the other lifts the lock
 * that an announcement sets.
 */
#include "ui/hud/ui_streak.h"

#include "battle/flow/game_manager.h"
#include "core/language/language_key_field.h"
#include "core/language/language_manager.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/base/log.h"
#include "platform/scene/random.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/text/ui_text.h"

namespace {

using platform::field;

const platform::RegisterKind<UIStreak> kUIStreak("UIStreak", {
																 field("text", &UIStreak::text),
																 field("textFront", &UIStreak::textFront),
																 field("textBack", &UIStreak::textBack),
																 field("streakCount", &UIStreak::streakCount),
																 field("streakDelay", &UIStreak::streakDelay),
																 field("anim", &UIStreak::anim),
																 field("fx", &UIStreak::fx),
																 field("fxClip", &UIStreak::fxClip),
																 field("streakKeys", &UIStreak::streakKeys),
																 field("delayBetweenShow", &UIStreak::delayBetweenShow),
																 field("speed", &UIStreak::speed),
															 });

// The first two name timers, so a pending reset can be cancelled by the same name it was started
// with.
constexpr const char* kResetStreak = "ResetStreak";
constexpr const char* kResetDelay = "ResetDelay";
constexpr const char* kAnnounceState = "Two";

bool pvpRun() {
	// With no game manager the run counts as not PvP, so announcements stay possible.
	const GameManager* flow = GameManager::instance.get();
	return flow != nullptr && flow->currentGameMode == GameFlowLink::GameModes::PVP;
}

} // namespace

void UIStreak::awake() {
	instance = platform::Ref<UIStreak>(this);
}

void UIStreak::start() {
	// The announcement's animation shows the text and hides it again.
	if (platform::Text* shown = text.get()) {
		shown->gameObject().setActive(false);
	}
}

void UIStreak::onDestroy() {
	// Another announcer may have woken since and taken the place; its reference must stay.
	if (instance.get() == this) {
		instance = nullptr;
	}
}

void UIStreak::IncreaseStreak() {
	++currentStreak;
	SetStreak();
	// Each kill starts the wait afresh. With a delay of 2 seconds, kills at 0, 1.5 and 3 seconds
	// form one streak, which is cleared at 5 seconds.
	cancelInvoke(kResetStreak);
	invoke(kResetStreak, streakDelay, [this] { ResetStreak(); });
}

void UIStreak::ResetStreak() {
	currentStreak = 0;
	lastStreakIndex = 0;
}

void UIStreak::ResetDelay() {
	isAllowToShow = true;
}

void UIStreak::SetStreak() {
	// The empty test must come before front(), which needs an entry. Kills go on counting while
	// the lock is set, so a streak already past the threshold is announced by the first kill after
	// the lock lifts.
	if (pvpRun() || streakCount.empty() || currentStreak < streakCount.front() || !isAllowToShow ||
		streakKeys.empty()) {
		return;
	}
	const auto drawn = static_cast<std::size_t>(platform::random().range(0, static_cast<int>(streakKeys.size())));
	// Without a language manager the key's own name is shown instead of a translation.
	const LanguageManager* language = LanguageManager::instance.get();
	StartTextRoutine(language != nullptr ? language->GetLocalizedText(streakKeys[drawn])
										 : std::string(languageKeyName(streakKeys[drawn])));
	// The next announcement needs a full streak again: with a threshold of 5, five new kills.
	currentStreak = 0;
	lastStreakIndex = 0;
	isAllowToShow = false;
	invoke(kResetDelay, delayBetweenShow, [this] { ResetDelay(); });
}

void UIStreak::StartTextRoutine(const std::string& words) {
	platform::logInfo("Kill streak: " + words);
	for (const auto* layer : {&text, &textFront, &textBack}) {
		if (platform::Text* shown = layer->get()) {
			shown->setText(words);
			shown->setFont(LanguageManager::currentLanguage.font);
		}
	}
	if (platform::Animator* animator = anim.get()) {
		animator->play(kAnnounceState);
	}
	// Ends the wait of an earlier announcement, so that two routines do not both play the burst.
	stopRoutine(fxPlay);
	fxPlay = startRoutine(playFx());
}

platform::Routine UIStreak::playFx() {
	const platform::Ref<platform::ClipPlayer> burst = fx;
	const auto shown = [&burst] {
		const platform::ClipPlayer* player = burst.get();
		return player != nullptr && player->gameObject().activeInHierarchy();
	};
	// The announcement's animation shows the burst's object, then hides it again.
	while (!shown()) {
		// The burst's object may be destroyed during the wait; without this exit the loop would
		// never end.
		if (!burst) {
			co_return;
		}
		co_await platform::NextFrame{};
	}
	// The player is known to exist here, as shown() has just found it and nothing has suspended
	// since.
	burst->play(fxClip);
	while (shown()) {
		co_await platform::NextFrame{};
	}
}
