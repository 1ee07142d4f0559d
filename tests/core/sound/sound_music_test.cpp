/*
 * Plays music through a SoundManager in a simulated world and checks volumes, clips and starts
 * frame by frame. A test builds the manager with its track lists, starts the music and then steps
 * the world; the manager's own routine does the fading, waiting and choosing of the next track.
 * The helpers read the music source after a step, so a volume belongs to a finished frame. Track
 * lengths are chosen around a fade-out lead of 2.5 s: the wait between the fades is the length
 * minus that lead.
 */
#include "core/sound/sound_manager.h"

#include "platform/scene/random.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

class MenuMusicTest : public sound_testing::SoundWorldTest {
protected:
	SoundManager& makeManager(std::vector<MusicInfo> menu, std::vector<MusicInfo> inGame = {}) {
		return make<SoundManager>([&](SoundManager& m) {
			m.menuMusic = std::move(menu);
			m.inGameMusic = std::move(inGame);
		});
	}

	/// The music source's volume after each of `frames` frames.
	std::vector<float> volumes(const SoundManager& manager, int frames) {
		std::vector<float> out;
		for (int i = 0; i < frames; ++i) {
			step(1);
			out.push_back(manager.musicSource.volume());
		}
		return out;
	}

	/// Frames until the music source's volume starts to fall (at most `limit`).
	int framesUntilFadeOut(const SoundManager& manager, int limit) {
		// The comparison is with the frame before, not with the first volume, so a rise that is
		// still going on does not hide the first drop. No drop within the limit gives -1.
		float last = manager.musicSource.volume();
		for (int i = 1; i <= limit; ++i) {
			step(1);
			if (manager.musicSource.volume() < last) {
				return i;
			}
			last = manager.musicSource.volume();
		}
		return -1;
	}

	/// The longest run of one track among the tracks the music source started.
	static int longestRun(const std::vector<std::string>& played) {
		int best = 0;
		int run = 0;
		for (std::size_t i = 0; i < played.size(); ++i) {
			// The first track has no predecessor and starts a run of 1. For a, a, b, b, b the runs
			// are 1, 2, 1, 2, 3 and the answer is 3; an empty list gives 0.
			run = (i > 0 && played[i] == played[i - 1]) ? run + 1 : 1;
			best = std::max(best, run);
		}
		return best;
	}
};

TEST_F(MenuMusicTest, FadesInByAStepPerFrameToTheTrackMaximumAndFadesOutBeforeItsEndInGameTime) {
	const AudioClip track = clip("track", 10.0f);
	SoundManager& manager = makeManager({MusicInfo{track, 0.6f}});
	manager.PlayMusic(track);
	EXPECT_FLOAT_EQ(manager.musicSource.volume(), 0.02f) << "the first step comes with the start";

	const std::vector<float> rising = volumes(manager, 40);
	// Thirty float steps of 0.02 stay just below 0.6, so a thirty-first step ends at 0.62.
	const auto top = std::ranges::max_element(rising);
	EXPECT_EQ(std::distance(rising.begin(), top), 29) << "31 steps in all";
	EXPECT_NEAR(*top, 0.62f, 1e-4f);
	for (std::size_t i = 1; i < 30; ++i) {
		EXPECT_NEAR(rising[i] - rising[i - 1], 0.02f, 1e-5f);
	}
	// The fade-out starts 10 - 2.5 s of game time after the fade-in ended (10 frames of it are gone).
	const int frames = framesUntilFadeOut(manager, 1000);
	EXPECT_NEAR(static_cast<float>(frames + 10) * kFrameStep, 7.5f, 2.5f * kFrameStep);
}

