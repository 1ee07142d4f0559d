/*
 * Passes the HUD link's calls on to the GUI instance; without one, pause counts as not ready and
 * boss health updates are dropped.
 */
#include "ui/menu/run_hud.h"

#include "platform/scenefile/kind_registry.h"
#include "ui/menu/gui.h"

namespace {

const platform::RegisterKind<RunHud> kRunHud("RunHud", {});

} // namespace

bool RunHud::pauseReady() const {
	const Dazuzi::GUI* gui = Dazuzi::GUI::instance.get();
	return gui != nullptr && gui->pauseReady;
}

void RunHud::RefreshBossHealth(float maximum, float health, const std::string& bossName) {
	if (Dazuzi::GUI* gui = Dazuzi::GUI::instance.get()) {
		gui->RefreshBossHealth(maximum, health, bossName);
	}
}
