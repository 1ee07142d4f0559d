/*
 * Plays the game's music and effects through four sources and keeps their mute switches in step
 * with the preferences. Music runs as one endless coroutine that fades a track in, waits, fades it
 * out and draws the next; PlayMusic replaces that coroutine. Effects go through PlaySound or a
 * play at a point, and both paths ask soundsSilenced() first. GetSavedInfo reads the switches and
 * starts the music, so the music lists must be filled before it is called.
 */
#include "core/sound/sound_manager.h"

#include "core/common/random_pick.h"
#include "core/data/static_constants.h"
#include "core/sound/sound_toggle_display.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/storage/prefs.h"

namespace {

// Without an audio device the manager gets empty sources, so it can still be built in a world that
// makes no sound.
platform::AudioSource newSource() {
	return platform::AudioDevice::hasCurrent() ? platform::AudioDevice::current().createSource()
											   : platform::AudioSource{};
}

// Every hero type not listed here uses the male voices, so a new female hero must be added to this
// test.
bool isFemale(SaveData::HeroData::HeroType heroType) {
	using HeroType = SaveData::HeroData::HeroType;
	return heroType == HeroType::MEDIC || heroType == HeroType::COOK || heroType == HeroType::PISTOL;
}

} // namespace

SoundManager::SoundManager()
	: audioSource(newSource()), musicSource(newSource()), soundSource(newSource()), stepsLoopSource(newSource()) {}

SoundManager* SoundManager::Instance() {
	return s_instance.get();
}

std::unique_ptr<platform::Component> SoundManager::clone() const {
	auto copy = std::make_unique<SoundManager>(*this);
	// The copied handle would refer to the original's music routine, and PlayMusic on the copy
	// would then try to stop that one.
	copy->musicCor = {};
	return copy;
}

void SoundManager::awake() {
	// A first manager that is already being destroyed does not count, so a new one waking in the
	// meantime takes its place instead of destroying itself.
	if (SoundManager* first = s_instance.get(); first != nullptr && first != this && !first->isBeingDestroyed()) {
		platform::destroy(gameObject());
		return;
	}
	s_instance = this;
}

void SoundManager::GetSavedInfo() {
	platform::Prefs& prefs = platform::prefs();
	// The music switch's key stands for all four settings: when it is absent, every one of them is
	// written with its default.
	if (prefs.hasKey(StaticConstants::MusicMuted)) {
		musicIsMuted = prefs.getInt(StaticConstants::MusicMuted) == 1;
		soundIsMuted = prefs.getInt(StaticConstants::SoundMuted) == 1;
		// Read but not applied to the sources: soundVolume is only the default volume of effects.
		musicVolume = prefs.getFloat(StaticConstants::MusicVolume, 1.0f);
		soundVolume = prefs.getFloat(StaticConstants::SoundVolume, 1.0f);
	} else {
		prefs.setInt(StaticConstants::MusicMuted, 0);
		prefs.setInt(StaticConstants::SoundMuted, 0);
		prefs.setFloat(StaticConstants::MusicVolume, 1.0f);
		prefs.setFloat(StaticConstants::SoundVolume, 1.0f);
		musicIsMuted = false;
		soundIsMuted = false;
		musicSource.setVolume(1.0f);
		soundSource.setVolume(1.0f);
	}
	if (SoundToggleDisplay* display = toggleDisplay()) {
		display->SetMusic(musicIsMuted);
		display->SetSound(soundIsMuted);
	}
	applySoundMute();
	musicSource.setMute(musicIsMuted);
	// Comes after the mute flags are set, so the first track starts on a source that already
	// follows the switch.
	PlayRandomMusic();
}

void SoundManager::MuteMusic() {
	musicIsMuted = !musicIsMuted;
	platform::prefs().setInt(StaticConstants::MusicMuted, musicIsMuted ? 1 : 0);
	platform::prefs().save();
	if (SoundToggleDisplay* display = toggleDisplay()) {
		display->SetMusic(musicIsMuted);
	}
	musicSource.setMute(musicIsMuted);
}

void SoundManager::MuteSound() {
	soundIsMuted = !soundIsMuted;
	platform::prefs().setInt(StaticConstants::SoundMuted, soundIsMuted ? 1 : 0);
	platform::prefs().save();
	if (SoundToggleDisplay* display = toggleDisplay()) {
		display->SetSound(soundIsMuted);
	}
	applySoundMute();
}

// Leaves musicIsMuted and the preferences untouched; UnMuteAll relies on both to bring back the
// player's own choice.
void SoundManager::MuteAll() {
	musicSource.setMute(true);
	soundSource.setMute(true);
	stepsLoopSource.setMute(true);
	soundIsMuted = true;
}

void SoundManager::UnMuteAll() {
	musicSource.setMute(musicIsMuted);
	soundIsMuted = platform::prefs().getInt(StaticConstants::SoundMuted) == 1;
	applySoundMute();
}

void SoundManager::PlaySound(const platform::AudioClip& clip, float volume) {
	if (!clip || soundsSilenced()) {
		return;
	}
	soundSource.playOneShot(clip, volume == -1.0f ? soundVolume : volume);
}

void SoundManager::PlaySoundAtPoint(const platform::AudioClip& clip, platform::Vec3 position, float volume) {
	// A clip played at a point does not go through soundSource, so the mute state has to be tested
	// here.
	if (!clip || soundsSilenced() || !platform::AudioDevice::hasCurrent()) {
		return;
	}
	platform::AudioDevice::current().playClipAtPoint(clip, position, volume == -1.0f ? soundVolume : volume);
}

void SoundManager::PlayClickSound() {
	PlaySound(clickSound, -1.0f);
}

