/*
 * Plays named one-shot sounds and fades between named music tracks, keeping volumes and mute in
 * the platform preferences, not in the object. awake() has to run before music is played: it
 * creates the music source, applies the stored settings and starts the routine that empties the
 * repeat guard. PlayMusic() looks up a clip and hands it to a cross-fade routine, which takes its
 * volume from the preferences as it runs. The repeat guard is static, so instances share it.
 */
#include "core/sound/audio_manager.h"

#include "platform/scene/world.h"
#include "platform/storage/prefs.h"

#include <algorithm>

namespace Morvid {

namespace {

constexpr std::string_view kMusicVolumeKey = "Music Volume";
constexpr std::string_view kSfxVolumeKey = "SFX Volume";
constexpr std::string_view kIsMuteKey = "IsMute";
/// The music volume a toggle switched on gives (deliberately not full volume).
constexpr float kMusicOnVolume = 0.5f;

platform::AudioSource newSource() {
	return platform::AudioDevice::hasCurrent() ? platform::AudioDevice::current().createSource()
											   : platform::AudioSource{};
}

} // namespace

AudioManager::AudioManager() : sfx(newSource()) {}

std::unique_ptr<platform::Component> AudioManager::clone() const {
	auto copy = std::make_unique<AudioManager>(*this);
	// The copied handle refers to the original's fade; if kept, the copy's first PlayMusic() would
	// ask to stop a routine it never started.
	copy->m_fade = {};
	return copy;
}

float AudioManager::musicVolume() {
	return platform::prefs().getFloat(kMusicVolumeKey, 1.0f);
}

void AudioManager::setMusicVolume(float volume) {
	platform::prefs().setFloat(kMusicVolumeKey, volume);
}

float AudioManager::sfxVolume() {
	return platform::prefs().getFloat(kSfxVolumeKey, 1.0f);
}

void AudioManager::setSfxVolume(float volume) {
	platform::prefs().setFloat(kSfxVolumeKey, volume);
}

bool AudioManager::IsMute() {
	return platform::prefs().getInt(kIsMuteKey, 0) == 1;
}

void AudioManager::setIsMute(bool mute) {
	platform::prefs().setInt(kIsMuteKey, mute ? 1 : 0);
}

void AudioManager::awake() {
	// The constructor may have run before an audio device existed, so the source is requested
	// again.
	if (!sfx.valid()) {
		sfx = newSource();
	}
	music = newSource();
	// Written back so that both keys exist from the first run on.
	setSfxVolume(sfxVolume());
	setMusicVolume(musicVolume());
	ChangeSFXVolume(sfxVolume());
	ChangeMusicVolume(musicVolume());
	if (platform::AudioDevice::hasCurrent()) {
		platform::AudioDevice::current().setListenerPaused(IsMute());
	}
	startRoutine(mixWindow());
	SingletonComponent<AudioManager>::awake();
}

void AudioManager::Shot(std::string_view name) {
	const auto sound = std::ranges::find(sounds, name, &Sound::name);
	if (sound == sounds.end() || sound->clips.empty() || std::ranges::find(mixBuffer, name) != mixBuffer.end()) {
		return;
	}
	mixBuffer.emplace_back(name);
	sfx.playOneShot(sound->clips.front());
}

void AudioManager::ChangeMusicVolume(float volume) {
	setMusicVolume(volume);
	// The preference keeps the unscaled value and the source gets the product: 0.5 with a maximum
	// of 0.8 plays at 0.4.
	music.setVolume(volume * music_volume_max);
}

void AudioManager::ChangeSFXVolume(float volume) {
	setSfxVolume(volume);
	sfx.setVolume(volume);
}

void AudioManager::MusicOn(bool off) {
	ChangeMusicVolume(off ? 0.0f : kMusicOnVolume);
}

void AudioManager::EffectOn(bool off) {
	ChangeSFXVolume(off ? 0.0f : 1.0f);
}

void AudioManager::Mute(bool mute) {
	if (platform::AudioDevice::hasCurrent()) {
		platform::AudioDevice::current().setListenerPaused(mute);
	}
	setIsMute(mute);
}

void AudioManager::PlayMusic(std::string_view name) {
	if (!name.empty()) {
		currentTrack = name;
	}
	// Stays empty when no track matches, which crossFade() takes as fade out and stop.
	platform::AudioClip target;
	if (const auto track = std::ranges::find(tracks, name, &MusicTrack::name); track != tracks.end()) {
		target = track->track;
	}
	// Two fades on one source would fight over its volume: the newer one takes over.
	stopRoutine(m_fade);
	m_fade = startRoutine(crossFade(target));
}

platform::Routine AudioManager::mixWindow() {
	float counter = 0.0f;
	while (true) {
		counter += world().time().unscaledDeltaTime();
		if (counter >= mixBufferClearDelay) {
			mixBuffer.clear();
			// Time beyond the delay is dropped: with 0.02 s frames and a 0.05 s delay, the names
			// are cleared on the third frame, at 0.06 s.
			counter = 0.0f;
		}
		co_await platform::NextFrame{};
	}
}

platform::Routine AudioManager::crossFade(platform::AudioClip target) {
	const float duration = crossFadeSeconds;
	if (music.clip()) {
		const float from = musicVolume() * music_volume_max;
		// With a duration of 0 neither fade loop runs, so there is no division by zero and the
		// switch is immediate.
		for (float elapsed = 0.0f; elapsed < duration; elapsed += world().time().unscaledDeltaTime()) {
			music.setVolume(from * (1.0f - elapsed / duration));
			co_await platform::NextFrame{};
		}
		music.setVolume(0.0f);
	}
	music.setClip(target);
	if (!target) {
		music.stop();
		co_return;
	}
	if (!music.isPlaying()) {
		music.play();
	}
	for (float elapsed = 0.0f; elapsed < duration; elapsed += world().time().unscaledDeltaTime()) {
		music.setVolume(musicVolume() * music_volume_max * (elapsed / duration));
		co_await platform::NextFrame{};
	}
	// The loop ends before the ratio gets to 1, so the full volume is set here.
	music.setVolume(musicVolume() * music_volume_max);
	music.setLoop(true);
}

} // namespace Morvid
