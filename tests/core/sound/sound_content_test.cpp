/*
 * Checks the loaders that fill SoundManager and AudioManager from JSON tables in the content
 * folder. The shipped tables must give playable clips throughout, while a faulty table must be
 * refused with its key in the log and leave the manager at its defaults. For a faulty case,
 * useContent builds a folder under the test's data directory and points the content setting there
 * before the loader runs.
 */
#include "core/sound/sound_content.h"

#include "core/sound/audio_manager.h"
#include "core/sound/sound_library.h"
#include "core/sound/sound_manager.h"
#include "platform/storage/files.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace platform;
using Morvid::AudioManager;

namespace {

class SoundContentTest : public sound_testing::SoundWorldTest {
protected:
	SoundContentTest() { setContentFolder(std::filesystem::path(ZG_SOURCE_DIR) / "content"); }
	// Points the setting back at the shipped content, since useContent may have left it on a
	// folder made for one test.
	~SoundContentTest() override { setContentFolder(std::filesystem::path(ZG_SOURCE_DIR) / "content"); }

	/// A content folder holding the shipped sound list and `table` under `file`.
	void useContent(const std::string& file, const std::string& table) {
		const auto folder = dataDir() / "content";
		// The real sound list is copied along, so valid names still resolve and the table under
		// test is the only thing wrong.
		const auto shipped = readTextFile(std::filesystem::path(ZG_SOURCE_DIR) / "content" / "sounds" / "sounds.json");
		ASSERT_TRUE(shipped);
		ASSERT_TRUE(writeFileAtomic(folder / "sounds" / "sounds.json", *shipped));
		ASSERT_TRUE(writeFileAtomic(folder / file, table));
		setContentFolder(folder);
	}
};

TEST_F(SoundContentTest, TheShippedTablesFillEveryClipOfBothManagersWithPlayableSounds) {
	// The loader runs while the object is still inactive, so the clips are in place when the
	// manager wakes. The ASSERT is allowed here because the lambda returns nothing.
	SoundManager& sounds = make<SoundManager>([](SoundManager& m) { ASSERT_TRUE(loadSoundManagerContent(m)); });
	for (const AudioClip* c : {&sounds.clickSound, &sounds.upgradeSound, &sounds.claimSound, &sounds.gameOverSound,
							   &sounds.newHeroOpened, &sounds.healSound}) {
		EXPECT_TRUE(c->valid()) << c->name();
	}
	// A loop over an empty list would pass without checking anything, so these lists must first be
	// shown to have entries.
	ASSERT_FALSE(sounds.survivorsTakeDamage.maleSounds.empty());
	ASSERT_FALSE(sounds.survivorsTakeDamage.femaleSounds.empty());
	ASSERT_FALSE(sounds.menuMusic.empty());
	for (const auto& list : {sounds.survivorsTakeDamage.maleSounds, sounds.survivorsTakeDamage.femaleSounds}) {
		for (const AudioClip& c : list) {
			EXPECT_TRUE(c.valid()) << c.name();
		}
	}
	for (const auto& list : {sounds.menuMusic, sounds.inGameMusic}) {
		for (const MusicInfo& m : list) {
			EXPECT_TRUE(m.clip.valid()) << m.clip.name();
			// The fade-out must fit after the fade-in.
			EXPECT_GT(m.clip.length(), sounds.musicFadeOutLead) << m.clip.name();
		}
	}
	EXPECT_TRUE(sounds.stepsLoopSource.clip().valid());
	EXPECT_TRUE(sounds.stepsLoopSource.loop());

	AudioManager& kit = make<AudioManager>([](AudioManager& m) { ASSERT_TRUE(loadAudioManagerContent(m)); });
	// Searches by the name member through a projection; the iterator is compared with end() before
	// it is used.
	const auto button = std::ranges::find(kit.sounds, std::string("button"), &AudioManager::Sound::name);
	ASSERT_NE(button, kit.sounds.end()) << "the settings buttons play \"button\"";
	ASSERT_FALSE(button->clips.empty());
	// The front clip is the one that matters, because Shot plays the first clip of a named sound.
	EXPECT_TRUE(button->clips.front().valid());
	ASSERT_FALSE(kit.tracks.empty());
	for (const auto& t : kit.tracks) {
		EXPECT_TRUE(t.track.valid()) << t.name;
	}
	EXPECT_FALSE(log().contains("could not be loaded"));
}

TEST_F(SoundContentTest, ABadTableIsRefusedNamingTheKeyAndChangesNothing) {
	struct Case {
		const char* name;
		std::string table;
		const char* key;
	};
	// Each table also holds a valid "healSound", before or after the faulty key. A loader that
	// filled fields while still checking would leave that clip set.
	const Case cases[] = {
		{"unknown sound", R"({"clickSound": "no_such_sound", "healSound": "heal"})", "clickSound"},
		{"hurt voice not a name", R"({"healSound": "heal", "survivorsTakeDamage": {"maleSounds": ["hurt_male_1", 7]}})",
		 "maleSounds"},
		{"music louder than full",
		 R"({"healSound": "heal", "menuMusic": [{"clip": "menu_music_1", "maxVolume": 1.5}]})", "maxVolume"},
		{"no fade step", R"({"healSound": "heal", "musicFadeStep": 0})", "musicFadeStep"},
		{"not a number", R"({"healSound": "heal", "maxTrackRepeats": "three"})", "maxTrackRepeats"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		useContent("sounds/sound_manager.json", c.table);
		log().clear();
		SoundManager& manager = make<SoundManager>();
		EXPECT_FALSE(loadSoundManagerContent(manager));
		EXPECT_TRUE(log().contains("sounds/sound_manager.json")) << "names the file";
		// The quotes are part of the search, so a longer key that merely contains this one does
		// not match.
		EXPECT_TRUE(log().contains(std::string("'") + c.key + "'")) << "names the key";
		EXPECT_FALSE(manager.healSound) << "nothing was filled";
		EXPECT_TRUE(manager.menuMusic.empty());
		// Exact comparison is right here: the default must be untouched, not recomputed. In the
		// "no fade step" case a loader that kept the value would leave 0.
		EXPECT_EQ(manager.musicFadeStep, 0.02f);
	}
}

TEST_F(SoundContentTest, AnAudioManagerTableWithAnUnknownTrackIsRefused) {
	// The volume and the "button" entry are valid; only the track's clip is unknown. Both must
	// still be dropped with it.
	useContent("sounds/audio_manager.json",
			   R"({"music_volume_max": 0.7, "sounds": [{"name": "button", "clips": ["button"]}],
				   "tracks": [{"name": "menu", "track": "no_such_music"}]})");
	AudioManager& kit = make<AudioManager>();
	EXPECT_FALSE(loadAudioManagerContent(kit));
	EXPECT_TRUE(log().contains("'track'"));
	EXPECT_TRUE(kit.sounds.empty());
	// 1.0 is the value before loading, so the 0.7 from the refused table was not taken over.
	EXPECT_EQ(kit.music_volume_max, 1.0f);
}

} // namespace
