/*
 * Tests SoundManager through what the recording audio device heard, what the preferences hold and
 * what the menu switches were told. makeManager fills the clips before the manager wakes;
 * GetSavedInfo is a separate call that reads the stored switches, informs the menu and starts the
 * menu music. Mute state lives both in the manager's flags and in the preferences, and several
 * tests set the two apart to see which one is used. A test that needs a second manager must close
 * the first, because only one may be the instance.
 */
#include "core/sound/sound_manager.h"

#include "core/sound/sound_toggle_display.h"
#include "platform/storage/prefs.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;
using HeroType = SaveData::HeroData::HeroType;

namespace {

/// The menu's two switches, recording what they were told to show.
struct MenuSwitches : Component, SoundToggleDisplay {
	void SetMusic(bool muted) override { music.push_back(muted); }
	void SetSound(bool muted) override { sound.push_back(muted); }
	// Each call adds an entry, so comparing with a one-element vector checks both the value and
	// that the switch was told exactly once.
	std::vector<bool> music;
	std::vector<bool> sound;
};

class SoundManagerTest : public sound_testing::SoundWorldTest {
protected:
	// The clips can be registered here because the base class, with its audio device, is built
	// before these members.
	SoundManagerTest() : menuTrack(clip("menu_track", 30.0f)), hit(clip("hit", 2.0f)), heal(clip("heal", 1.0f)) {}

	SoundManager& makeManager() {
		return make<SoundManager>([this](SoundManager& m) {
			m.menuMusic = {MusicInfo{menuTrack, 1.0f}};
			m.healSound = heal;
			m.clickSound = clip("click", 0.1f);
			m.survivorsTakeDamage.maleSounds = {clip("male_a", 0.3f), clip("male_b", 0.3f)};
			m.survivorsTakeDamage.femaleSounds = {clip("female_a", 0.3f), clip("female_b", 0.3f)};
			m.stepsLoopSource.setClip(clip("steps", 1.2f));
			m.stepsLoopSource.setLoop(true);
		});
	}

	/// Ends the running manager and its menu, as leaving the main scene does.
	void closeScene(SoundManager& manager) {
		// Destruction is only requested here; the following frame carries it out, after which a
		// new manager can take over as instance.
		destroy(manager.gameObject());
		step(1);
	}

