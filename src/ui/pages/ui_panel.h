#pragma once

#include "platform/scene/object.h"

#include <memory>
#include <string>

namespace platform {
class ClipPlayer;
}

/// A panel of the page manager, shown and hidden through its own clips: `show` plays when it is shown,
/// `hide` plays before it is hidden. Clips run in real time, so they play while the game is paused.
/// A request that contradicts a running clip takes over from it: a panel asked to show while its hide
/// clip plays ends up shown.
class UIPanel : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void awake() override;
	void onEnable() override;
	void onDisable() override;

	/// Shows or hides the panel; nothing when it is already (or on its way to being) in that state. With
	/// `immediately` the clip jumps to its end instead of playing.
	void SetVisible(bool visible, bool immediately);
	/// Plays a clip from its start, whatever plays now.
	void Play(const std::string& clip);
	/// Plays a clip unless one is playing.
	void PlayClip(const std::string& clip);
	/// Hides the panel at once.
	void DeActive();
	bool isPlaying() const { return _isPlaying; }
	/// Whether the panel is shown or being shown (not hidden or being hidden).
	bool shown() const { return m_shown; }

	/// Panels whose clip is playing, over all panels.
	static inline int uiAnimation = 0;

	/// Left alone by the page manager while set; cleared each time the panel is shown.
	bool freez = false;
	bool _isPlaying = false;
	/// Clip names; empty for none.
	std::string hide;
	std::string show;
	std::string currentClip;
	/// The panel's clip player, taken from its own object when it wakes.
	platform::Ref<platform::ClipPlayer> anim;

private:
	void start(const std::string& clip, bool immediately);
	void setPlaying(bool playing);
	void clipEnded(const std::string& clip);
	bool m_shown = false;
};
