/*
 * Checks the rules for sources, one-shots, looping, pausing, distance and clip loading, first on a
 * headless device and at the end on the SDL one with its dummy driver. Headless sounds move on
 * when update is called, by the time passed to it, so tests can compare positions closely. Sources
 * issue the calls; the device holds the voices and events, and tests read those to see what is
 * heard. Sound files are built byte by byte by the helpers at the top, which makes their lengths
 * known beforehand.
 */
#include "platform/audio/audio.h"

#include "platform/headless/headless_audio_device.h"
#include "platform/headless/sound_file_length.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/storage/files.h"
#include "support/log_recorder.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::AudioClip;
using platform::AudioDevice;
using platform::AudioSource;
using platform::HeadlessAudioDevice;
using platform::Vec3;
using platform::VoiceKind;
using platform::VoiceState;
using EventKind = platform::HeadlessAudioDevice::EventKind;

constexpr float kFrame = 1.0f / 60.0f;

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
	out.push_back(static_cast<std::uint8_t>(v & 0xff));
	out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
	// Low half first, and low byte first within it: 0x12345678 becomes 78 56 34 12, the
	// little-endian order that RIFF and Ogg use.
	putU16(out, static_cast<std::uint16_t>(v & 0xffff));
	putU16(out, static_cast<std::uint16_t>(v >> 16));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
	out.insert(out.end(), tag, tag + std::strlen(tag));
}

/// A 16-bit PCM WAV of a quiet sine; `extraChunk` puts an odd-sized chunk before the audio.
std::vector<std::uint8_t> makeWav(float seconds, std::uint32_t rate, std::uint16_t channels, bool extraChunk = false) {
	// Rounding keeps a product just below a whole number from losing a frame. 0.25 s at 44100 Hz
	// in mono gives 11025 frames and 22050 data bytes.
	const auto frames = static_cast<std::uint32_t>(std::lround(seconds * static_cast<float>(rate)));
	const std::uint32_t dataBytes = frames * channels * 2;
	std::vector<std::uint8_t> out;
	putTag(out, "RIFF");
	putU32(out, 0); // patched below
	putTag(out, "WAVE");
	putTag(out, "fmt ");
	putU32(out, 16);
	putU16(out, 1);
	putU16(out, channels);
	putU32(out, rate);
	// Bytes per second, then bytes per frame and bits per sample. They have to agree with the rate
	// and channel count, since a reader may work out the length from them.
	putU32(out, rate * channels * 2);
	putU16(out, static_cast<std::uint16_t>(channels * 2));
	putU16(out, 16);
	if (extraChunk) {
		putTag(out, "LIST");
		// The size counts the three bytes without the pad, while the next chunk starts on an even
		// offset. A reader that moves on by 3 instead of 4 misses the audio chunk.
		putU32(out, 3);
		out.insert(out.end(), {'a', 'b', 'c', 0}); // three bytes and the pad byte
	}
	putTag(out, "data");
	putU32(out, dataBytes);
	for (std::uint32_t i = 0; i < frames; ++i) {
		const auto sample = static_cast<std::int16_t>(3000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / rate));
		for (std::uint16_t c = 0; c < channels; ++c) {
			putU16(out, static_cast<std::uint16_t>(sample));
		}
	}
	// The RIFF size leaves out the tag and the size field itself, 8 bytes together, and is known
	// only now that the data is written.
	const auto riffSize = static_cast<std::uint32_t>(out.size() - 8);
	std::memcpy(out.data() + 4, &riffSize, 4); // little-endian host
	return out;
}

