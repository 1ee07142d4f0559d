#pragma once

// audio/: sound output: clips, sources and the listener; the devices that play them are in the backends.
//
// A device owns every playing sound. Whoever needs sound creates an AudioSource through the current
// device and keeps it by value; the source holds only a generation-checked id, so a source that
// outlives its device reads as stopped and ignores every call. The loop calls update() once per frame
// with the real frame time: playback never follows the game's time scale.
//
// What a sound sounds like at any moment (its audible volume) is
//   source volume x one-shot scale x (0 when the source is muted) x distance factor,
// computed afresh from the source's current settings, so a change of volume or mute reaches sounds
// that are already playing (one-shots included). The listener pause holds every sound where it is.

#include "platform/base/math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class AudioDevice;

namespace detail {
/// What a loaded clip is; shared by every handle to it.
struct ClipRecord {
	std::uint32_t device = 0; // serial of the device that decoded it
	std::uint32_t id = 0; // the backend's key for the decoded audio
	std::string name;
	float length = 0.0f;
	bool valid = false;
};
} // namespace detail

/// A sound asset: a name, a length and (inside the device) its decoded audio. Cheap to copy.
/// The default clip is none; a clip whose file was missing or unreadable is not none but invalid,
/// and plays as silence.
class AudioClip {
public:
	AudioClip() = default;

	/// False for none.
	explicit operator bool() const { return m_record != nullptr; }
	/// Whether there is audio to hear (false for none and for files that failed to load).
	bool valid() const { return m_record && m_record->valid; }
	/// The file name without folder and extension ("" for none).
	const std::string& name() const;
	/// Seconds of audio; 0 for none and invalid clips.
	float length() const { return m_record ? m_record->length : 0.0f; }

	/// Same loaded clip (two loads of one path are equal).
	bool operator==(const AudioClip& other) const { return m_record == other.m_record; }

	const detail::ClipRecord* record() const { return m_record.get(); }

private:
	friend class AudioDevice;
	explicit AudioClip(std::shared_ptr<const detail::ClipRecord> record) : m_record(std::move(record)) {}
	std::shared_ptr<const detail::ClipRecord> m_record;
};

/// Identity of a source: device serial, slot and slot generation. All zero is none.
struct SourceId {
	std::uint32_t device = 0;
	std::uint32_t index = 0;
	std::uint32_t generation = 0;
	bool operator==(const SourceId&) const = default;
	bool none() const { return device == 0; }
};

/// A place sounds come from, with its volume, mute, loop and position. Owned by value by whoever
/// created it; destroying it stops its sounds. A copy is a new source with the same settings, stopped.
class AudioSource {
public:
	/// None: every call does nothing and queries read as stopped. Use AudioDevice::createSource.
	AudioSource() = default;
	~AudioSource();
	AudioSource(const AudioSource& other);
	AudioSource& operator=(const AudioSource& other);
	AudioSource(AudioSource&& other) noexcept;
	AudioSource& operator=(AudioSource&& other) noexcept;

	/// False for none and once the device it came from is gone.
	bool valid() const;
	SourceId id() const { return m_id; }

	// Settings.
	/// Setting a different clip stops the clip that plays (one-shots go on); the same clip changes nothing.
	void setClip(const AudioClip& clip);
	AudioClip clip() const;
	/// Clamped to [0, 1]; applies to sounds already playing.
	void setVolume(float volume);
	float volume() const;
	/// Silences the source and its one-shots without stopping them; they go on playing unheard.
	void setMute(bool mute);
	bool mute() const;
	/// Whether the clip starts over at its end; may change while it plays. One-shots never loop.
	void setLoop(bool loop);
	bool loop() const;

	// Space.
	/// 0 hears the source everywhere alike, 1 attenuates it fully by distance; clamped to [0, 1].
	void setSpatialBlend(float blend);
	float spatialBlend() const;
	/// World position in metres.
	void setPosition(Vec3 position);
	Vec3 position() const;
	/// Full volume up to `minDistance`, falling linearly to silence at `maxDistance` (metres, min >= 0,
	/// max > min; a bad pair is refused with a log line).
	void setDistanceRange(float minDistance, float maxDistance);
	float minDistance() const;
	float maxDistance() const;

	// Playback.
	/// Starts the clip from its beginning (restarting it when it plays) and ends a pause. Nothing without a clip.
	void play();
	/// Stops the clip and every one-shot of this source.
	void stop();
	/// Holds the clip and the one-shots where they are; unPause goes on from there.
	void pause();
	void unPause();
	/// The clip or a one-shot is playing and the source is not paused (the listener pause does not count).
	bool isPlaying() const;
	/// Seconds into the clip; 0 when it does not play.
	float time() const;
	/// Plays `clip` once over whatever plays, at volume x `volumeScale` (scale >= 0). Nothing for none.
	void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);

private:
	friend class AudioDevice;
	explicit AudioSource(SourceId id) : m_id(id) {}
	AudioDevice* device() const;
	SourceId m_id;
};

/// What started a sound.
enum class VoiceKind { Clip, OneShot, AtPoint };

/// One sound that plays now, as the ear gets it.
struct VoiceState {
	std::uint64_t voice = 0; // unique within the device
	SourceId source; // none for sounds played at a point
	AudioClip clip;
	VoiceKind kind = VoiceKind::Clip;
	float time = 0.0f; // seconds into the clip
	float audibleVolume = 0.0f; // [0, 1]; 0 when muted, out of range or invalid
	Vec3 position{0.0f}; // the source's (or the point's) world position
	bool loop = false;
	bool paused = false; // by its source or by the listener
};

