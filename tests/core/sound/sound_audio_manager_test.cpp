/*
 * Drives AudioManager in a headless world whose audio device records what starts and advances with
 * each frame. A manager is filled while inactive and then woken, so saved volumes and mute are
 * applied before a test first sees it. The tests then call it by sound or track name and read back
 * source volumes, start events and stored preferences. Frame counts matter: a frame lasts 1/60 s
 * here, so 9 frames are 0.15 s.
 */
#include "core/sound/audio_manager.h"

#include "platform/storage/prefs.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

using namespace platform;
using Morvid::AudioManager;

namespace {

class AudioManagerTest : public sound_testing::SoundWorldTest {
protected:
	AudioManagerTest() {
		// These members are static and outlive a manager. An entry left by an earlier test could
		// hold back the first sound of the next one.
		AudioManager::mixBuffer.clear();
		AudioManager::mixBufferClearDelay = 0.05f;
	}

	// The maximum is set before the object is activated, since waking already works out the music
	// volume from it.
	AudioManager& makeManager(float musicVolumeMax = 1.0f) {
		return make<AudioManager>([&](AudioManager& m) {
			m.music_volume_max = musicVolumeMax;
			m.sounds = {AudioManager::Sound{"button", {clip("pop", 0.1f), clip("pop_alt", 0.1f)}},
						AudioManager::Sound{"silent", {}}};
			m.tracks = {AudioManager::MusicTrack{"menu", clip("menu_loop", 20.0f)},
						AudioManager::MusicTrack{"battle", clip("battle_loop", 20.0f)}};
		});
	}