/// The header pages of an Ogg Vorbis stream: the identification page and a last page whose granule
/// position says how many samples there are. The audio packets are left out; only lengths are read.
std::vector<std::uint8_t> makeOggHeaders(std::uint32_t rate, std::uint64_t samples) {
	auto page = [](std::vector<std::uint8_t>& out, std::uint8_t type, std::uint64_t granule,
				   const std::vector<std::uint8_t>& body) {
		putTag(out, "OggS");
		out.push_back(0);
		out.push_back(type);
		putU32(out, static_cast<std::uint32_t>(granule));
		putU32(out, static_cast<std::uint32_t>(granule >> 32));
		putU32(out, 0x1234); // stream serial
		putU32(out, 0); // page number
		putU32(out, 0); // checksum (not checked)
		// One segment holds the whole body, so its length must stay below 255, a value that would
		// mean the packet goes on. The bodies here have 30 and 20 bytes.
		out.push_back(1);
		out.push_back(static_cast<std::uint8_t>(body.size()));
		out.insert(out.end(), body.begin(), body.end());
	};
	std::vector<std::uint8_t> id;
	id.push_back(1);
	putTag(id, "vorbis");
	putU32(id, 0);
	id.push_back(2);
	putU32(id, rate);
	id.resize(30, 0);
	std::vector<std::uint8_t> out;
	// Type 2 marks the first page of the stream and type 4 the last. The length is the last
	// granule position over the rate: 96000 samples at 48000 Hz make 2 s.
	page(out, 2, 0, id);
	page(out, 4, samples, std::vector<std::uint8_t>(20, 0x55));
	return out;
}

bool writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
	return platform::writeFileAtomic(path, bytes);
}

class AudioTest : public ::testing::Test {
protected:
	/// Runs 1/60 s frames of the device until `seconds` have passed.
	void advance(float seconds) {
		// The last frame is cut to what is left, so 0.25 s is 15 frames and no more. The small
		// threshold keeps a rounding remainder from adding another one.
		for (float left = seconds; left > 1e-6f; left -= kFrame) {
			device.update(std::min(left, kFrame));
		}
	}

	std::optional<VoiceState> voiceOf(const AudioClip& clip) const {
		// Gives the first voice with the clip, as a copy: it does not follow later changes and has
		// to be asked for again after each. Where voices must be told apart, they need different
		// clips.
		for (const VoiceState& v : device.voices()) {
			if (v.clip == clip) {
				return v;
			}
		}
		return std::nullopt;
	}

	std::size_t countEvents(EventKind kind) const {
		return static_cast<std::size_t>(std::count_if(device.events().begin(), device.events().end(),
													  [&](const auto& e) { return e.kind == kind; }));
	}

	// Members are destroyed in reverse order, so the device goes before the folder and the log
	// recorder. The clips are registered with the device and must be declared after it.
	testing_support::LogRecorder log;
	testing_support::TempDir dir;
	HeadlessAudioDevice device;
	AudioClip shot = device.registerClip("sounds/shot.wav", 1.0f);
	AudioClip click = device.registerClip("sounds/click.wav", 0.5f);
	AudioClip theme = device.registerClip("music/theme.ogg", 2.0f);
};

TEST_F(AudioTest, MutingASourceSilencesItsOneShotsAlreadyPlayingWithoutStoppingThem) {
	AudioSource sfx = device.createSource();
	sfx.setVolume(0.8f);
	sfx.playOneShot(shot, 0.5f);
	ASSERT_TRUE(voiceOf(shot));
	// The source's volume times the one-shot's own: 0.8 * 0.5 = 0.4. A later change of the
	// source's volume to 0.2 gives 0.1 by the same product.
	EXPECT_FLOAT_EQ(voiceOf(shot)->audibleVolume, 0.4f);

	sfx.setMute(true);
	EXPECT_FLOAT_EQ(voiceOf(shot)->audibleVolume, 0.0f);
	advance(0.25f);
	ASSERT_TRUE(voiceOf(shot)) << "a muted one-shot plays on, unheard";
	EXPECT_TRUE(sfx.isPlaying());

	sfx.setMute(false);
	sfx.setVolume(0.2f);
	EXPECT_FLOAT_EQ(voiceOf(shot)->audibleVolume, 0.1f) << "volume changes reach one-shots already playing";
	EXPECT_NEAR(voiceOf(shot)->time, 0.25f, 1e-4f);

	// A one-shot started while muted is silent too, and another source is not affected.
	AudioSource other = device.createSource();
	other.playOneShot(click);
	sfx.setMute(true);
	sfx.playOneShot(theme);
	EXPECT_FLOAT_EQ(voiceOf(theme)->audibleVolume, 0.0f);
	EXPECT_FLOAT_EQ(voiceOf(click)->audibleVolume, 1.0f);
}

