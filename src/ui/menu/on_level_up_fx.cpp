/*
 * Plays the level-up clip once the menu's own clip has had time to finish, by handing a callback
 * to the GUI's animation wait.
 */
#include "ui/menu/on_level_up_fx.h"

#include "platform/animation/clip_player.h"
#include "platform/scenefile/kind_registry.h"
#include "ui/menu/gui.h"

namespace {

using platform::field;

const platform::RegisterKind<OnLevelUpFx> kOnLevelUpFx("OnLevelUpFx", {
																		  field("fx", &OnLevelUpFx::fx),
																		  field("clip", &OnLevelUpFx::clip),
																	  });

} // namespace

void OnLevelUpFx::Play() {
	Dazuzi::GUI* gui = Dazuzi::GUI::instance.get();
	if (gui == nullptr) {
		return;
	}
	const platform::Ref<OnLevelUpFx> self(this);
	// The callback holds a reference instead of a bare this, because the component may be gone
	// before it runs.
	gui->OnAnimationCompleted("MainMenu", "Menu", [self] {
		OnLevelUpFx* burst = self.get();
		platform::ClipPlayer* player = burst != nullptr ? burst->fx.get() : nullptr;
		if (player == nullptr) {
			return;
		}
		player->gameObject().setActive(true);
		player->play(burst->clip);
	});
}