void SoundManager::PlayHealSound() {
	if (healSoundPlaying) {
		return;
	}
	PlaySound(healSound, -1.0f);
	healSoundPlaying = true;
	// Calls that arrive before the clip's length has passed are dropped, so many heals at once do
	// not stack the sound.
	invoke("SetHealSoundPlayed", healSound.length(), [this] { SetHealSoundPlayed(); });
}

void SoundManager::SetHealSoundPlayed() {
	healSoundPlaying = false;
}

void SoundManager::PlaySurvivorTakeDamage(SaveData::HeroData::HeroType heroType) {
	PlaySound(hurtClip(heroType), -1.0f);
}

void SoundManager::PlaySurvivorTakeDamageAtPoint(SaveData::HeroData::HeroType heroType, platform::Vec3 position) {
	const platform::AudioClip clip = hurtClip(heroType);
	if (!clip || soundsSilenced()) {
		return;
	}
	platform::AudioDevice::current().playClipAtPoint(clip, position);
}

void SoundManager::PlayStepsSound(bool play) {
	if (!play) {
		stepsLoopSource.stop();
	} else if (!stepsLoopSource.isPlaying()) {
		// Started just when it is not running, so repeated calls with true do not restart the
		// loop. There is no mute test: applySoundMute mutes the source itself.
		stepsLoopSource.play();
	}
}

// Until GetMaxVolume has first run, menuMusic holds no in-game tracks, so the opening track comes
// from the menu's own list.
void SoundManager::PlayRandomMusic() {
	if (const MusicInfo* entry = Quenlow::Utils::Utils::GetRandom(menuMusic)) {
		PlayMusic(entry->clip);
	}
}

void SoundManager::PlayMusic(const platform::AudioClip& clip) {
	if (!clip) {
		return;
	}
	// The old routine must stop first, or two routines would set the volume and clip of the same
	// source.
	stopRoutine(musicCor);
	musicCor = startRoutine(musicRoutine(clip));
}

float SoundManager::GetMaxVolume(const platform::AudioClip& clip) {
	// The in-game tracks join the rotation here, once; adding them at every track start would grow the
	// list without end and make them ever more likely.
	if (!m_inGameMusicJoined) {
		m_inGameMusicJoined = true;
		menuMusic.insert(menuMusic.end(), inGameMusic.begin(), inGameMusic.end());
	}
	for (const MusicInfo& entry : menuMusic) {
		if (entry.clip == clip) {
			return entry.maxVolume;
		}
	}
	return 0.0f;
}

// Takes the clip by value because the coroutine outlives the call, and because PlayRandomMusic
// passes a reference into menuMusic, whose storage can move when GetMaxVolume adds the in-game
// tracks.
platform::Routine SoundManager::musicRoutine(platform::AudioClip clip) {
	int repeats = 0;
	while (true) {
		musicSource.setVolume(0.0f);
		musicSource.setClip(clip);
		// A clip outside the rotation gets a target of 0, so it plays without any fade-in, at
		// volume 0. With a target of 1 and a step of 0.02 the fade takes about 50 frames.
		const float target = GetMaxVolume(clip);
		musicSource.play();
		// Fades step per frame, so they go on while the game is paused; the wait between them does not.
		while (musicSource.volume() < target) {
			musicSource.setVolume(musicSource.volume() + musicFadeStep);
			co_await platform::NextFrame{};
		}
		// A 60 second track with a lead of 2.5 waits 57.5 seconds here.
		co_await platform::WaitSeconds{clip.length() - musicFadeOutLead};
		while (musicSource.volume() > 0.0f) {
			musicSource.setVolume(musicSource.volume() - musicFadeStep);
			co_await platform::NextFrame{};
		}
		clip = nextTrack(clip, repeats);
	}
}

platform::AudioClip SoundManager::nextTrack(const platform::AudioClip& current, int& repeats) {
	if (menuMusic.size() <= 1) {
		return current;
	}
	// With maxTrackRepeats at 3, a track drawn again twice has played three times; a third draw of
	// it brings repeats to 3 and a neighbour is taken.
	++repeats;
	const int count = static_cast<int>(menuMusic.size());
	int index = platform::random().range(0, count);
	if (menuMusic[static_cast<std::size_t>(index)].clip.name() != current.name()) {
		repeats = 0;
	} else if (repeats >= maxTrackRepeats) {
		// A neighbour in the list instead; the other side when the first lies outside it.
		const bool below = platform::random().range(0, 2) == 0;
		const int first = below ? index - 1 : index + 1;
		// With at least two entries one side is always inside the list: for two tracks and index
		// 0, the side below is -1, so index 1 is used.
		index = (first >= 0 && first < count) ? first : (below ? index + 1 : index - 1);
	}
	return menuMusic[static_cast<std::size_t>(index)].clip;
}

// An empty voice list gives an empty clip, which both callers treat as nothing to play.
platform::AudioClip SoundManager::hurtClip(SaveData::HeroData::HeroType heroType) const {
	const auto& clips = isFemale(heroType) ? survivorsTakeDamage.femaleSounds : survivorsTakeDamage.maleSounds;
	const platform::AudioClip* picked = Quenlow::Utils::Utils::GetRandom(clips);
	return picked != nullptr ? *picked : platform::AudioClip{};
}

bool SoundManager::soundsSilenced() const {
	return soundIsMuted || soundSource.mute();
}

SoundToggleDisplay* SoundManager::toggleDisplay() const {
	return world().findObjectOfType<SoundToggleDisplay>();
}

void SoundManager::applySoundMute() {
	soundSource.setMute(soundIsMuted);
	stepsLoopSource.setMute(soundIsMuted);
}
