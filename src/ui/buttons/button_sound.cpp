/*
 * Brings the sound controls of the settings in line with the audio manager. The state is read in
 * onEnable, so a control is refreshed when it is enabled; nothing here writes a volume back.
 */
#include "ui/buttons/button_sound.h"

#include "core/sound/audio_manager.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/ui_selectable.h"

namespace {

using platform::field;

const platform::RegisterKind<ButtonSound> kButtonSound("ButtonSound", {
																		  field("toggle", &ButtonSound::toggle),
																		  field("isMusic", &ButtonSound::isMusic),
																		  field("isAll", &ButtonSound::isAll),
																	  });
const platform::RegisterKind<SliderAudio> kSliderAudio("SliderAudio", {
																		  field("slider", &SliderAudio::slider),
																		  field("isMusic", &SliderAudio::isMusic),
																	  });

} // namespace

void ButtonSound::awake() {
	if (auto* button = getComponent<platform::Button>()) {
		// The handler captures nothing and looks the manager up at click time, so it holds no
		// pointer to this component.
		button->onClick().addListener([] { Morvid::AudioManager::Instance()->Shot("button"); });
	}
}

void ButtonSound::onEnable() {
	platform::Toggle* shown = toggle.get();
	if (shown == nullptr) {
		return;
	}
	const float volume = isMusic ? Morvid::AudioManager::musicVolume() : Morvid::AudioManager::sfxVolume();
	// On means silent: a volume of 0 turns the toggle on, 0.2 turns it off. isAll takes precedence
	// over isMusic.
	shown->setIsOn(isAll ? Morvid::AudioManager::IsMute() : volume == 0.0f, false);
}

void SliderAudio::onEnable() {
	if (platform::Slider* shown = slider.get()) {
		shown->setValue(isMusic ? Morvid::AudioManager::musicVolume() : Morvid::AudioManager::sfxVolume(), false);
	}
}