/// The sound output. Only one device is current (the most recently created one still alive); sources
/// reach it through their id. Backends: SDL2_mixer (sdl/) and a recording one (headless/); the app opens one.
class AudioDevice {
public:
	virtual ~AudioDevice();
	AudioDevice(const AudioDevice&) = delete;
	AudioDevice& operator=(const AudioDevice&) = delete;

	/// The current device; asserts that there is one.
	static AudioDevice& current();
	static bool hasCurrent();

	virtual std::string_view backendName() const = 0;

	// Clips.
	/// The clip of a WAV or OGG file, decoded once per path. A missing or bad file logs one line and
	/// gives an invalid clip (silence) with the file's name; later loads of that path log nothing.
	AudioClip loadClip(const std::filesystem::path& path);

	// Sources.
	/// A new source: volume 1, not muted, no loop, no clip, spatial blend 0, distances 1 to 500.
	AudioSource createSource();
	/// Plays `clip` once at a world position, fully attenuated by distance (1 to 500 m), at `volume`
	/// (clamped to [0, 1]); no source needed. Nothing for none.
	void playClipAtPoint(const AudioClip& clip, Vec3 position, float volume = 1.0f);

	// Listener.
	/// Holds every sound where it is (sources keep their own state); false goes on.
	void setListenerPaused(bool paused);
	bool listenerPaused() const { return m_listenerPaused; }
	/// World position in metres that distances are measured from (the camera).
	void setListenerPosition(Vec3 position);
	Vec3 listenerPosition() const { return m_listenerPosition; }

	/// Advances playback by `realSeconds` (>= 0): ends one-shots and clips that reached their end,
	/// wraps loops. Called once per frame by the loop.
	void update(float realSeconds);

	/// Every sound that plays now (paused ones included), in the order they started.
	std::vector<VoiceState> voices() const;

	/// Linear distance factor: 1 up to `minDistance`, 0 from `maxDistance`.
	static float distanceFactor(float distance, float minDistance, float maxDistance);

protected:
	AudioDevice();

	std::uint32_t serial() const { return m_serial; }

	/// Result of decoding one file.
	struct Decoded {
		bool ok = false;
		float length = 0.0f;
		std::string error; // when not ok: why, for the log line
	};
	/// Decodes `path` under `clipId` (the key later passed back in VoiceState.clip.record()->id).
	virtual Decoded decode(const std::filesystem::path& path, std::uint32_t clipId) = 0;
	/// Caches a clip that did not come from a decoder under `path` (fake clips of tests).
	AudioClip addClip(const std::filesystem::path& path, float length, bool valid);

	/// Why a sound ended.
	enum class EndReason { Finished, Stopped };
	// Hooks for backends: called after the change, with the sound's new state.
	virtual void voiceStarted(const VoiceState& voice) {}
	virtual void voiceEnded(const VoiceState& voice, EndReason reason) {}
	/// A looping sound passed its clip's end and started over.
	virtual void voiceWrapped(const VoiceState& voice) {}
	/// After any change that may alter how sounds are heard (volume, mute, pause, positions, update).
	virtual void voicesChanged() {}
	/// The source was paused or unpaused (also when it had nothing playing).
	virtual void sourcePaused(SourceId source, bool paused) {}
	virtual void listenerPauseChanged(bool paused) {}

private:
	friend class AudioSource;

	struct SourceSettings {
		AudioClip clip;
		float volume = 1.0f;
		bool mute = false;
		bool loop = false;
		float spatialBlend = 0.0f;
		Vec3 position{0.0f};
		float minDistance = 1.0f;
		float maxDistance = 500.0f;
	};
	struct SourceSlot {
		std::uint32_t generation = 1;
		bool used = false;
		bool paused = false;
		SourceSettings settings;
	};
	struct Voice {
		std::uint64_t id = 0;
		SourceId source;
		AudioClip clip;
		VoiceKind kind = VoiceKind::Clip;
		float volumeScale = 1.0f;
		Vec3 position{0.0f}; // for sounds at a point
		float time = 0.0f;
	};

	SourceSlot* slot(SourceId id);
	const SourceSlot* slot(SourceId id) const;
	SourceId createSource(SourceSettings settings); // by value: it may come from m_sources
	void releaseSource(SourceId id);
	void startVoice(SourceId source, const AudioClip& clip, VoiceKind kind, float volumeScale, Vec3 position);
	/// Ends the clip of `source` (`clipOnly`) or all its sounds.
	void endVoices(SourceId source, bool clipOnly, EndReason reason);
	/// Ends a pause of the source (play and stop do).
	void clearSourcePause(SourceId source);
	const Voice* mainVoice(SourceId source) const;
	VoiceState state(const Voice& voice) const;
	bool voicePaused(const Voice& voice) const;
	float audibleVolume(const Voice& voice) const;

	static AudioDevice* find(std::uint32_t serial);

	std::uint32_t m_serial;
	AudioDevice* m_previous = nullptr;
	std::uint32_t m_nextClipId = 1;
	std::uint64_t m_nextVoiceId = 1;
	std::unordered_map<std::string, AudioClip> m_clips; // by normalised path
	std::vector<SourceSlot> m_sources;
	std::vector<std::uint32_t> m_freeSources;
	std::vector<Voice> m_voices; // in start order
	bool m_listenerPaused = false;
	Vec3 m_listenerPosition{0.0f};
};

} // namespace platform