TEST_F(AudioTest, OneShotsOverlapOnOneSourceAndEachEndsAfterItsClipLength) {
	AudioSource sfx = device.createSource();
	sfx.playOneShot(shot);
	sfx.playOneShot(click);
	sfx.playOneShot(click);
	EXPECT_EQ(device.voices().size(), 3u);

	// At 0.45 s all three sound. At 0.55 s both 0.5 s clicks are over and the 1 s shot remains; at
	// 1.05 s that is over too. Running out counts as Finish, not as Stop.
	advance(0.45f);
	EXPECT_EQ(device.voices().size(), 3u);
	advance(0.1f);
	ASSERT_EQ(device.voices().size(), 1u);
	EXPECT_EQ(device.voices()[0].clip, shot);
	EXPECT_EQ(countEvents(EventKind::Finish), 2u);
	EXPECT_TRUE(sfx.isPlaying());

	advance(0.5f);
	EXPECT_TRUE(device.voices().empty());
	EXPECT_FALSE(sfx.isPlaying());
	EXPECT_EQ(countEvents(EventKind::Finish), 3u);
	EXPECT_EQ(countEvents(EventKind::Stop), 0u);
}

TEST_F(AudioTest, LoopingClipKeepsPlayingPastItsLengthUntilLoopIsSwitchedOff) {
	AudioSource music = device.createSource();
	music.setClip(theme);
	music.play();
	// Switched on after the start, as a cross-fade does once it has faded in.
	advance(0.3f);
	music.setLoop(true);

	// 4.8 s in a 2 s clip are two full passes and 0.8 s. With loop off, 1.1 s more reach 1.9 s of
	// the pass, and the next 0.2 s cross its end.
	advance(4.5f);
	EXPECT_TRUE(music.isPlaying());
	EXPECT_NEAR(music.time(), 0.8f, 1e-3f);
	EXPECT_EQ(countEvents(EventKind::Loop), 2u);
	EXPECT_TRUE(voiceOf(theme)->loop);

	music.setLoop(false);
	advance(1.1f);
	EXPECT_TRUE(music.isPlaying()) << "the pass that plays finishes";
	advance(0.2f);
	EXPECT_FALSE(music.isPlaying());
	EXPECT_FLOAT_EQ(music.time(), 0.0f);
	EXPECT_EQ(countEvents(EventKind::Finish), 1u);

	// One-shots never loop, even on a looping source.
	music.setLoop(true);
	music.playOneShot(click);
	advance(0.6f);
	EXPECT_FALSE(voiceOf(click));
}

TEST_F(AudioTest, ListenerPauseHoldsEverySoundAndResumeGoesOnFromThere) {
	AudioSource music = device.createSource();
	AudioSource sfx = device.createSource();
	music.setClip(theme);
	music.setLoop(true);
	music.play();
	sfx.playOneShot(shot);
	device.playClipAtPoint(click, Vec3{0.0f});
	advance(0.25f);

	device.setListenerPaused(true);
	sfx.playOneShot(click); // started while paused: held from its start
	advance(5.0f);
	const auto held = device.voices();
	ASSERT_EQ(held.size(), 4u);
	for (const VoiceState& v : held) {
		SCOPED_TRACE(v.clip.name());
		EXPECT_TRUE(v.paused);
		// The click started during the pause is the last voice and stands at 0; the other three
		// stopped at 0.25 s.
		EXPECT_NEAR(v.time, v.voice == held.back().voice ? 0.0f : 0.25f, 1e-4f);
	}
	EXPECT_TRUE(music.isPlaying()) << "sources keep their own state under the listener pause";
	EXPECT_EQ(countEvents(EventKind::Finish), 0u);

	device.setListenerPaused(false);
	// The 5 s of the pause do not count: the point click and the shot are now at 0.55 s and the
	// held click at 0.3 s. Half a second later the shot is past 1 s and the held click past 0.5 s.
	advance(0.3f);
	EXPECT_EQ(device.voices().size(), 3u) << "the point click ended 0.5 s after its start";
	advance(0.5f);
	EXPECT_EQ(device.voices().size(), 1u) << "shot and the held click ended on time";
	EXPECT_NEAR(music.time(), 1.05f, 1e-3f);
	EXPECT_EQ(countEvents(EventKind::ListenerPause), 1u);
	EXPECT_EQ(countEvents(EventKind::ListenerResume), 1u);
}

