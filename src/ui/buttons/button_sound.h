#pragma once

#include "platform/scene/object.h"

#include <memory>

namespace platform {
class Slider;
class Toggle;
} // namespace platform

/// A settings button that plays the named sound "button" when clicked, and a switch that shows whether
/// the music, the effects or all sound are off.
class ButtonSound : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void awake() override;
	/// The toggle is on while the music (isMusic) or the effects volume is 0, or with isAll while all
	/// sound is muted.
	void onEnable() override;

	platform::Ref<platform::Toggle> toggle;
	bool isMusic = false;
	bool isAll = false;
};

/// A volume slider of the settings page: shows the music (isMusic) or effects volume when shown.
class SliderAudio : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void onEnable() override;

	platform::Ref<platform::Slider> slider;
	bool isMusic = false;
};
