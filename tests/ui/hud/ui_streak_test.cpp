// The kill-streak announcer on a fake game clock: kills close together announce, a long gap starts the
// count again, and one announcement locks out the next for its delay.
#include "battle/flow/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/ui/text/ui_text.h"
#include "support/headless_world.h"
#include "ui/hud/ui_streak.h"

#include <gtest/gtest.h>

namespace {

class UIStreakTest : public testing_support::HeadlessWorldTest {
protected:
	void SetUp() override {
		platform::GameObject& holder = world().createObject("Streak");
		holder.setActive(false);
		streak = &holder.addComponent<UIStreak>();
		text = &world().createObject("Text", &holder.transform()).addComponent<platform::Text>();
		front = &world().createObject("Front", &holder.transform()).addComponent<platform::Text>();
		streak->text = text;
		streak->textFront = front;
		streak->streakCount = {5};
		streak->streakDelay = 2.0f;
		streak->streakKeys = {LanguageKeysEnum::Killing_Spree};
		holder.setActive(true);
		step();
	}
	void TearDown() override {
		GameManager::instance = nullptr;
		HeadlessWorldTest::TearDown();
	}

	/// `count` kills, `gap` game seconds apart (the first one now); the announcements they brought.
	int kill(int count, float gap = 0.5f) {
		int announced = 0;
		for (int i = 0; i < count; ++i) {
			if (i > 0) {
				advance(gap);
			}
			front->setText("");
			streak->IncreaseStreak();
			announced += front->text().empty() ? 0 : 1;
		}
		return announced;
	}

	UIStreak* streak = nullptr;
	platform::Text* text = nullptr;
	platform::Text* front = nullptr;
};

TEST_F(UIStreakTest, TheFifthQuickKillAnnouncesAndTheCountCarriesOnThroughTheLockout) {
	EXPECT_FALSE(text->gameObject().activeSelf()) << "the animation shows the text, not the start";
	EXPECT_EQ(kill(4), 0);
	EXPECT_EQ(kill(1), 1);
	EXPECT_EQ(front->text(), "Killing_Spree");
	EXPECT_EQ(UIStreak::instance.get(), streak);

	// Kills 6 to 10 inside the 20 s lockout count but do not announce.
	EXPECT_EQ(kill(5, 1.0f), 0);
	EXPECT_EQ(streak->currentStreak, 5);
	// Keep killing until the lockout ends: the next kill announces at once.
	advance(1.0);
	int announced = 0;
	for (int i = 0; i < 16 && announced == 0; ++i) {
		announced = kill(1);
		advance(1.0);
	}
	EXPECT_EQ(announced, 1);
	EXPECT_EQ(streak->currentStreak, 0);
}

TEST_F(UIStreakTest, AGapLongerThanTheDelayStartsTheCountAgain) {
	kill(4);
	advance(2.2);
	EXPECT_EQ(streak->currentStreak, 0);
	EXPECT_EQ(kill(1), 0);
	EXPECT_EQ(streak->currentStreak, 1);
	// Each kill pushes the reset back: kills 1.5 s apart never break the streak.
	EXPECT_EQ(kill(4, 1.5f), 1);
}

TEST_F(UIStreakTest, NothingIsAnnouncedInPvpOrWithoutCheers) {
	platform::GameObject& flowObject = world().createObject("GameManager");
	flowObject.setActive(false);
	GameManager& flow = flowObject.addComponent<GameManager>();
	flow.currentGameMode = GameFlowLink::GameModes::PVP;
	GameManager::instance = &flow;
	EXPECT_EQ(kill(6), 0);

	flow.currentGameMode = GameFlowLink::GameModes::GamePlay;
	streak->ResetStreak();
	streak->streakKeys.clear();
	EXPECT_EQ(kill(6), 0);
}

TEST_F(UIStreakTest, TheAnnouncementPlaysItsStateAndTheBurstOnceItsObjectShows) {
	platform::GameObject& holder = streak->gameObject();
	platform::Animator& animator = holder.addComponent<platform::Animator>();
	platform::AnimatorController machine;
	machine.states = {{"Idle", "", 1.0f}, {"Two", "", 1.0f}};
	animator.setController(machine);
	streak->anim = &animator;
	platform::GameObject& burstObject = world().createObject("Burst", &holder.transform());
	burstObject.setActive(false);
	platform::ClipPlayer& burst = burstObject.addComponent<platform::ClipPlayer>();
	burst.addClip({"Cheer", 0.5f, false, {}});
	streak->fx = &burst;

	kill(5);
	step(3);
	EXPECT_EQ(animator.currentState().name, "Two");
	EXPECT_FALSE(burst.isPlaying()) << "the burst waits for its object to be shown";
	burstObject.setActive(true);
	step(2);
	EXPECT_TRUE(burst.isPlaying("Cheer"));
}

} // namespace
