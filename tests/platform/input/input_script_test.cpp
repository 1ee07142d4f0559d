/*
 * Covers a text format for timed input, from parsing to playing it back in a running world. A
 * script line gives a time in seconds and an event; parse returns either a script or an error that
 * names the source and line. In the world tests a feeder hands events to Input as frames go by,
 * and focus changes then pause or resume the components and game time.
 */
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Kind = InputScriptEvent::Kind;

TEST(InputScriptTest, ReadsEveryKindOfEventAndSkipsCommentsAndBlankLines) {
	const auto result = InputScript::parse("# a comment\n"
										   "\n"
										   "0.5 key down W\r\n"
										   "  0.5   key up Escape\n"
										   "1 axis Horizontal -0.25\n"
										   "1.5 pointer down 270 480.5\n"
										   "1.5 pointer move 10 20\n"
										   "2 pointer up 11 21\n"
										   "2 key down F12\n"
										   "3 focus lost\n"
										   "4 focus gained\n");
	ASSERT_TRUE(result.script) << result.error;
	const auto& e = result.script->events();
	ASSERT_EQ(e.size(), 9u);
	EXPECT_EQ(e[0].kind, Kind::KeyDown);
	EXPECT_EQ(e[0].key, Key::W);
	EXPECT_EQ(e[0].line, 3);
	EXPECT_EQ(e[1].kind, Kind::KeyUp);
	EXPECT_EQ(e[1].key, Key::Escape);
	EXPECT_EQ(e[2].kind, Kind::Axis);
	EXPECT_EQ(e[2].axis, "Horizontal");
	EXPECT_FLOAT_EQ(e[2].value, -0.25f);
	EXPECT_EQ(e[3].kind, Kind::PointerDown);
	EXPECT_EQ(e[3].position, Vec2(270.0f, 480.5f));
	EXPECT_EQ(e[4].kind, Kind::PointerMove);
	EXPECT_EQ(e[5].kind, Kind::PointerUp);
	EXPECT_EQ(e[6].key, Key::F12);
	EXPECT_EQ(e[7].kind, Kind::FocusLost);
	EXPECT_EQ(e[8].kind, Kind::FocusGained);
	EXPECT_DOUBLE_EQ(e[8].time, 4.0);
}

// One faulty script: text is what is parsed, line is where the error must point, and mentions is a
// piece of the message that has to appear.
struct BadScript {
	const char* text;
	int line;
	const char* mentions;
};

class InputScriptErrors : public testing::TestWithParam<BadScript> {};

TEST_P(InputScriptErrors, NameTheLineAndWhatIsWrong) {
	const auto result = InputScript::parse(GetParam().text, "moves.txt");
	EXPECT_FALSE(result.script);
	EXPECT_NE(result.error.find("moves.txt line " + std::to_string(GetParam().line) + ":"), std::string::npos)
		<< result.error;
	EXPECT_NE(result.error.find(GetParam().mentions), std::string::npos) << result.error;
}

// Several cases sit just past something the format accepts: F12 is a key but F13 is not, an axis
// takes 1 but not 2, and times may repeat but not drop from 1 to 0.5.
INSTANTIATE_TEST_SUITE_P(
	Cases, InputScriptErrors,
	testing::Values(BadScript{"soon key down W\n", 1, "\"soon\""}, BadScript{"-1 key down W\n", 1, "\"-1\""},
					BadScript{"# fine\n1 key down Q\n0.5 key up Q\n", 3, "goes back"},
					BadScript{"1 key press W\n", 1, "\"press\""}, BadScript{"1 key down Wx\n", 1, "\"Wx\""},
					BadScript{"1 key down F13\n", 1, "\"F13\""}, BadScript{"1 key down\n", 1, "key down|up"},
					BadScript{"1 axis Sideways 0\n", 1, "\"Sideways\""}, BadScript{"1 axis Vertical 2\n", 1, "\"2\""},
					BadScript{"1 pointer down 10\n", 1, "pointer down|up|move"},
					BadScript{"1 pointer drag 1 2\n", 1, "\"drag\""}, BadScript{"1 pointer up x 2\n", 1, "two numbers"},
					BadScript{"1 focus away\n", 1, "\"away\""}, BadScript{"1 jump\n", 1, "\"jump\""},
					BadScript{"2\n", 1, "missing"},
					// Values no run or window can mean, and number spellings that are not plain decimals.
					BadScript{"# far\n1e7 key down W\n", 2, "\"1e7\""},
					BadScript{"1 pointer down 1e39 5\n", 1, "\"1e39 5\""},
					BadScript{"1 pointer move 10 -2000000\n", 1, "at most 1000000"},
					BadScript{"1 pointer up 0x10 5\n", 1, "\"0x10 5\""},
					BadScript{"1 axis Horizontal 0x1\n", 1, "\"0x1\""}, BadScript{"inf key down W\n", 1, "\"inf\""}));

