#pragma once

#include "platform/scene/object.h"
#include "platform/ui/ui_events.h"

#include <memory>

namespace platform {
class Button;
}

/// A button that plays the game's click sound on every click.
class ClickSoundButton : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void start() override;
};

/// Makes the back key press its button (a popup's close button, a screen's back button): runs the
/// button's click handlers. Asked after the popups layer and before the menu controller.
class AndroidBackButton : public platform::Component, public platform::BackKeyHandler {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	bool onBackKey() override;
	int backKeyPriority() const override;

	/// The button pressed; the one on the same object when none is set.
	platform::Ref<platform::Button> button;
};