	AudioClip menuTrack;
	AudioClip hit;
	AudioClip heal;
};

TEST_F(SoundManagerTest, FirstRunWritesSwitchesOnAndFullVolumesShowsBothSwitchesOnAndStartsMenuMusic) {
	MenuSwitches& menu = world().createObject("Menu").addComponent<MenuSwitches>();
	SoundManager& manager = makeManager();

	manager.GetSavedInfo();

	// -1 is neither switch value, so a key that was never written cannot pass as 0.
	EXPECT_EQ(prefs().getInt("MusicMuted", -1), 0);
	EXPECT_EQ(prefs().getInt("SoundMuted", -1), 0);
	EXPECT_EQ(prefs().getFloat("MusicVolume", -1.0f), 1.0f);
	EXPECT_EQ(prefs().getFloat("SoundVolume", -1.0f), 1.0f);
	EXPECT_EQ(menu.music, std::vector<bool>{false});
	EXPECT_EQ(menu.sound, std::vector<bool>{false});
	EXPECT_FALSE(manager.soundSource.mute());
	EXPECT_FALSE(manager.musicSource.mute());
	// Limited to the music source, so the same clip started on another source would not count.
	EXPECT_EQ(starts("menu_track", manager.musicSource.id()).size(), 1u);
}

TEST_F(SoundManagerTest, SwitchesAndTheSavedEffectVolumeSurviveARestart) {
	const auto file = dataDir() / "prefs.json";
	// Backs the preferences with a file, so the second half can read them again from disk as a new
	// start would.
	setPrefs(Prefs(file));
	SoundManager& first = makeManager();
	first.GetSavedInfo();
	first.MuteMusic();
	first.MuteSound();
	// MuteSound flips the switch, so two calls end where they began, while the single MuteMusic
	// leaves music off.
	first.MuteSound(); // sound back on
	prefs().setFloat("SoundVolume", 0.4f);
	prefs().save();
	// The first manager has to be gone, or the second would give way to it and destroy its own
	// object.
	closeScene(first);

	setPrefs(Prefs(file)); // what the next start reads from storage
	// The menu must exist before GetSavedInfo, which is the call that tells it the saved state.
	MenuSwitches& menu = world().createObject("Menu").addComponent<MenuSwitches>();
	SoundManager& second = makeManager();
	second.GetSavedInfo();

	EXPECT_TRUE(second.musicIsMuted);
	EXPECT_FALSE(second.soundIsMuted);
	EXPECT_EQ(menu.music, std::vector<bool>{true});
	EXPECT_EQ(menu.sound, std::vector<bool>{false});
	EXPECT_TRUE(second.musicSource.mute());
	// -1 is the saved volume; the saved volume is not also applied to the source.
	second.PlaySound(hit, -1.0f);
	ASSERT_TRUE(playing("hit"));
	// 0.4 shows that the saved volume counts once; applied to the source as well it would give 0.4
	// * 0.4 = 0.16.
	EXPECT_FLOAT_EQ(playing("hit")->audibleVolume, 0.4f);
}

TEST_F(SoundManagerTest, MuteSwitchesAreWrittenToStorageAtOnce) {
	const auto file = dataDir() / "prefs.json";
	setPrefs(Prefs(file));
	SoundManager& manager = makeManager();
	manager.GetSavedInfo();
	manager.MuteSound();

	// Opens the file a second time without calling save() here, so the values can only come from
	// what the manager wrote itself.
	const Prefs stored(file);
	EXPECT_EQ(stored.getInt("SoundMuted", -1), 1);
	EXPECT_EQ(stored.getInt("MusicMuted", -1), 0);
}

TEST_F(SoundManagerTest, AnExplicitVolumeIsUsedAsGivenAndMinusOneMeansTheDefault) {
	SoundManager& manager = makeManager();
	manager.soundVolume = 0.25f;
	struct Case {
		float volume;
		float heard;
	};
	// Only -1 selects the default of 0.25. Zero is a real volume and must give a silent voice, not
	// the default.
	for (const Case c : {Case{-1.0f, 0.25f}, Case{0.7f, 0.7f}, Case{0.0f, 0.0f}}) {
		SCOPED_TRACE(c.volume);
		// playing() returns the first matching voice, and "hit" lasts 2 s, so the voice of the
		// previous case has to end first.
		manager.soundSource.stop();
		manager.PlaySound(hit, c.volume);
		ASSERT_TRUE(playing("hit"));
		EXPECT_FLOAT_EQ(playing("hit")->audibleVolume, c.heard);
	}
}

TEST_F(SoundManagerTest, SilencedSoundsPlayNoEffectsWhileUnmutedMusicStillPlays) {
	struct Case {
		const char* name;
		std::function<void(SoundManager&)> silence;
		bool musicHeard;
	};
	const Case cases[] = {
		{"sound switch off", [](SoundManager& m) { m.MuteSound(); }, true},
		{"sound source muted", [](SoundManager& m) { m.soundSource.setMute(true); }, true},
		{"everything muted", [](SoundManager& m) { m.MuteAll(); }, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		SoundManager& manager = makeManager();
		manager.GetSavedInfo();
		c.silence(manager);
		// GetSavedInfo has already started the menu music; clearing the events leaves only what
		// the calls below start.
		audio.clearEvents();

		manager.PlaySound(hit, 1.0f);
		manager.PlayClickSound();
		manager.PlayHealSound();
		manager.PlaySurvivorTakeDamage(HeroType::AUTOMATIC);
		manager.PlaySurvivorTakeDamageAtPoint(HeroType::MEDIC, Vec3(1.0f, 0.0f, 0.0f));
		manager.PlayMusic(menuTrack);
		step(60);

		// Six calls are made, five for effects and one for music, and only the last may start
		// anything.
		EXPECT_EQ(starts().size(), 1u) << "only the music";
		EXPECT_EQ(starts("menu_track").size(), 1u);
		ASSERT_TRUE(playing("menu_track"));
		// Muted music still starts and keeps its voice, so being heard is judged by the audible
		// volume and not by a start event.
		EXPECT_EQ(playing("menu_track")->audibleVolume > 0.0f, c.musicHeard);
		closeScene(manager);
		// The mute switch is stored, so the next case would otherwise begin with sound already
		// off.
		prefs().deleteAll();
	}
}

TEST_F(SoundManagerTest, MutingSilencesEffectsAndFootstepsAlreadyPlayingAndUnmutingBringsThemBack) {
	SoundManager& manager = makeManager();
	manager.GetSavedInfo();
	manager.PlaySound(hit, 1.0f);
	manager.PlayStepsSound(true);
	// Makes sure the effect could be heard before muting; a volume that was zero all along would
	// prove nothing.
	ASSERT_GT(playing("hit")->audibleVolume, 0.0f);

	manager.MuteSound();
	ASSERT_TRUE(playing("hit")) << "muted, not stopped";
	EXPECT_EQ(playing("hit")->audibleVolume, 0.0f);
	EXPECT_EQ(playing("steps")->audibleVolume, 0.0f);

	manager.MuteSound();
	EXPECT_GT(playing("hit")->audibleVolume, 0.0f);
	EXPECT_GT(playing("steps")->audibleVolume, 0.0f);
}

TEST_F(SoundManagerTest, UnMuteAllRestoresMusicFromTheFlagAndEffectsFromTheStoredSwitch) {
	struct Case {
		const char* name;
		bool musicMuted;
		int storedSoundMuted;
	};
	for (const Case c : {Case{"all on", false, 0}, Case{"music off", true, 0}, Case{"sound off", false, 1}}) {
		SCOPED_TRACE(c.name);
		SoundManager& manager = makeManager();
		// The flag is set without storing it, and the stored sound switch below without setting
		// its flag. That way the result shows which of the two each channel is restored from.
		manager.musicIsMuted = c.musicMuted;
		prefs().setInt("SoundMuted", c.storedSoundMuted);
		manager.MuteAll();
		// MuteAll sets this flag but must leave the stored switch alone, since UnMuteAll reads the
		// switch to decide whether effects return.
		EXPECT_TRUE(manager.soundIsMuted);

		manager.UnMuteAll();
		EXPECT_EQ(manager.musicSource.mute(), c.musicMuted);
		EXPECT_EQ(manager.soundIsMuted, c.storedSoundMuted == 1);
		EXPECT_EQ(manager.soundSource.mute(), c.storedSoundMuted == 1);
		EXPECT_EQ(manager.stepsLoopSource.mute(), c.storedSoundMuted == 1);
		closeScene(manager);
	}
}

TEST_F(SoundManagerTest, HealSoundsDoNotStackWithinTheClipLengthOfGameTime) {
	SoundManager& manager = makeManager();
	manager.PlayHealSound();
	manager.PlayHealSound();
	EXPECT_EQ(starts("heal").size(), 1u);

	// The guard runs on game time: a pause does not end it.
	world().time().setTimeScale(0.0f);
	// Three seconds of real time are longer than the 1 s heal clip, yet with time scale 0 no game
	// time passes.
	advance(3.0);
	manager.PlayHealSound();
	EXPECT_EQ(starts("heal").size(), 1u);

	world().time().setTimeScale(1.0f);
	// 0.9 s of game time is still inside the 1 s clip. The 0.2 s added below make 1.1 s, and the
	// sound may start again.
	advance(0.9);
	manager.PlayHealSound();
	EXPECT_EQ(starts("heal").size(), 1u);
	advance(0.2);
	manager.PlayHealSound();
	EXPECT_EQ(starts("heal").size(), 2u);
}

TEST_F(SoundManagerTest, HurtVoicesFollowTheHeroSexOnTheSoundSourceAndAtAPoint) {
	SoundManager& manager = makeManager();
	const std::set<std::string> male = {"male_a", "male_b"};
	const std::set<std::string> female = {"female_a", "female_b"};
	const std::set<HeroType> females = {HeroType::MEDIC, HeroType::COOK, HeroType::PISTOL};
	const Vec3 where(3.0f, 0.0f, 4.0f);
	// Hero types are tried by number, 0 to 8; any that is not in the set above is expected to use
	// a male voice.
	for (int value = 0; value < 9; ++value) {
		const auto kind = static_cast<HeroType>(value);
		SCOPED_TRACE(value);
		const std::set<std::string>& expected = females.contains(kind) ? female : male;
		std::set<std::string> heard;
		// Twelve rounds make 24 plays per hero type. With an even random choice between two
		// voices, the chance of never hearing one is about 1 in 8 million.
		for (int i = 0; i < 12; ++i) {
			audio.clearEvents();
			manager.PlaySurvivorTakeDamage(kind);
			manager.PlaySurvivorTakeDamageAtPoint(kind, where);
			const auto events = starts();
			// Events are in call order: the first comes from the manager's own source, the second
			// from the voice placed at the point.
			ASSERT_EQ(events.size(), 2u);
			EXPECT_EQ(events[0].source, manager.soundSource.id());
			EXPECT_EQ(events[1].voiceKind, VoiceKind::AtPoint);
			EXPECT_EQ(events[1].position, where);
			for (const auto& e : events) {
				EXPECT_TRUE(expected.contains(e.clip)) << e.clip;
				heard.insert(e.clip);
			}
		}
		EXPECT_EQ(heard, expected) << "both voices of the sex are used";
	}
}

TEST_F(SoundManagerTest, FootstepsStartOnceAndStop) {
	SoundManager& manager = makeManager();
	manager.PlayStepsSound(true);
	// 90 frames are 1.5 s, past the end of the 1.2 s clip, so the loop has wrapped once. Neither
	// that nor the repeated call may count as a new start.
	step(90);
	manager.PlayStepsSound(true);
	EXPECT_EQ(starts("steps").size(), 1u);
	EXPECT_TRUE(manager.stepsLoopSource.isPlaying());
	manager.PlayStepsSound(false);
	EXPECT_FALSE(manager.stepsLoopSource.isPlaying());
}

TEST_F(SoundManagerTest, ALaterManagerDestroysItsObjectAndTheFirstStaysTheInstance) {
	SoundManager& first = makeManager();
	SoundManager& second = makeManager();
	// Taken while the second manager still exists; its object is only marked for destruction until
	// the next frame.
	GameObject& secondObject = second.gameObject();
	EXPECT_EQ(SoundManager::Instance(), &first);
	EXPECT_TRUE(secondObject.destroyRequested());
	step(1);
	// Checked again after the second object is really gone, because its removal must not clear or
	// replace the instance.
	EXPECT_EQ(SoundManager::Instance(), &first);
}

} // namespace
