/*
 * Keeps one shared point on the squad's centre each frame: the player's group centre in PvP,
 * otherwise the average position of the live heroes in the game manager's list. Without a game
 * manager, a match centre or a live hero it keeps its last position.
 */
#include "battle/squad/camera_target.h"

#include "battle/battle_links.h"
#include "battle/flow/game_manager.h"
#include "battle/units/survivor_human.h"
#include "core/common/link_ref.h"
#include "platform/scenefile/kind_registry.h"

void CameraTarget::awake() {
	instance = this;
}

void CameraTarget::update() {
	const GameManager* flow = GameManager::instance.get();
	if (flow == nullptr) {
		return;
	}
	if (flow->currentGameMode == GameManager::GameModes::PVP) {
		platform::Vec3 centre(0.0f);
		if (const PvpLink* match = findLink<PvpLink>(); match != nullptr && match->playerGroupCenter(centre)) {
			transform().setPosition(centre);
		}
		return;
	}
	// Only heroes that still exist count, so a stale entry cannot pull the centre toward the origin.
	platform::Vec3 sum(0.0f);
	int live = 0;
	for (const auto& hero : flow->survivors) {
		if (const SurvivorHuman* unit = hero.get()) {
			sum += unit->transform().position();
			++live;
		}
	}
	// Guards the division: two heroes at x 2 and 6 give x 4, none would give 0 / 0.
	if (live > 0) {
		transform().setPosition(sum / static_cast<float>(live));
	}
}

namespace {

const platform::RegisterKind<CameraTarget> kCameraTarget("CameraTarget", {});

} // namespace