	/// The music source's volume after each of `frames` frames.
	std::vector<float> musicVolumes(const AudioManager& manager, int frames) {
		// Steps before reading, so element 0 is the volume after the first frame and element 8 the
		// one after nine.
		std::vector<float> out;
		for (int i = 0; i < frames; ++i) {
			step(1);
			out.push_back(manager.music.volume());
		}
		return out;
	}
};

TEST_F(AudioManagerTest, WakingStoresBothVolumesAndAppliesTheSavedOnesAndTheSavedMute) {
	struct Case {
		const char* name;
		std::optional<float> music, sfx;
		std::optional<int> mute;
		float heardMusic, heardSfx;
		bool paused;
	};
	// With a maximum of 0.5, a first run is heard at 1.0 * 0.5 = 0.5 and a saved 0.4 at 0.4 * 0.5
	// = 0.2. Effects are not scaled: a saved 0.3 is heard as 0.3.
	const Case cases[] = {
		{"first run", {}, {}, {}, 0.5f, 1.0f, false},
		{"saved volumes", 0.4f, 0.3f, 0, 0.2f, 0.3f, false},
		{"saved mute", {}, {}, 1, 0.5f, 1.0f, true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Waking writes the volume keys itself, so without this the next case would find the
		// values of the one before.
		prefs().deleteAll();
		if (c.music) {
			prefs().setFloat("Music Volume", *c.music);
		}
		if (c.sfx) {
			prefs().setFloat("SFX Volume", *c.sfx);
		}
		if (c.mute) {
			prefs().setInt("IsMute", *c.mute);
		}
		AudioManager& manager = makeManager(0.5f);
		EXPECT_TRUE(prefs().hasKey("Music Volume"));
		EXPECT_TRUE(prefs().hasKey("SFX Volume"));
		EXPECT_FLOAT_EQ(manager.music.volume(), c.heardMusic);
		EXPECT_FLOAT_EQ(manager.sfx.volume(), c.heardSfx);
		EXPECT_EQ(audio.listenerPaused(), c.paused);
		destroy(manager.gameObject());
		step(1);
	}
}

TEST_F(AudioManagerTest, ANamedSoundPlaysItsFirstClipOncePerRealTimeWindowEvenWhilePaused) {
	AudioManager& manager = makeManager();
	// With game time stopped, the window can only run out if it is measured in real time.
	world().time().setTimeScale(0.0f);
	step(1);
	manager.Shot("button");
	manager.Shot("button");
	EXPECT_EQ(starts("pop").size(), 1u);
	step(1);
	manager.Shot("button");
	EXPECT_EQ(starts("pop").size(), 1u) << "still the same window";
	// Five frames have now passed since the first shot, about 0.083 s, which is beyond the 0.05 s
	// window. After one frame, 0.017 s, it was still open.
	step(4);
	manager.Shot("button");
	EXPECT_EQ(starts("pop").size(), 2u);
	EXPECT_TRUE(starts("pop_alt").empty());
	EXPECT_EQ(starts("pop").back().source, manager.sfx.id());
}

TEST_F(AudioManagerTest, NamesWithoutASoundOrWithoutClipsPlayNothing) {
	AudioManager& manager = makeManager();
	manager.Shot("nothing by this name");
	manager.Shot("silent");
	EXPECT_TRUE(starts().empty());
	// A request that plays nothing must not leave an entry in the buffer either.
	EXPECT_TRUE(AudioManager::mixBuffer.empty());
}

TEST_F(AudioManagerTest, TogglesSetAndStoreTheVolumes) {
	AudioManager& manager = makeManager(0.8f);
	struct Case {
		const char* name;
		// The argument means off: passing true to MusicOn or EffectOn silences it.
		void (AudioManager::*toggle)(bool);
		bool off;
		const char* key;
		float stored;
		float heard;
		const AudioSource AudioManager::*source;
	};
	// Switching music on stores 0.5, not 1.0, and is heard at 0.5 * 0.8 = 0.4. Effects come back
	// at 1.0, and the music maximum does not touch them.
	const Case cases[] = {
		{"music on", &AudioManager::MusicOn, false, "Music Volume", 0.5f, 0.4f, &AudioManager::music},
		{"music off", &AudioManager::MusicOn, true, "Music Volume", 0.0f, 0.0f, &AudioManager::music},
		{"effects on", &AudioManager::EffectOn, false, "SFX Volume", 1.0f, 1.0f, &AudioManager::sfx},
		{"effects off", &AudioManager::EffectOn, true, "SFX Volume", 0.0f, 0.0f, &AudioManager::sfx},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		(manager.*c.toggle)(c.off);
		// The fallback of -1 keeps a missing key from passing as a stored 0.
		EXPECT_FLOAT_EQ(prefs().getFloat(c.key, -1.0f), c.stored);
		EXPECT_FLOAT_EQ((manager.*c.source).volume(), c.heard);
	}
}

TEST_F(AudioManagerTest, MutePausesAllOutputAndIsRestoredByTheNextWake) {
	AudioManager& manager = makeManager();
	manager.Mute(true);
	EXPECT_TRUE(audio.listenerPaused());
	EXPECT_EQ(prefs().getInt("IsMute", -1), 1);
	destroy(manager.gameObject());
	step(1);
	// Lifts the pause by hand, so the next manager can only bring it back from the stored value.
	audio.setListenerPaused(false);

	AudioManager& next = makeManager();
	EXPECT_TRUE(audio.listenerPaused());
	next.Mute(false);
	EXPECT_FALSE(audio.listenerPaused());
	EXPECT_EQ(prefs().getInt("IsMute", -1), 0);
}

TEST_F(AudioManagerTest, TracksCrossFadeInRealTimeAndLoop) {
	AudioManager& manager = makeManager(0.8f);
	world().time().setTimeScale(0.0f);
	manager.PlayMusic("menu");
	EXPECT_EQ(manager.currentTrack, "menu");
	const std::vector<float> in = musicVolumes(manager, 20);
	// The fade takes 18 frames, 0.3 s. Element 8 is taken after nine of them, so 0.8 * 9 / 18 =
	// 0.4 is expected.
	EXPECT_NEAR(in[8], 0.8f * 9.0f / 18.0f, 0.02f) << "half way after 0.15 s";
	EXPECT_FLOAT_EQ(in.back(), 0.8f);
	EXPECT_TRUE(manager.music.loop());
	EXPECT_EQ(manager.music.clip().name(), "menu_loop");

	manager.PlayMusic("battle");
	// Stops one frame short of the 18-frame fade-out, so the old clip must still be loaded and
	// nearly silent.
	const std::vector<float> out = musicVolumes(manager, 17);
	EXPECT_EQ(manager.music.clip().name(), "menu_loop") << "still fading out";
	// Sorted when read backwards means the volume never rose from one frame to the next.
	EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend()));
	EXPECT_LT(out.back(), 0.1f);
	// Makes 39 frames since the change of track, more than the 36 that fading out and in again
	// need.
	step(22);
	EXPECT_EQ(manager.music.clip().name(), "battle_loop");
	EXPECT_TRUE(manager.music.isPlaying());
	EXPECT_FLOAT_EQ(manager.music.volume(), 0.8f);
}

TEST_F(AudioManagerTest, AnUnknownTrackFadesOutAndStops) {
	AudioManager& manager = makeManager();
	manager.PlayMusic("menu");
	step(30);
	manager.PlayMusic("no such track");
	// The requested name is stored even when no track has it.
	EXPECT_EQ(manager.currentTrack, "no such track");
	step(30);
	EXPECT_FALSE(manager.music.isPlaying());
	EXPECT_FALSE(manager.music.clip());
}

TEST_F(AudioManagerTest, ASecondTrackDuringAFadeReplacesTheFadeSoTheFirstNeverStarts) {
	AudioManager& manager = makeManager();
	manager.PlayMusic("menu");
	step(30);
	manager.PlayMusic("battle");
	// Five frames are well inside the 18-frame fade-out, so "battle" is chosen but has not started
	// when the next request arrives.
	step(5);
	manager.PlayMusic("menu");
	step(60);
	EXPECT_TRUE(starts("battle_loop").empty());
	EXPECT_EQ(manager.music.clip().name(), "menu_loop");
	EXPECT_FLOAT_EQ(manager.music.volume(), 1.0f);
}

} // namespace
