/*
 * Runs a timed bombardment as a chain of delayed calls and places the drop marks of each salvo in
 * a routine. StartGame() schedules the first DropBomb(), which starts a salvo and schedules either
 * its own next call or the end. OneMoreBomb() uses the same salvo code outside that chain, and
 * StopIt() ends both.
 */
#include "battle/bombardment/bomb_manager.h"

#include "battle/squad/camera_target.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace {

constexpr const char* kDropBombCall = "DropBomb";
constexpr const char* kHideWarningCall = "HideWarning";

const platform::RegisterKind<BombManager> kBombManager(
	"BombManager",
	{platform::field("bombardmentWarningUI", &BombManager::bombardmentWarningUI),
	 platform::field("dropPlace", &BombManager::dropPlace), platform::field("cameraTarget", &BombManager::cameraTarget),
	 platform::field("dropDistance", &BombManager::dropDistance), platform::field("oneTime", &BombManager::oneTime),
	 platform::field("bombardmentDelay", &BombManager::bombardmentDelay),
	 platform::field("bombardmentTime", &BombManager::bombardmentTime),
	 platform::field("dropDelay", &BombManager::dropDelay),
	 platform::field("delayInOneDrop", &BombManager::delayInOneDrop),
	 platform::field("minCountBombs", &BombManager::minCountBombs),
	 platform::field("maxCountBombs", &BombManager::maxCountBombs),
	 platform::field("dropAbilityDistance", &BombManager::dropAbilityDistance),
	 platform::field("minAbilityCountBombs", &BombManager::minAbilityCountBombs),
	 platform::field("maxAbilityCountBombs", &BombManager::maxAbilityCountBombs),
	 platform::field("warningHideDelay", &BombManager::warningHideDelay)});

} // namespace

void BombManager::awake() {
	instance = this;
}

void BombManager::onDestroy() {
	// Cleared only if it still points here, so a manager that registered later keeps its place.
	if (instance.get() == this) {
		instance = nullptr;
	}
}

void BombManager::StartGame() {
	startBombardmentTime = platform::gameTime().time() + bombardmentDelay;
	invoke(kDropBombCall, bombardmentDelay, [this] { DropBomb(); });
	HideWarning();
}

void BombManager::DropBomb() {
	startSalvo(dropDistance, minCountBombs, maxCountBombs);
	// With the default times, StartGame() at 0 gives salvos at about 20, 22, 24, 26, 28 and 30 s;
	// the one at 30 has reached bombardmentTime and is the last.
	if (platform::gameTime().time() - startBombardmentTime >= bombardmentTime) {
		// That was the last salvo of this bombardment.
		if (!oneTime) {
			invoke(kDropBombCall, bombardmentDelay, [this] { DropBomb(); });
			startBombardmentTime = platform::gameTime().time() + bombardmentDelay;
		}
		// bombardmentDelay should stay longer than warningHideDelay when bombardments repeat, or
		// this hide falls into the next one.
		invoke(kHideWarningCall, warningHideDelay, [this] { HideWarning(); });
		return;
	}
	invoke(kDropBombCall, dropDelay, [this] { DropBomb(); });
	showWarning(true);
}

void BombManager::OneMoreBomb() {
	startSalvo(dropAbilityDistance, minAbilityCountBombs, maxAbilityCountBombs);
}

void BombManager::StopIt() {
	cancelInvoke(kDropBombCall);
	cancelInvoke(kHideWarningCall);
	// Marks already placed are not removed; this only keeps the salvos from placing more.
	for (const platform::RoutineHandle handle : m_salvos) {
		stopRoutine(handle);
	}
	m_salvos.clear();
	HideWarning();
}

void BombManager::HideWarning() {
	showWarning(false);
}

void BombManager::showWarning(bool show) {
	if (platform::GameObject* warning = bombardmentWarningUI.get()) {
		warning->setActive(show);
	}
}

void BombManager::startSalvo(float distance, std::int32_t minCount, std::int32_t maxCount) {
	const platform::Transform* centre = cameraTarget.get();
	if (centre == nullptr) {
		if (const CameraTarget* target = CameraTarget::instance.get()) {
			centre = &target->transform();
		}
	}
	if (centre == nullptr || !dropPlace) {
		return;
	}
	// Finished handles are dropped here, so the list does not grow with each salvo.
	std::erase_if(m_salvos, [this](platform::RoutineHandle handle) { return !isRoutineRunning(handle); });
	// The integer range leaves out its upper bound, hence the + 1: 1 and 3 give 1 to 3 bombs. A
	// maximum below the minimum counts as the minimum.
	const std::int32_t count = platform::random().range(minCount, std::max(minCount, maxCount) + 1);
	// The position is copied, so a salvo stays around the spot where the squad was when it began.
	m_salvos.push_back(startRoutine(salvo(centre->position(), distance, count)));
}

platform::Routine BombManager::salvo(platform::Vec3 centre, float distance, std::int32_t count) {
	for (std::int32_t bomb = 0; bomb < count; ++bomb) {
		// Looked up again for each bomb, because the template may go away during a wait.
		if (const platform::GameObject* mark = dropPlace.get()) {
			const platform::Transform& own = mark->transform();
			const platform::Vec3 at(centre.x + platform::random().range(-distance, distance), own.position().y,
									centre.z + platform::random().range(-distance, distance));
			world().instantiate(*mark, at, own.rotation());
		}
		co_await platform::WaitSeconds{delayInOneDrop};
	}
}