TEST_F(AudioTest, SourcePauseStopAndClipChangeFollowTheSourceRules) {
	AudioSource s = device.createSource();
	s.play();
	EXPECT_FALSE(s.isPlaying()) << "nothing without a clip";

	s.setClip(theme);
	s.play();
	s.playOneShot(click);
	advance(0.2f);
	s.pause();
	EXPECT_FALSE(s.isPlaying());
	advance(1.0f);
	EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
	s.unPause();
	advance(0.1f);
	EXPECT_NEAR(s.time(), 0.3f, 1e-4f);

	s.play(); // restarts the clip; the one-shot goes on
	EXPECT_FLOAT_EQ(s.time(), 0.0f);
	ASSERT_TRUE(voiceOf(click));
	// 0.2 s before the pause and 0.1 s after it: pausing the source held the one-shot as well, or
	// the 0.5 s click would have run out during the 1 s pause.
	EXPECT_NEAR(voiceOf(click)->time, 0.3f, 1e-4f);

	s.setClip(theme); // the same clip changes nothing
	EXPECT_TRUE(voiceOf(theme));
	s.setClip(shot); // another clip stops the clip, not the one-shot
	EXPECT_FALSE(voiceOf(theme));
	EXPECT_TRUE(voiceOf(click));
	// The click alone sounds now; a source counts as playing while one of its one-shots does.
	EXPECT_TRUE(s.isPlaying());

	s.play();
	s.stop();
	EXPECT_TRUE(device.voices().empty()) << "stop ends the clip and the one-shots";
	EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, SourcesOwnTheirSoundsAndAStaleHandleDoesNothing) {
	auto s = std::make_optional(device.createSource());
	s->setVolume(0.3f);
	s->setLoop(true);
	s->setClip(theme);
	s->play();

	// A copy takes the settings and the clip but gets an id of its own, so it does not share the
	// original's voices.
	const AudioSource copy = *s;
	EXPECT_FLOAT_EQ(copy.volume(), 0.3f);
	EXPECT_TRUE(copy.loop());
	EXPECT_EQ(copy.clip(), theme);
	EXPECT_FALSE(copy.isPlaying()) << "a copy starts stopped";
	EXPECT_NE(copy.id(), s->id());

	AudioSource moved = std::move(*s);
	EXPECT_FALSE(s->valid());
	EXPECT_TRUE(moved.isPlaying());
	s.reset();
	EXPECT_TRUE(moved.isPlaying()) << "destroying the moved-from source leaves the sound";

	const platform::SourceId oldId = moved.id();
	// Assigning an empty source releases the slot, and the next createSource takes it again. The
	// index alone would let an old id reach the new source; the generation tells them apart.
	moved = AudioSource{};
	EXPECT_TRUE(device.voices().empty()) << "releasing a source stops its sounds";
	AudioSource reused = device.createSource();
	EXPECT_EQ(reused.id().index, oldId.index);
	EXPECT_NE(reused.id(), oldId) << "a reused slot has a new generation";

	// A source that outlives its device ignores every call.
	AudioSource orphan;
	{
		HeadlessAudioDevice inner;
		orphan = inner.createSource();
		orphan.setClip(inner.registerClip("x.wav", 1.0f));
		orphan.play();
		EXPECT_EQ(&AudioDevice::current(), &inner);
	}
	EXPECT_EQ(&AudioDevice::current(), &device);
	EXPECT_FALSE(orphan.valid());
	orphan.play();
	orphan.setVolume(1.0f);
	EXPECT_FALSE(orphan.isPlaying());
	EXPECT_FALSE(orphan.clip());
}

