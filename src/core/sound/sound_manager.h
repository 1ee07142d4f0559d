#pragma once

#include "core/save/save_data.h"
#include "platform/audio/audio.h"
#include "platform/base/math.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

#include <vector>

class SoundToggleDisplay;

/// One music track of a rotation and the volume it fades up to.
struct MusicInfo {
	platform::AudioClip clip;
	float maxVolume = 1.0f;
};

/// The heroes' hurt voices, by sex.
struct SusrvivorTakeDamage {
	std::vector<platform::AudioClip> maleSounds;
	std::vector<platform::AudioClip> femaleSounds;
};

/// Everything the game itself makes heard: the menu music rotation, one-shot effects handed in by other
/// code, hurt and heal sounds, the footsteps loop and the options' mute switches (kept in preferences).
/// Lives with the main scene; the first one to wake is the instance, a later one destroys its object.
class SoundManager : public platform::Component {
public:
	/// Creates the four sources on the current audio device (none when there is no device).
	SoundManager();

	/// The manager of the main scene, or nullptr while none is awake.
	static SoundManager* Instance();

	// Preferences and switches.
	/// Reads the switches and volumes (first run: writes 0, 0, 1, 1), shows the switches on the menu,
	/// mutes the sources per the switches and starts random menu music. Called by the menu at its start.
	void GetSavedInfo();
	/// Flips the music switch, stores it at once, shows it and mutes or unmutes the music.
	void MuteMusic();
	/// Flips the sound switch, stores it at once, shows it and mutes or unmutes effects and footsteps.
	void MuteSound();
	/// Mutes music, effects and footsteps and sets `soundIsMuted`.
	void MuteAll();
	/// Music follows `musicIsMuted`; `soundIsMuted` is read again from the preferences and effects and
	/// footsteps follow it.
	void UnMuteAll();

	// Effects.
	/// Plays `clip` once on the sound source; `volume` -1 means `soundVolume`. Nothing for none, or while
	/// sounds or the sound source are muted.
	void PlaySound(const platform::AudioClip& clip, float volume);
	/// Plays `clip` once at a world position (attenuated by distance); `volume` -1 means `soundVolume`.
	/// Silent under the same rules as PlaySound.
	void PlaySoundAtPoint(const platform::AudioClip& clip, platform::Vec3 position, float volume);
	void PlayClickSound();
	/// The heal sound at the default volume unless it is still playing from an earlier call.
	void PlayHealSound();
	/// Ends the heal sound's guard (called after the clip's length of game time).
	void SetHealSoundPlayed();
	/// A random hurt voice of the hero kind's sex at the default volume.
	void PlaySurvivorTakeDamage(SaveData::HeroData::HeroType heroType);
	/// The same voice choice, played once at a world position; silent under the same rules as PlaySound.
	void PlaySurvivorTakeDamageAtPoint(SaveData::HeroData::HeroType heroType, platform::Vec3 position);
	/// True starts the footsteps loop unless it plays; false stops it.
	void PlayStepsSound(bool play);
	/// Does nothing.
	void PlayBuffSound() {}

	// Music.
	/// PlayMusic with a uniformly chosen entry of `menuMusic`; nothing when the list is empty.
	void PlayRandomMusic();
	/// Replaces the running music routine by one that starts with `clip`; nothing for none.
	void PlayMusic(const platform::AudioClip& clip);
	/// The `maxVolume` of the first rotation entry with `clip`; 0 when there is none.
	float GetMaxVolume(const platform::AudioClip& clip);

	void awake() override;
	/// A copy with the same settings and sources of its own; it runs no music yet.
	std::unique_ptr<platform::Component> clone() const override;

	// Sources.
	platform::AudioSource audioSource;
	platform::AudioSource musicSource;
	platform::AudioSource soundSource;
	platform::AudioSource stepsLoopSource;

	// Switches and volumes.
	bool musicIsMuted = false;
	bool soundIsMuted = false;
	float musicVolume = 1.0f;
	/// The default volume of effects.
	float soundVolume = 1.0f;

	// Music lists: the in-game tracks join the menu rotation once, at the first track start.
	std::vector<MusicInfo> menuMusic;
	std::vector<MusicInfo> inGameMusic;

	// Clips that other code plays.
	platform::AudioClip clickSound;
	platform::AudioClip upgradeSound;
	platform::AudioClip claimSound;
	platform::AudioClip gameOverSound;
	platform::AudioClip newHeroOpened;
	platform::AudioClip healSound;
	SusrvivorTakeDamage survivorsTakeDamage;

	// Music rotation settings (content).
	/// Volume added or taken each frame while the music fades.
	float musicFadeStep = 0.02f;
	/// Seconds before a track's end at which its fade-out starts.
	float musicFadeOutLead = 2.5f;
	/// Plays of one track in a row after which the next draw must change it.
	int maxTrackRepeats = 3;

	// State.
	platform::RoutineHandle musicCor;
	bool healSoundPlaying = false;

private:
	platform::Routine musicRoutine(platform::AudioClip clip);
	/// The clip after `current` in the rotation; `repeats` counts plays of it in a row.
	platform::AudioClip nextTrack(const platform::AudioClip& current, int& repeats);
	platform::AudioClip hurtClip(SaveData::HeroData::HeroType heroType) const;
	bool soundsSilenced() const;
	/// The menu's switches, borrowed for the call; nullptr while no menu is loaded.
	SoundToggleDisplay* toggleDisplay() const;
	void applySoundMute();

	bool m_inGameMusicJoined = false;
	static inline platform::Ref<SoundManager> s_instance;
};
