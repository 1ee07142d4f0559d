#pragma once

// The built game played from its input scripts (tests/play/scripts/) as a player plays it, and what the
// player sees of it in its screenshots.

#include "support/game_session.h"
#include "support/png_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace play_test {

using testing_support::GameSession;
using testing_support::Picture;
using testing_support::Region;
using testing_support::Rgb;

/// The seed the scripts were written for: with it each start plays the same run.
constexpr std::uint64_t kSeed = 7;

/// A part of the interface as the menu tree places it on the 1080 x 1920 canvas (pixels from the
/// top-left corner), with the sprite it is drawn with.
struct ScreenPart {
	const char* name;
	const char* sprite;
	float left;
	float top;
	float right;
	float bottom;
	/// The share of its pixels that show its sprite's colour when it is on screen.
	float shownShare;

	Region region() const;
};

// The parts the tests look for: bands across their middles, clear of their labels, where their
// sprites' gradients are closest to the sprites' centre colour.
constexpr ScreenPart kScoreBox{"the run's score box", "panel_dark", 330, 196, 400, 224, 0.6f};
constexpr ScreenPart kPauseButton{"the pause button", "button_blue", 920, 200, 1040, 224, 0.3f};
constexpr ScreenPart kBossHealth{"the boss's health bar", "bar_fill_red", 300, 380, 440, 390, 0.5f};
constexpr ScreenPart kEndOfRunCard{"the end-of-run card", "panel_popup", 126, 700, 150, 1100, 0.6f};
constexpr ScreenPart kPlayButton{"the menu's Play button", "button_green", 390, 1300, 510, 1380, 0.6f};
// Parts that hold figures or words: compared between pictures, or looked for in a colour of their own.
constexpr ScreenPart kRunPoints{"the run's points", nullptr, 340, 145, 740, 235, 0.0f};
constexpr ScreenPart kRunCoins{"the run's gold on its end screen", nullptr, 630, 610, 900, 710, 0.0f};
constexpr ScreenPart kRunExperience{"the run's experience on its end screen", nullptr, 630, 760, 900, 860, 0.0f};
constexpr ScreenPart kGoldFigure{"the menu's gold figure", nullptr, 473, 158, 663, 230, 0.0f};
constexpr ScreenPart kStreakText{"the kill-streak cheer", nullptr, 100, 500, 980, 660, 0.005f};
/// The cheer's front letters, as the menu tree colours them.
constexpr Rgb kStreakColour{0xff, 0xd0, 0x3a};

inline Region ScreenPart::region() const {
	constexpr float kWidth = 1080.0f;
	constexpr float kHeight = 1920.0f;
	return {left / kWidth, top / kHeight, right / kWidth, bottom / kHeight};
}

class PlayTest : public ::testing::Test {
protected:
	/// The text of tests/play/scripts/<name>.txt.
	static std::string script(const std::string& name) {
		std::ifstream in(std::filesystem::path(ZG_SOURCE_DIR) / "tests" / "play" / "scripts" / (name + ".txt"));
		std::stringstream text;
		text << in.rdbuf();
		EXPECT_FALSE(text.str().empty()) << name;
		return text.str();
	}

	/// A first start played through the tutorial and its reward screen to the menu.
	static void playTutorial(GameSession& session) {
		const auto run =
			session.play(script("tutorial") + script("leave_reward"), {.seconds = 31, .extra = "--ad-outcome skipped"});
		ASSERT_EQ(run.code, 0) << run.output;
	}

	/// A start that waits in the menu; `greeting` taps the new hero's greeting away first.
	static void openMenu(GameSession& session, const std::string& screenshot, bool greeting = false) {
		const auto run = session.play(greeting ? script("new_hero") : "", {.seconds = 5, .screenshot = screenshot});
		ASSERT_EQ(run.code, 0) << run.output;
	}

	/// The colour at the centre of a shipped sprite.
	static Rgb spriteColour(const char* sprite) {
		const auto picture = Picture::read(std::filesystem::path(ZG_SOURCE_DIR) / "content" / "sprites" /
										   (std::string(sprite) + ".png"));
		EXPECT_TRUE(picture) << sprite;
		return picture ? picture->at(picture->width() / 2, picture->height() / 2) : Rgb{};
	}

	/// Whether the part shows on the picture: enough of its pixels in its sprite's colour.
	static ::testing::AssertionResult shows(const Picture& picture, const ScreenPart& part) {
		return showsIn(picture, part, spriteColour(part.sprite));
	}
	static ::testing::AssertionResult showsIn(const Picture& picture, const ScreenPart& part, Rgb colour) {
		const float share = picture.shareNear(colour, kTolerance, part.region());
		if (share >= part.shownShare) {
			return ::testing::AssertionSuccess() << part.name << " shows (" << share << " of its pixels)";
		}
		return ::testing::AssertionFailure() << part.name << " does not show: " << share
											 << " of its pixels in its colour, " << part.shownShare << " wanted";
	}

	/// A frame of the game and not a blank one: the world and the interface give it many colours.
	static ::testing::AssertionResult notBlank(const Picture& picture) {
		const std::size_t colours = picture.distinctColours();
		if (picture.width() == 540 && picture.height() == 960 && colours >= kFewestColours) {
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure()
			   << picture.width() << " x " << picture.height() << " with " << colours << " colours";
	}

	/// The session's screenshot, decoded; a failure when it is missing.
	static std::optional<Picture> shot(const GameSession& session, const std::string& name) {
		auto picture = Picture::read(session.file(name));
		EXPECT_TRUE(picture) << name << " was not written";
		return picture;
	}

private:
	// Drawn sprites are scaled and blended at their edges; their fill keeps its colour within this.
	static constexpr int kTolerance = 12;
	// A blank or one-colour frame has a handful; the world with its lighting and the interface thousands.
	static constexpr std::size_t kFewestColours = 500;
};

} // namespace play_test
