#pragma once

#include "core/common/singleton_component.h"
#include "platform/audio/audio.h"
#include "platform/scene/routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace Morvid {

/// The settings page's audio kit: named one-shots with a repeat guard, named music tracks with a short
/// real-time cross-fade, and its own volume and mute preferences. One instance.
class AudioManager : public SingletonComponent<AudioManager> {
public:
	static constexpr std::string_view kTypeName = "AudioManager";

	/// A named music track.
	struct MusicTrack {
		std::string name;
		platform::AudioClip track;
	};
	/// A named sound; only its first clip is played.
	struct Sound {
		std::string name;
		std::vector<platform::AudioClip> clips;
	};

	/// Creates `sfx` on the current audio device (none when there is no device).
	AudioManager();

	// Preferences, 1 / 1 / not muted when absent.
	/// "Music Volume".
	static float musicVolume();
	static void setMusicVolume(float volume);
	/// "SFX Volume".
	static float sfxVolume();
	static void setSfxVolume(float volume);
	/// "IsMute" (1 = muted).
	static bool IsMute();
	static void setIsMute(bool mute);

	// Sounds.
	/// Plays the first clip of the first sound called `name` once on `sfx`, unless that name already
	/// played in the current mix window. A name with no sound, or a sound without clips, does nothing.
	void Shot(std::string_view name);

	// Volumes and mute.
	/// Stores `volume` as the music volume; the music source plays at volume x `music_volume_max`.
	void ChangeMusicVolume(float volume);
	/// Stores `volume` as the effects volume and applies it to `sfx`.
	void ChangeSFXVolume(float volume);
	/// `off` is a toggle's off state: music volume 0 when off, 0.5 when on.
	void MusicOn(bool off);
	/// `off` is a toggle's off state: effects volume 0 when off, 1 when on.
	void EffectOn(bool off);
	/// Pauses or resumes all audio output and stores it.
	void Mute(bool mute);

	// Music.
	/// Cross-fades to the track called `name`, or fades out and stops when no track has that name.
	/// A non-empty name becomes `currentTrack`. A fade still running is replaced.
	void PlayMusic(std::string_view name);

	void awake() override;
	/// A copy with the same settings and a source of its own; its routines start when it wakes.
	std::unique_ptr<platform::Component> clone() const override;

	platform::AudioSource sfx;
	/// Added when it wakes.
	platform::AudioSource music;
	std::vector<MusicTrack> tracks;
	std::vector<Sound> sounds;
	float music_volume_max = 1.0f;
	std::string currentTrack;
	/// Real seconds of each half of a cross-fade (content).
	float crossFadeSeconds = 0.3f;

	/// The names played in the current mix window.
	static inline std::vector<std::string> mixBuffer;
	/// Real seconds of one mix window.
	static inline float mixBufferClearDelay = 0.05f;

private:
	platform::Routine mixWindow();
	platform::Routine crossFade(platform::AudioClip target);

	platform::RoutineHandle m_fade;
};

} // namespace Morvid
