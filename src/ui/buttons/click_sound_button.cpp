/*
 * Adds two behaviours to buttons: a click sound, through a listener added in start, and a back key
 * that presses the button by running its click handlers, so a click sound on that button is heard
 * as well.
 */
#include "ui/buttons/click_sound_button.h"

#include "core/sound/sound_manager.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/ui_selectable.h"
#include "ui/common/back_key_order.h"

namespace {

const platform::RegisterKind<ClickSoundButton> kClickSoundButton("ClickSoundButton", {});
const platform::RegisterKind<AndroidBackButton>
	kAndroidBackButton("AndroidBackButton", {platform::field("button", &AndroidBackButton::button)});

} // namespace

void ClickSoundButton::start() {
	if (auto* own = getComponent<platform::Button>()) {
		own->onClick().addListener([] {
			if (SoundManager* sounds = SoundManager::Instance()) {
				sounds->PlayClickSound();
			}
		});
	}
}

bool AndroidBackButton::onBackKey() {
	platform::Button* pressed = button.get();
	if (pressed == nullptr) {
		pressed = getComponent<platform::Button>();
	}
	// Returning false leaves the key to the next handler, so a disabled button does not swallow
	// it.
	if (pressed == nullptr || !pressed->isInteractable()) {
		return false;
	}
	pressed->click();
	return true;
}

int AndroidBackButton::backKeyPriority() const {
	return BackKeyOrder::kBackButton;
}
