#pragma once

#include "platform/scene/object.h"

#include <memory>
#include <string>

namespace platform {
class ClipPlayer;
}

/// The level-up burst of the menu: it plays once the player is back in the menu (the "MainMenu" state
/// and its clip "Menu" have played).
class OnLevelUpFx : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void Play();

	/// The burst's clips; `clip` is played.
	platform::Ref<platform::ClipPlayer> fx;
	std::string clip = "LevelUp";
};
