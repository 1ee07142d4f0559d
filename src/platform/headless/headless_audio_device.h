#pragma once

// headless/: the backend without a display or sound card, for tests and headless runs.

#include "platform/audio/audio.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A device without output that records what would be heard. Clip lengths come from the files'
/// headers (PCM WAV, Ogg Vorbis); tests may register clips that have no file at all.
class HeadlessAudioDevice final : public AudioDevice {
public:
	HeadlessAudioDevice() = default;

	std::string_view backendName() const override { return "headless"; }

	/// A playable clip of `lengthSeconds` with no file behind it; loadClip(path) gives it from now on.
	AudioClip registerClip(const std::filesystem::path& path, float lengthSeconds);

	enum class EventKind { Start, Finish, Stop, Loop, Pause, Resume, ListenerPause, ListenerResume };
	/// One thing that happened. Start/Finish/Stop/Loop describe a sound as it was then; Pause and
	/// Resume name only the source; the listener events name nothing.
	struct Event {
		EventKind kind = EventKind::Start;
		SourceId source;
		std::string clip;
		VoiceKind voiceKind = VoiceKind::Clip;
		float audibleVolume = 0.0f;
		bool loop = false;
		Vec3 position{0.0f};
		float time = 0.0f;
	};
	/// Everything since creation or the last clearEvents, in order.
	const std::vector<Event>& events() const { return m_events; }
	void clearEvents() { m_events.clear(); }

protected:
	Decoded decode(const std::filesystem::path& path, std::uint32_t clipId) override;
	void voiceStarted(const VoiceState& voice) override { record(EventKind::Start, voice); }
	void voiceEnded(const VoiceState& voice, EndReason reason) override;
	void voiceWrapped(const VoiceState& voice) override { record(EventKind::Loop, voice); }
	void sourcePaused(SourceId source, bool paused) override;
	void listenerPauseChanged(bool paused) override;

private:
	void record(EventKind kind, const VoiceState& voice);
	std::vector<Event> m_events;
};

} // namespace platform
