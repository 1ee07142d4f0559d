#pragma once

#include "core/sound/sound_library.h"
#include "platform/audio/audio.h"
#include "platform/scenefile/field_codec.h"

#include <optional>
#include <string>

/// The sounds content may name, as content/sounds/sounds.json lists them; read once per program.
/// None (logged) when the manifest cannot be read.
const SoundLibrary* contentSounds();

/// A sound in a scene or template file is written by its name in the sound manifest ("shot_rpg"); a name
/// the manifest does not list is refused. The clip is loaded on the current audio device when the file is
/// built; without a device (tests of worlds that make no sound) the field holds none.
template <> struct platform::FieldCodec<platform::AudioClip> {
	static std::string typeName() { return "a sound name of sounds/sounds.json"; }
	static bool read(const nlohmann::json& node, platform::AudioClip* out, FieldContext& ctx, const std::string& path) {
		if (!node.is_string()) {
			return ctx.fail(path, "must be a sound name, not " + detail::describeValue(node));
		}
		const std::string name = node.get<std::string>();
		const SoundLibrary* sounds = contentSounds();
		if (sounds == nullptr || !sounds->contains(name)) {
			return ctx.fail(path, "names no sound of sounds/sounds.json: " + detail::describeValue(node));
		}
		if (out != nullptr) {
			*out = platform::AudioDevice::hasCurrent() ? sounds->clip(name) : platform::AudioClip{};
		}
		return true;
	}
};