TEST_F(MenuMusicTest, FadesRunWhileTheGameIsPausedButTheWaitBetweenThemDoesNot) {
	// 3 s less the 2.5 s lead leaves a wait of 0.5 s. A maximum of 0.5 needs about 25 steps of
	// 0.02, so 30 frames finish the fade-in.
	const AudioClip first = clip("first", 3.0f);
	SoundManager& manager = makeManager({MusicInfo{first, 0.5f}});
	world().time().setTimeScale(0.0f);
	manager.PlayMusic(first);
	step(30);
	EXPECT_GE(manager.musicSource.volume(), 0.5f) << "the fade-in went on at time scale 0";

	advance(5.0);
	EXPECT_GE(manager.musicSource.volume(), 0.5f) << "the 0.5 s wait stood still";

	world().time().setTimeScale(1.0f);
	// 0.6 s of game time uses up the 0.5 s wait, so the fade-out has begun when the clock is
	// stopped again.
	advance(0.6);
	world().time().setTimeScale(0.0f);
	const std::vector<float> falling = volumes(manager, 30);
	EXPECT_LT(falling.front(), 0.5f);
	EXPECT_EQ(*std::ranges::min_element(falling), 0.0f) << "the fade-out went on at time scale 0";
	EXPECT_EQ(starts("first", manager.musicSource.id()).size(), 2u) << "the only track started again";
}

TEST_F(MenuMusicTest, ANewTrackReplacesTheRunningMusicRoutine) {
	const AudioClip a = clip("a", 20.0f);
	const AudioClip b = clip("b", 20.0f);
	SoundManager& manager = makeManager({MusicInfo{a, 1.0f}, MusicInfo{b, 1.0f}});
	manager.PlayMusic(a);
	step(10);
	manager.PlayMusic(b);
	// The start gives 0.02 and five frames add 0.02 each, which makes 0.12. A routine of the first
	// track still running would add its own steps on top.
	const std::vector<float> rising = volumes(manager, 5);
	EXPECT_EQ(manager.musicSource.clip(), b);
	EXPECT_NEAR(rising.back(), 6 * 0.02f, 1e-5f) << "one fade, not two";
}

TEST_F(MenuMusicTest, NoTrackPlaysMoreThanThreeTimesInARow) {
	struct Case {
		int tracks;
		int expectedLongestRun; // 0: every track is the same one
	};
	for (const Case c : {Case{1, 0}, Case{2, 3}, Case{3, 3}}) {
		SCOPED_TRACE(c.tracks);
		platform::random().seed(kSeed + static_cast<std::uint64_t>(c.tracks));
		std::vector<MusicInfo> menu;
		for (int i = 0; i < c.tracks; ++i) {
			// A clip as long as the fade-out lead has no wait, and a low maximum makes the fades short.
			menu.push_back(MusicInfo{clip("t" + std::to_string(c.tracks) + "_" + std::to_string(i), 2.5f), 0.04f});
		}
		SoundManager& manager = makeManager(menu);
		audio.clearEvents();
		manager.PlayRandomMusic();
		step(6000);

		std::vector<std::string> played;
		for (const auto& e : starts({}, manager.musicSource.id())) {
			played.push_back(e.clip);
		}
		// Over 500 starts in 6000 frames leave at most 12 frames a track. That many choices should
		// bring up a run of exactly three, while a fourth in a row must not occur.
		ASSERT_GT(played.size(), 500u);
		const int longest = longestRun(played);
		if (c.expectedLongestRun == 0) {
			EXPECT_EQ(longest, static_cast<int>(played.size()));
		} else {
			EXPECT_EQ(longest, c.expectedLongestRun);
		}
		destroy(manager.gameObject());
		step(1);
	}
}

TEST_F(MenuMusicTest, InGameTracksJoinTheRotationOnceAndTheListDoesNotGrow) {
	const AudioClip menuA = clip("menu_a", 2.5f);
	const AudioClip menuB = clip("menu_b", 2.5f);
	const AudioClip battle = clip("battle", 2.5f);
	SoundManager& manager = makeManager({MusicInfo{menuA, 0.04f}, MusicInfo{menuB, 0.04f}}, {MusicInfo{battle, 0.06f}});
	manager.PlayMusic(menuA);
	step(3000);

	EXPECT_EQ(manager.menuMusic.size(), 3u);
	EXPECT_GT(starts("battle", manager.musicSource.id()).size(), 50u);
	EXPECT_FLOAT_EQ(manager.GetMaxVolume(battle), 0.06f);
	// An unlisted clip has the maximum 0, and asking for it must not add it to the list, hence the
	// second size check.
	EXPECT_EQ(manager.GetMaxVolume(clip("unlisted", 1.0f)), 0.0f);
	EXPECT_EQ(manager.menuMusic.size(), 3u);
}

} // namespace
