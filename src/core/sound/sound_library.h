#pragma once

#include "platform/audio/audio.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

/// The game's sounds by name, as content/sounds/sounds.json lists them (name -> file under content/).
class SoundLibrary {
public:
	/// Reads the manifest (a path under content/); nullopt, with an error line naming the file and
	/// entry, when it is missing or malformed.
	static std::optional<SoundLibrary> load(std::string_view manifest = kManifest);

	bool contains(std::string_view name) const;
	/// The clip of a listed name through the current audio device (a file that fails to load gives
	/// an invalid clip, heard as silence); none for a name the manifest does not list, and none while
	/// there is no audio device.
	platform::AudioClip clip(std::string_view name) const;

	static constexpr std::string_view kManifest = "sounds/sounds.json";

private:
	std::map<std::string, std::string, std::less<>> m_files; // name -> path under content/
};
