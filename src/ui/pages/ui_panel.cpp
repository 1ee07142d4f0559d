/*
 * Shows and hides one panel, with a clip for each direction where the player has it. SetVisible
 * records the wanted state in m_shown at once, while the object stays active until the hide clip
 * ends and clipEnded switches it off.
 */
#include "ui/pages/ui_panel.h"

#include "platform/animation/clip_player.h"
#include "platform/scenefile/kind_registry.h"

namespace {

using platform::field;

const platform::RegisterKind<UIPanel> kUIPanel("UIPanel", {
															  field("hide", &UIPanel::hide),
															  field("show", &UIPanel::show),
														  });

} // namespace

void UIPanel::awake() {
	anim = getComponent<platform::ClipPlayer>();
	m_shown = gameObject().activeSelf();
	if (platform::ClipPlayer* player = anim.get()) {
		const platform::Ref<UIPanel> self(this);
		player->onClipEnded().addListener([self](const std::string& clip) {
			if (UIPanel* panel = self.get()) {
				panel->clipEnded(clip);
			}
		});
	}
}

void UIPanel::onEnable() {
	freez = false;
	m_shown = true;
}

void UIPanel::onDisable() {
	m_shown = false;
	setPlaying(false);
}

void UIPanel::setPlaying(bool playing) {
	// Only a real change moves uiAnimation, so two starts in a row add 1 once and a single end
	// takes it back.
	if (_isPlaying == playing) {
		return;
	}
	_isPlaying = playing;
	uiAnimation += playing ? 1 : -1;
}

void UIPanel::SetVisible(bool visible, bool immediately) {
	if (visible == m_shown) {
		return;
	}
	if (visible) {
		gameObject().setActive(true);
		// Needed when a hide clip is still running: the object is already active, so onEnable does
		// not run to set this.
		m_shown = true;
		if (!show.empty()) {
			start(show, immediately);
		} else if (platform::ClipPlayer* player = anim.get()) {
			// A hide clip still running must not hide the panel now asked to stay.
			player->stop();
			setPlaying(false);
		}
		return;
	}
	m_shown = false;
	// Without a playable hide clip no end would ever be reported, so the object is switched off
	// directly.
	if (hide.empty() || anim.get() == nullptr || !anim->hasClip(hide)) {
		gameObject().setActive(false);
		return;
	}
	start(hide, immediately);
}

void UIPanel::start(const std::string& clip, bool immediately) {
	platform::ClipPlayer* player = anim.get();
	if (player == nullptr || !player->hasClip(clip)) {
		return;
	}
	currentClip = clip;
	if (immediately) {
		player->stop();
		// Jumps to the clip's last pose and applies it, then reports the end by hand.
		player->setTime(clip, player->clipLength(clip).value_or(0.0f));
		player->sample();
		setPlaying(false);
		clipEnded(clip);
		return;
	}
	player->play(clip);
	setPlaying(true);
}

void UIPanel::Play(const std::string& clip) {
	start(clip, false);
}

void UIPanel::PlayClip(const std::string& clip) {
	if (!_isPlaying) {
		start(clip, false);
	}
}

void UIPanel::clipEnded(const std::string& clip) {
	setPlaying(false);
	// A panel shown again before its hide clip ended has m_shown true and stays active.
	if (clip == hide && !m_shown) {
		gameObject().setActive(false);
	}
}

void UIPanel::DeActive() {
	m_shown = false;
	gameObject().setActive(false);
}