TEST_F(AudioTest, DistanceAttenuatesLinearlyBetweenMinAndMaxByTheSpatialBlend) {
	struct Case {
		float blend;
		float distance;
		float expected;
	};
	// Attenuation is (12 - distance) / 10, held between 0 and 1, and the blend mixes it with full
	// volume. At 7 m it is 0.5, and a blend of 0.5 then gives 1 - 0.5 * 0.5 = 0.75.
	const Case cases[] = {
		{1.0f, 0.0f, 1.0f},	 {1.0f, 2.0f, 1.0f},  {1.0f, 4.5f, 0.75f}, {1.0f, 7.0f, 0.5f},	{1.0f, 12.0f, 0.0f},
		{1.0f, 40.0f, 0.0f}, {0.5f, 7.0f, 0.75f}, {0.5f, 40.0f, 0.5f}, {0.0f, 40.0f, 1.0f},
	};
	// The listener is away from the origin, so a distance measured from the origin would fail. The
	// direction has length 1, which makes the offset equal the case's metres.
	const Vec3 listener{3.0f, 10.0f, -4.0f};
	const Vec3 direction = glm::normalize(Vec3{1.0f, -2.0f, 2.0f});
	device.setListenerPosition(listener);
	AudioSource s = device.createSource();
	s.setDistanceRange(2.0f, 12.0f);
	s.setVolume(0.8f);
	s.setClip(theme);
	s.setLoop(true);
	s.play();
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "blend " << c.blend << " at " << c.distance << " m");
		s.setSpatialBlend(c.blend);
		s.setPosition(listener + direction * c.distance);
		EXPECT_NEAR(voiceOf(theme)->audibleVolume, 0.8f * c.expected, 1e-4f);
	}

	// The listener moving counts as much as the source moving.
	s.setSpatialBlend(1.0f);
	device.setListenerPosition(s.position() - Vec3{0.0f, 0.0f, 7.0f});
	EXPECT_NEAR(voiceOf(theme)->audibleVolume, 0.4f, 1e-4f);

	// A clip at a point falls from 1 m to 500 m.
	device.setListenerPosition(Vec3{0.0f});
	// (500 - 250.5) / 499 is 0.5, and times the volume of 0.6 that makes 0.3.
	device.playClipAtPoint(click, Vec3{0.0f, 0.0f, 250.5f}, 0.6f);
	EXPECT_NEAR(voiceOf(click)->audibleVolume, 0.3f, 1e-4f);
	EXPECT_EQ(voiceOf(click)->kind, VoiceKind::AtPoint);

	log.clear();
	// Equal limits leave no range to fall across, so the call is refused with a log line and the
	// old range stays.
	s.setDistanceRange(5.0f, 5.0f);
	EXPECT_FLOAT_EQ(s.maxDistance(), 12.0f);
	EXPECT_EQ(log.count("distance range refused"), 1u);
}

TEST_F(AudioTest, MissingOrBadFileGivesASilentInvalidClipAndOneLogLine) {
	ASSERT_TRUE(writeBytes(dir.path() / "garbage.wav", std::vector<std::uint8_t>(64, 0x42)));
	for (const char* file : {"missing.wav", "garbage.wav"}) {
		SCOPED_TRACE(file);
		log.clear();
		const auto path = dir.path() / file;
		const AudioClip clip = device.loadClip(path);
		const AudioClip again = device.loadClip(path);
		// The handle stands for a clip, so it is true as a bool, but nothing was loaded, so it is
		// not valid. The failure is remembered by path: the second load returns the same clip
		// without a second log line.
		EXPECT_TRUE(clip);
		EXPECT_FALSE(clip.valid());
		EXPECT_EQ(clip, again);
		EXPECT_EQ(clip.name(), path.stem().string());
		EXPECT_FLOAT_EQ(clip.length(), 0.0f);
		EXPECT_EQ(log.count("Sound could not be loaded"), 1u);
		EXPECT_EQ(log.lines().size(), 1u);

		AudioSource s = device.createSource();
		s.playOneShot(clip);
		s.setClip(clip);
		s.play();
		for (const VoiceState& v : device.voices()) {
			EXPECT_FLOAT_EQ(v.audibleVolume, 0.0f);
		}
		device.update(kFrame);
		EXPECT_FALSE(s.isPlaying()) << "an empty clip ends at once";
	}
}

