/*
 * Picks the end-of-run screen for the current game mode, hides the others and gives the chosen one
 * the results of the run. The mode comes from the GameManager instance; without one it counts as
 * Idle, which has no screen and ends in the error log.
 */
#include "ui/gameover/game_over_manager.h"

#include "battle/flow/game_manager.h"
#include "platform/base/log.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/ui_rect.h"
#include "ui/gameover/ui_game_play_go.h"

#include <array>
#include <string>

namespace {

using platform::field;

const platform::RegisterKind<GameOverManager>
	kGameOverManager("GameOverManager", {
											field("popUpRect", &GameOverManager::popUpRect),
											field("presentController", &GameOverManager::presentController),
											field("gamePlayGameOver", &GameOverManager::gamePlayGameOver),
											field("arenaGameOver", &GameOverManager::arenaGameOver),
											field("pvpGameOver", &GameOverManager::pvpGameOver),
										});

using Modes = GameFlowLink::GameModes;

// The table is indexed by the enum value, so its order must follow GameModes. A value past the end
// is written as a number, so 5 gives "5".
std::string modeName(Modes mode) {
	constexpr std::array<const char*, 5> kNames{"Idle", "GamePlay", "Arena", "DailyBoss", "PVP"};
	const auto index = static_cast<std::size_t>(mode);
	return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int>(mode));
}

} // namespace

void GameOverManager::SetGameOverMenu(double newcoins, std::int32_t newGrumblers, std::int32_t exp, std::int64_t score,
									  std::int32_t time) {
	// Set before the mode is checked, so it is true even when no screen ends up shown.
	isGameOverOpened = true;
	const GameManager* flow = GameManager::instance.get();
	const Modes mode = flow != nullptr ? flow->currentGameMode : Modes::Idle;
	UIBaseGO* shown = nullptr;
	switch (mode) {
		case Modes::PVP:
			shown = pvpGameOver.get();
			break;
		case Modes::Arena:
			shown = arenaGameOver.get();
			break;
		// The daily boss fight ends on the story screen too (without its video).
		case Modes::GamePlay:
		case Modes::DailyBoss:
			shown = gamePlayGameOver.get();
			break;
		default:
			platform::logError("Game over wrong gamemode: " + modeName(mode));
			return;
	}
	// Hiding comes before the null check, so the other modes' screens go away even when this mode
	// has none set. The cast gives the braced list a single element type.
	for (UIBaseGO* screen : {static_cast<UIBaseGO*>(gamePlayGameOver.get()), arenaGameOver.get(), pvpGameOver.get()}) {
		if (screen != nullptr && screen != shown) {
			screen->Hide();
		}
	}
	if (shown == nullptr) {
		platform::logWarning("No game-over screen for the mode " + modeName(mode));
		return;
	}
	shown->Show();
	shown->SetContent(newcoins, newGrumblers, exp, score, time);
}
