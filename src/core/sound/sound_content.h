#pragma once

#include <string_view>

class SoundManager;
namespace Morvid {
class AudioManager;
}

inline constexpr std::string_view kSoundManagerContent = "sounds/sound_manager.json";
inline constexpr std::string_view kAudioManagerContent = "sounds/audio_manager.json";

// Both tables name their clips by the names of content/sounds/sounds.json. A load either fills
// everything it names or, on any error (logged with the file and key), changes nothing and gives false.
// Call them before the manager wakes: the audio manager's wake step applies `music_volume_max`.

/// Fills the clips, the footsteps loop, the two music lists and the music rotation settings.
bool loadSoundManagerContent(SoundManager& manager, std::string_view file = kSoundManagerContent);
/// Fills the named sounds and tracks, `music_volume_max`, the cross-fade length and the mix window.
bool loadAudioManagerContent(Morvid::AudioManager& manager, std::string_view file = kAudioManagerContent);