TEST_F(AudioTest, HeadlessClipLengthsComeFromTheFileHeaders) {
	struct Case {
		const char* name;
		std::vector<std::uint8_t> bytes;
		std::optional<float> length;
	};
	auto truncated = makeWav(0.5f, 44100, 2);
	// 30 bytes end inside the format chunk, which would run to byte 36, so there is no data chunk
	// to take a length from.
	truncated.resize(30);
	const Case cases[] = {
		{"mono wav", makeWav(0.25f, 44100, 1), 0.25f},
		{"stereo wav at 22050", makeWav(1.5f, 22050, 2), 1.5f},
		{"wav with a chunk before the audio", makeWav(0.5f, 8000, 1, true), 0.5f},
		{"ogg vorbis", makeOggHeaders(48000, 96000), 2.0f},
		{"cut-off wav", truncated, std::nullopt},
		{"ogg without vorbis", std::vector<std::uint8_t>{'O', 'g', 'g', 'S', 0, 2}, std::nullopt},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const auto length = platform::soundFileLength(c.bytes);
		ASSERT_EQ(length.has_value(), c.length.has_value());
		if (c.length) {
			EXPECT_NEAR(*length, *c.length, 1e-4f);
		}
	}

	const auto path = dir.path() / "blip.wav";
	ASSERT_TRUE(writeBytes(path, makeWav(0.3f, 44100, 1)));
	const AudioClip blip = device.loadClip(path);
	EXPECT_TRUE(blip.valid());
	EXPECT_EQ(blip.name(), "blip");
	EXPECT_NEAR(blip.length(), 0.3f, 1e-4f);
	EXPECT_EQ(device.loadClip(dir.path() / "." / "blip.wav"), blip) << "cached by path";
	EXPECT_EQ(device.loadClip("sounds/shot.wav"), shot) << "registered clips load by their path";
}

TEST(SdlAudioTest, PlaysARealWavOnTheDummyDriver) {
	// The driver has to be chosen before the device opens, since SDL reads the variable when it
	// starts its audio.
	const testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
	testing_support::LogRecorder log;
	testing_support::TempDir dir;
	const auto path = dir.path() / "tone.wav";
	ASSERT_TRUE(writeBytes(path, makeWav(0.2f, 22050, 1)));

	std::string error;
	const auto device = platform::openSdlAudioDevice(error);
	ASSERT_NE(device, nullptr) << error;
	ASSERT_EQ(device->backendName(), "sdl");
	const AudioClip tone = device->loadClip(path);
	ASSERT_TRUE(tone.valid());
	EXPECT_NEAR(tone.length(), 0.2f, 1e-3f) << "resampled to the device rate, same length";

	AudioSource a = device->createSource();
	AudioSource b = device->createSource();
	a.setClip(tone);
	a.setLoop(true);
	a.play();
	b.setClip(tone);
	b.play(); // two clips at once, as two music sources need
	b.playOneShot(tone, 0.5f);
	device->playClipAtPoint(tone, Vec3{3.0f, 0.0f, 0.0f});
	EXPECT_EQ(device->voices().size(), 4u);

	device->update(0.1f);
	b.setLoop(true); // switched on while it plays: its channel starts over, looping
	// 0.25 s in all is past the 0.2 s tone, so b is still playing because of the loop.
	device->update(0.15f);
	EXPECT_TRUE(b.isPlaying());
	b.setLoop(false);
	a.setVolume(0.3f);
	b.setMute(true);
	device->setListenerPaused(true);
	device->update(0.1f);
	device->setListenerPaused(false);
	// With loop off, another 0.2 s carries b past its end; muting it does not end it, and the
	// paused 0.1 s do not count. a still loops.
	device->update(0.2f);
	EXPECT_TRUE(a.isPlaying());
	EXPECT_FALSE(b.isPlaying());
	a.stop();
	EXPECT_TRUE(device->voices().empty());

	const AudioClip missing = device->loadClip(dir.path() / "none.ogg");
	EXPECT_FALSE(missing.valid());
	a.playOneShot(missing);
	device->update(0.0f);
	EXPECT_EQ(log.count("Sound could not be loaded"), 1u);
}

} // namespace
