/*
 * Passes the pause popup's give-up press on to GameManager, with GameOver registered by name for
 * scene data; without a GameManager the press does nothing.
 */
#include "ui/gameover/ui_pause.h"

#include "battle/flow/game_manager.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"

namespace {

const platform::RegisterKind<UIPause> kUIPause("UIPause", {});
const platform::RegisterCalls<UIPause> kUIPauseCalls("UIPause", {platform::call("GameOver", &UIPause::GameOver)});

} // namespace

void UIPause::GameOver() {
	if (GameManager* flow = GameManager::instance.get()) {
		flow->GameOver();
	}
}
