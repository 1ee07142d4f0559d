/*
 * Carries a message from the calling thread to the main thread, where the text is set, the panel
 * activated and its clip restarted. HideToast works apart from this, switching off its own object
 * when a clip there ends.
 */
#include "ui/toast/toast_mgr.h"

#include "platform/animation/clip_player.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/text/ui_text.h"

namespace {

using platform::field;

const platform::RegisterKind<ToastMgr> kToastMgr("ToastMgr", {
																 field("toastText", &ToastMgr::toastText),
																 field("panel", &ToastMgr::panel),
																 field("clip", &ToastMgr::clip),
															 });
const platform::RegisterKind<HideToast> kHideToast("HideToast", {});

} // namespace

void ToastMgr::Show(const std::string& message, std::function<void()> callback) {
	callBackSponsor = std::move(callback);
	// Posted, not shown: callers on other threads must not touch the interface.
	const platform::Ref<ToastMgr> self(this);
	// The message is copied into the task because the caller's string may be gone when it runs;
	// the reference is checked then for the same reason.
	world().mainThread().post([self, message] {
		if (ToastMgr* toast = self.get()) {
			toast->showNow(message);
		}
	});
}

void ToastMgr::showNow(const std::string& message) {
	if (platform::Text* text = toastText.get()) {
		text->setText(message);
	}
	platform::GameObject* shown = panel.get();
	if (shown == nullptr) {
		return;
	}
	shown->setActive(true);
	if (auto* player = shown->getComponent<platform::ClipPlayer>(); player != nullptr && player->hasClip(clip)) {
		player->play(clip);
	}
}

void HideToast::awake() {
	if (auto* player = getComponent<platform::ClipPlayer>()) {
		const platform::Ref<HideToast> self(this);
		// The clip's name is ignored, so the end of whichever clip this player reports hides the
		// object.
		player->onClipEnded().addListener([self](const std::string&) {
			if (HideToast* hide = self.get()) {
				hide->DeActive();
			}
		});
	}
}

void HideToast::DeActive() {
	gameObject().setActive(false);
}
