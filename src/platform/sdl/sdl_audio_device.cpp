#include "platform/sdl/sdl_audio_device.h"

#include "platform/base/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <unordered_map>

namespace platform {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024; // about 23 ms of latency
// Music plays on ordinary channels too, so this covers two music sources, loops and many one-shots.
constexpr int kMixChannels = 32;

// SDL_mixer keeps one device and one set of channels per process.
bool s_open = false;

struct ChunkDeleter {
	void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

/// Every sound is a Mix_Chunk on a channel. Playback time is the device's (frame-driven); a channel
/// follows it: a sound that started without loop plays out its tail, one that loops is halted at its end.
class SdlAudioDevice final : public AudioDevice {
public:
	SdlAudioDevice() {
		int frequency = 0;
		Uint16 format = 0;
		int channels = 0;
		Mix_QuerySpec(&frequency, &format, &channels);
		m_bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
	}

	~SdlAudioDevice() override {
		Mix_HaltChannel(-1);
		m_chunks.clear();
		Mix_CloseAudio();
		Mix_Quit();
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		s_open = false;
	}

	std::string_view backendName() const override { return "sdl"; }

protected:
	Decoded decode(const std::filesystem::path& path, std::uint32_t clipId) override {
		std::error_code ec;
		if (!std::filesystem::is_regular_file(path, ec)) {
			return Decoded{.ok = false, .length = 0.0f, .error = "file not found"};
		}
		// WAV and OGG alike decode to one chunk, so music can play on ordinary channels.
		ChunkPtr chunk(Mix_LoadWAV(path.string().c_str()));
		if (!chunk) {
			return Decoded{.ok = false, .length = 0.0f, .error = Mix_GetError()};
		}
		const float length = m_bytesPerSecond > 0.0 ? static_cast<float>(chunk->alen / m_bytesPerSecond) : 0.0f;
		m_chunks.emplace(clipId, std::move(chunk));
		return Decoded{.ok = true, .length = length, .error = {}};
	}

	void voiceStarted(const VoiceState& voice) override { startChannel(voice, voice.loop); }

	void voiceEnded(const VoiceState& voice, EndReason reason) override {
		const auto found = m_channels.find(voice.voice);
		if (found == m_channels.end()) {
			return;
		}
		// A finished sound that was not looping lets its channel play out the last milliseconds.
		if (reason == EndReason::Stopped || found->second.looping) {
			Mix_HaltChannel(found->second.channel);
		}
		m_channels.erase(found);
	}

	void voiceWrapped(const VoiceState& voice) override {
		const auto found = m_channels.find(voice.voice);
		if (found != m_channels.end() && found->second.looping) {
			return;
		}
		// Loop was switched on after the start: start the chunk over, looping from now on. When the
		// chunk ran out early and its channel went to another sound, it takes a new channel.
		if (found != m_channels.end()) {
			Mix_HaltChannel(found->second.channel);
			m_channels.erase(found);
		}
		startChannel(voice, true);
	}

	void voicesChanged() override {
		for (const VoiceState& voice : voices()) {
			if (const auto found = m_channels.find(voice.voice); found != m_channels.end()) {
				apply(voice, found->second);
			}
		}
	}

private:
	struct Channel {
		int channel = -1;
		bool looping = false; // started with endless loops
		int volume = -1; // last applied, 0..MIX_MAX_VOLUME
		bool paused = false;
	};

	Mix_Chunk* chunkOf(const AudioClip& clip) const {
		const detail::ClipRecord* r = clip.record();
		if (r == nullptr || !r->valid || r->device != serial()) {
			return nullptr;
		}
		const auto found = m_chunks.find(r->id);
		return found != m_chunks.end() ? found->second.get() : nullptr;
	}

	void startChannel(const VoiceState& voice, bool looping) {
		Mix_Chunk* chunk = chunkOf(voice.clip);
		if (chunk == nullptr) {
			return; // silence
		}
		const int channel = Mix_GroupAvailable(-1);
		if (channel < 0) {
			if (!m_reportedFull) {
				logWarning("Too many sounds at once; some are dropped");
				m_reportedFull = true;
			}
			return;
		}
		// The volume is set before the chunk starts, so a muted or held sound never leaks its first samples.
		const int volume = voice.paused ? 0 : volumeOf(voice);
		Mix_Volume(channel, volume);
		if (Mix_PlayChannel(channel, chunk, looping ? -1 : 0) < 0) {
			return;
		}
		// A channel that ended by itself may have been ours still; it is the new sound's now.
		std::erase_if(m_channels, [&](const auto& entry) { return entry.second.channel == channel; });
		Channel& c = m_channels[voice.voice];
		c = Channel{.channel = channel, .looping = looping, .volume = volume};
		apply(voice, c);
	}

	static int volumeOf(const VoiceState& voice) {
		return static_cast<int>(std::lround(voice.audibleVolume * MIX_MAX_VOLUME));
	}

	// Pause before a volume change and resume after it, so that no frame is mixed at a volume meant
	// for a sound that is held.
	static void apply(const VoiceState& voice, Channel& c) {
		if (voice.paused && !c.paused) {
			Mix_Pause(c.channel);
			c.paused = true;
		}
		if (const int volume = volumeOf(voice); volume != c.volume) {
			Mix_Volume(c.channel, volume);
			c.volume = volume;
		}
		if (!voice.paused && c.paused) {
			Mix_Resume(c.channel);
			c.paused = false;
		}
	}

	double m_bytesPerSecond = 0.0;
	std::unordered_map<std::uint32_t, ChunkPtr> m_chunks; // by clip id
	std::unordered_map<std::uint64_t, Channel> m_channels; // by voice id
	bool m_reportedFull = false;
};

} // namespace

std::unique_ptr<AudioDevice> openSdlAudioDevice(std::string& error) {
	if (s_open) {
		error = "an SDL audio device is already open";
		return nullptr;
	}
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
		error = SDL_GetError();
		return nullptr;
	}
	Mix_Init(MIX_INIT_OGG); // without Ogg support .ogg files fail to load, one line each
	if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
		error = Mix_GetError();
		Mix_Quit();
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		return nullptr;
	}
	Mix_AllocateChannels(kMixChannels);
	s_open = true;
	return std::make_unique<SdlAudioDevice>();
}

} // namespace platform
