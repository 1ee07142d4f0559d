/*
 * Stands in for a sound output by turning each callback about voices, sources and the listener
 * into an entry of one event list, in the order the callbacks arrive. Clip lengths come from the
 * file's bytes through soundFileLength, and nothing is played. Voice events are snapshots, so
 * later changes to a voice do not alter them.
 */
#include "platform/headless/headless_audio_device.h"

#include "platform/headless/sound_file_length.h"
#include "platform/storage/files.h"

#include <system_error>

namespace platform {

AudioClip HeadlessAudioDevice::registerClip(const std::filesystem::path& path, float lengthSeconds) {
	return addClip(path, lengthSeconds, true);
}

AudioDevice::Decoded HeadlessAudioDevice::decode(const std::filesystem::path& path, std::uint32_t) {
	// With an error code, a failing lookup yields false instead of throwing, and so ends as "file
	// not found".
	std::error_code ec;
	if (!std::filesystem::is_regular_file(path, ec)) {
		return Decoded{.ok = false, .length = 0.0f, .error = "file not found"};
	}
	const auto bytes = readBinaryFile(path);
	if (!bytes) {
		return Decoded{.ok = false, .length = 0.0f, .error = "file cannot be read"};
	}
	const auto length = soundFileLength(*bytes);
	if (!length) {
		return Decoded{.ok = false, .length = 0.0f, .error = "not a PCM WAV or Ogg Vorbis file"};
	}
	return Decoded{.ok = true, .length = *length, .error = {}};
}

void HeadlessAudioDevice::voiceEnded(const VoiceState& voice, EndReason reason) {
	// Every reason other than Finished is recorded as Stop.
	record(reason == EndReason::Finished ? EventKind::Finish : EventKind::Stop, voice);
}

void HeadlessAudioDevice::sourcePaused(SourceId source, bool paused) {
	// The reference holds only until the next emplace_back, which may move the events.
	Event& e = m_events.emplace_back();
	e.kind = paused ? EventKind::Pause : EventKind::Resume;
	e.source = source;
}

void HeadlessAudioDevice::listenerPauseChanged(bool paused) {
	m_events.emplace_back().kind = paused ? EventKind::ListenerPause : EventKind::ListenerResume;
}

void HeadlessAudioDevice::record(EventKind kind, const VoiceState& voice) {
	Event& e = m_events.emplace_back();
	e.kind = kind;
	e.source = voice.source;
	// The event's own string keeps the name after the voice has gone.
	e.clip = voice.clip.name();
	e.voiceKind = voice.kind;
	e.audibleVolume = voice.audibleVolume;
	e.loop = voice.loop;
	e.position = voice.position;
	e.time = voice.time;
}

} // namespace platform
