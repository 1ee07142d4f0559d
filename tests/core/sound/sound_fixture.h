#pragma once

#include "platform/audio/audio.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/scene/world.h"
#include "support/headless_world.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sound_testing {

using Event = platform::HeadlessAudioDevice::Event;
using EventKind = platform::HeadlessAudioDevice::EventKind;

/// A headless world with a recording audio device that advances with every frame, as in the game.
class SoundWorldTest : public testing_support::HeadlessWorldTest {
protected:
	SoundWorldTest() {
		world().addPhaseHook(platform::FramePhase::Render,
							 [this] { audio.update(world().time().unscaledDeltaTime()); });
	}

	/// A playable clip called `name` lasting `seconds`.
	platform::AudioClip clip(const std::string& name, float seconds) {
		return audio.registerClip(name + ".wav", seconds);
	}

	/// Builds an object with component T inactive, lets `configure` fill it, then activates it (wakes it).
	template <class T> T& make(const std::function<void(T&)>& configure = {}) {
		platform::GameObject& object = world().createObject("Audio");
		object.setActive(false);
		T& component = object.template addComponent<T>();
		if (configure) {
			configure(component);
		}
		object.setActive(true);
		return component;
	}

	/// Start events, optionally only of one clip or one source.
	std::vector<Event> starts(std::string_view clipName = {}, std::optional<platform::SourceId> source = {}) const {
		std::vector<Event> found;
		for (const Event& e : audio.events()) {
			if (e.kind == EventKind::Start && (clipName.empty() || e.clip == clipName) &&
				(!source || e.source == *source)) {
				found.push_back(e);
			}
		}
		return found;
	}

	/// The sound of `clipName` that plays now, if any.
	std::optional<platform::VoiceState> playing(std::string_view clipName) const {
		for (const platform::VoiceState& v : audio.voices()) {
			if (v.clip.name() == clipName) {
				return v;
			}
		}
		return std::nullopt;
	}

	platform::HeadlessAudioDevice audio;
};

} // namespace sound_testing