TEST(InputScriptTest, AMissingFileOrAFolderIsAnErrorNamingIt) {
	const std::pair<const char*, const char*> cases[] = {{"/no/such/folder/moves.txt", "cannot read"},
														 {"/tmp", "is a folder"}};
	for (const auto& [path, error] : cases) {
		SCOPED_TRACE(path);
		const auto result = InputScript::load(path);
		EXPECT_FALSE(result.script);
		EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
		EXPECT_NE(result.error.find(error), std::string::npos) << result.error;
	}
}

class PauseProbe : public Component {
public:
	explicit PauseProbe(std::vector<bool>& seen) : m_seen(seen) {}
	void onApplicationPause(bool paused) override { m_seen.push_back(paused); }

private:
	std::vector<bool>& m_seen;
};

class InputSystemTest : public testing_support::HeadlessWorldTest {};

TEST_F(InputSystemTest, ScriptedEventsArriveOnTheFrameTheyAreDueAndFocusPausesTheWorld) {
	auto parsed = InputScript::parse("0.05 key down Space\n"
									 "0.1 key up Space\n"
									 "0.1 axis Vertical 1\n"
									 "0.25 focus lost\n"
									 "0.35 focus gained\n");
	ASSERT_TRUE(parsed.script);
	InputScript script = std::move(*parsed.script);
	std::vector<bool> pauses;
	world().createObject("Probe").addComponent<PauseProbe>(pauses);
	InputSystem& system = world().system<InputSystem>();
	// Due times are compared with unscaled time because game time stands still during a pause; by
	// game time the focus gained event at 0.35 s would never come due.
	system.addFeeder([&](Input& in) { script.feedDue(world().time().unscaledTime(), in); });

	// Frame n covers real time up to n / 60 s: the press is due in frame 3 (0.05 s).
	std::vector<int> pressedOn;
	std::vector<int> releasedOn;
	// Twelve frames are 0.2 s: the release at 0.1 s falls in frame 6, and the focus loss at 0.25 s
	// is still ahead, so no pause is seen yet.
	for (int frame = 1; frame <= 12; ++frame) {
		step();
		if (input().keyPressed(Key::Space)) {
			pressedOn.push_back(frame);
		}
		if (input().keyReleased(Key::Space)) {
			releasedOn.push_back(frame);
		}
	}
	EXPECT_EQ(pressedOn, std::vector<int>{3});
	EXPECT_EQ(releasedOn, std::vector<int>{6});
	EXPECT_FLOAT_EQ(input().axis("Vertical"), 1.0f);
	EXPECT_TRUE(pauses.empty());
	// Real time goes from 0.2 s to 0.3 s, past the loss at 0.25 s but short of the gain at 0.35 s,
	// which the next advance reaches.
	advance(0.1);
	EXPECT_EQ(pauses, std::vector<bool>{true});
	advance(0.1);
	EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
	EXPECT_EQ(script.pending(), 0u);
}

class Ticker : public Component {
public:
	void update() override { ++updates; }
	int updates = 0;
};

TEST_F(InputSystemTest, NoGameTimePassesWhileUnfocusedAndTheGameResumesOnFocus) {
	bool focused = true;
	bool feed = false;
	world().system<InputSystem>().addFeeder([&](Input& in) {
		// feed is a one-shot switch: the test sets it to send the current value of focused once,
		// on the next frame.
		if (feed) {
			in.feedFocus(focused);
			feed = false;
		}
	});
	Ticker& ticker = world().createObject("Ticker").addComponent<Ticker>();
	bool fired = false;
	// About 0.22 s of game time passes before the pause, so the 0.5 s timer must not have fired by
	// then, and it fires during the pause only if game time wrongly runs on.
	ticker.invoke("Later", 0.5f, [&fired] { fired = true; });
	advance(0.2);
	focused = false;
	feed = true;
	step(); // the pause arrives with this frame's input
	const double pausedAt = world().time().time();
	const int updates = ticker.updates;

	advance(5.0);
	EXPECT_TRUE(world().applicationPaused());
	EXPECT_DOUBLE_EQ(world().time().time(), pausedAt) << "no game time while unfocused";
	EXPECT_EQ(ticker.updates, updates);
	EXPECT_FALSE(fired);
	EXPECT_GT(world().time().unscaledTime(), 5.0) << "real time goes on";

	focused = true;
	feed = true;
	advance(0.5);
	EXPECT_FALSE(world().applicationPaused());
	EXPECT_GT(world().time().time(), pausedAt + 0.4);
	EXPECT_GT(ticker.updates, updates);
	EXPECT_TRUE(fired);
}

} // namespace
} // namespace platform
