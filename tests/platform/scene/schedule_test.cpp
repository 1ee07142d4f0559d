/*
 * Checks the two ways a component puts off work: named delayed calls and coroutine routines. The
 * fixture owns one started Host; tests schedule on it, move time with step() in frames or
 * advance() in seconds, and read counters, flags or the journal. The two follow their owner
 * differently: delayed calls go on while its object is inactive, whereas routines end then, and
 * both end when it is destroyed. Expected counts rest on frames of 1/60 s and physics steps of
 * 0.02 s.
 */
#include "platform/scene/world.h"
#include "support/headless_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <vector>

using namespace platform;
using testing::ElementsAre;

namespace {

struct Host : Component {};

class ScheduleTest : public testing_support::HeadlessWorldTest {
protected:
	ScheduleTest() : host(world().createObject("host").addComponent<Host>()) { step(1); }
	Host& host;
	std::vector<std::string> journal;
};

TEST_F(ScheduleTest, DelayedCallsByNameAddAndCancelRemovesEveryOneOfThatName) {
	host.invoke("Spawn", 1.0f, [this] { journal.push_back("spawn1"); });
	host.invoke("Spawn", 1.0f, [this] { journal.push_back("spawn2"); });
	host.invoke("Other", 1.0f, [this] { journal.push_back("other"); });
	EXPECT_TRUE(host.isInvoking("Spawn"));
	advance(1.1);
	EXPECT_THAT(journal, ElementsAre("spawn1", "spawn2", "other"));
	EXPECT_FALSE(host.isInvoking("Spawn"));

	journal.clear();
	host.invoke("Spawn", 0.5f, [this] { journal.push_back("spawn"); });
	host.invoke("Spawn", 0.7f, [this] { journal.push_back("spawn"); });
	host.invoke("Other", 0.5f, [this] { journal.push_back("other"); });
	host.cancelInvoke("Spawn");
	EXPECT_FALSE(host.isInvoking("Spawn"));
	EXPECT_TRUE(host.isInvoking("Other"));
	advance(1.0);
	EXPECT_THAT(journal, ElementsAre("other"));
}

TEST_F(ScheduleTest, ARepeatingCallWithZeroDelayFiresInTheSameFrameThenEveryPeriod) {
	int count = 0;
	host.invokeRepeating("IncreaseGameTime", 0.0f, 1.0f, [&] { ++count; });
	step(1);
	EXPECT_EQ(count, 1);
	advance(3.0);
	EXPECT_EQ(count, 4);
	host.cancelInvoke("IncreaseGameTime");
	advance(2.0);
	EXPECT_EQ(count, 4);
}

TEST_F(ScheduleTest, DelayedCallsSurviveDeactivationAndDieWithTheirComponent) {
	int count = 0;
	host.invoke("Later", 0.5f, [&] { ++count; });
	host.gameObject().setActive(false);
	advance(1.0);
	EXPECT_EQ(count, 1);
	host.gameObject().setActive(true);
	host.invoke("Later", 0.5f, [&] { ++count; });
	world().destroy(host.gameObject());
	advance(1.0);
	EXPECT_EQ(count, 1);
}

TEST_F(ScheduleTest, AtTimeScaleZeroGameTimeStandsAndRealTimeGoesOn) {
	struct Counter : Component {
		int fixed = 0;
		void fixedUpdate() override { ++fixed; }
	};
	auto& counter = world().createObject("c").addComponent<Counter>();
	bool gameCall = false;
	host.invoke("Game", 0.1f, [&] { gameCall = true; });
	// The routine lambdas capture nothing and take what they need as parameters: parameters live
	// in the coroutine frame, while captures would stay in the lambda and be gone if it went
	// first.
	auto routine = [](bool& game, bool& real) -> Routine {
		co_await WaitRealSeconds{0.5f};
		real = true;
		co_await WaitSeconds{0.5f};
		game = true;
	};
	bool realDone = false;
	bool gameDone = false;
	host.startRoutine(routine(gameDone, realDone));
	// One frame of 1/60 s, too short for the 0.1 s call, which is then still pending when time
	// stops.
	step(1);
	world().time().setTimeScale(0.0f);
	const int fixedBefore = counter.fixed;
	const double timeBefore = world().time().time();
	advance(2.0);
	EXPECT_EQ(counter.fixed, fixedBefore);
	EXPECT_EQ(world().time().time(), timeBefore);
	EXPECT_EQ(world().time().deltaTime(), 0.0f);
	EXPECT_FALSE(gameCall);
	// The real wait ends during the freeze; the game wait that follows it then starts on a clock
	// that stands still.
	EXPECT_TRUE(realDone);
	EXPECT_FALSE(gameDone);
	world().time().setTimeScale(1.0f);
	advance(1.0);
	EXPECT_TRUE(gameCall);
	EXPECT_TRUE(gameDone);
}

TEST_F(ScheduleTest, TenRealSecondsGiveFiveHundredPhysicsSteps) {
	const auto before = world().physicsStepCount();
	advance(10.0);
	// 10 s in steps of 0.02 s; the margin of 1 allows for the part of a step left over at either
	// end.
	EXPECT_NEAR(static_cast<double>(world().physicsStepCount() - before), 500.0, 1.0);
}

TEST_F(ScheduleTest, ARoutineRunsAtOnceUpToItsFirstWait) {
	auto routine = [](std::vector<std::string>& j) -> Routine {
		j.push_back("first");
		co_await NextFrame{};
		j.push_back("second");
	};
	host.startRoutine(routine(journal));
	EXPECT_THAT(journal, ElementsAre("first"));
	step(1);
	EXPECT_THAT(journal, ElementsAre("first", "second"));
}

struct WaitCase {
	const char* name;
	std::function<Routine(bool&)> make;
	int framesBefore; // frames after which it must still wait
	int framesToFinish; // frames after which it must be done
};

class RoutineWaits : public ScheduleTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeWhenTheirWaitIsOverAndNotBefore) {
	bool done = false;
	host.startRoutine(GetParam().make(done));
	// Both frame counts start from startRoutine. A count of 0 steps nothing, so the routine must
	// not have finished within the call itself.
	step(GetParam().framesBefore);
	EXPECT_FALSE(done);
	step(GetParam().framesToFinish - GetParam().framesBefore);
	EXPECT_TRUE(done);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoutineWaits,
						 testing::Values(WaitCase{"NextFrame",
												  [](bool& d) -> Routine {
													  co_await NextFrame{};
													  d = true;
												  },
												  0, 1},
										 WaitCase{"GameSeconds",
												  [](bool& d) -> Routine {
													  // 0.5 s is 30 frames of 1/60 s; one frame of slack
													  // on each side allows for rounding.
													  co_await WaitSeconds{0.5f};
													  d = true;
												  },
												  29, 31},
										 WaitCase{"ZeroSecondsIsNextFrame",
												  [](bool& d) -> Routine {
													  co_await WaitSeconds{0.0f};
													  d = true;
												  },
												  0, 1},
										 WaitCase{"PhysicsStep",
												  [](bool& d) -> Routine {
													  // A single frame may hold no physics step, but two
													  // last 0.033 s and hold at least one.
													  co_await NextPhysicsStep{};
													  d = true;
												  },
												  0, 2},
										 WaitCase{"Until",
												  [](bool& d) -> Routine {
													  // Read when the routine starts and copied into the
													  // condition; 0.25 s is 15 frames, between the bounds
													  // of 10 and 16.
													  const double end = World::current().time().time() + 0.25;
													  co_await WaitUntil{
														  [end] { return World::current().time().time() >= end; }};
													  d = true;
												  },
												  10, 16}),
						 [](const testing::TestParamInfo<WaitCase>& p) { return std::string(p.param.name); });

TEST_F(ScheduleTest, RoutinesStopOnDeactivationDestroyHandleAndStopAll) {
	auto ticking = [](int& n) -> Routine {
		for (;;) {
			++n;
			co_await NextFrame{};
		}
	};
	int a = 0;
	int b = 0;
	int c = 0;
	const RoutineHandle ha = host.startRoutine(ticking(a));
	host.startRoutine(ticking(b));
	step(2);
	EXPECT_EQ(a, 3);
	host.stopRoutine(ha);
	EXPECT_FALSE(host.isRoutineRunning(ha));
	step(2);
	EXPECT_EQ(a, 3);
	EXPECT_EQ(b, 5);

	host.gameObject().setActive(false);
	step(2);
	EXPECT_EQ(b, 5);
	host.gameObject().setActive(true);
	const RoutineHandle hc = host.startRoutine(ticking(c));
	EXPECT_TRUE(hc);
	step(1);
	host.stopAllRoutines();
	step(2);
	EXPECT_EQ(c, 2);

	// Disabling the component alone leaves routines running.
	int d = 0;
	host.startRoutine(ticking(d));
	host.setEnabled(false);
	step(2);
	EXPECT_EQ(d, 3);
	world().destroy(host.gameObject());
	step(3);
	EXPECT_EQ(d, 4); // it still runs in the frame the destruction was asked for
}

// Sets its flag when the routine frame holding it is destroyed.
struct FrameGuard {
	bool* destroyed;
	// Runs when the frame is dropped at a wait as well as when the routine ends, so it shows
	// release even where the code after the wait never ran.
	~FrameGuard() { *destroyed = true; }
};

TEST_F(ScheduleTest, ARoutineWhoseOwnerStopsEndsAtTheNextPhaseThoughItsWaitIsLongFromOver) {
	auto waiting = [](bool& destroyed, bool& resumed) -> Routine {
		const FrameGuard guard{&destroyed};
		co_await WaitSeconds{100.0f};
		resumed = true;
	};
	struct Case {
		const char* name;
		std::function<void(Host&)> stop;
		int frames; // a destroyed owner goes at the end of its frame
	};
	const Case cases[] = {
		{"stop all", [](Host& h) { h.stopAllRoutines(); }, 1},
		{"deactivated", [](Host& h) { h.gameObject().setActive(false); }, 1},
		{"destroyed", [this](Host& h) { world().destroy(h.gameObject()); }, 2},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Host& owner = world().createObject("owner").addComponent<Host>();
		bool destroyed = false;
		bool resumed = false;
		owner.startRoutine(waiting(destroyed, resumed));
		step(2);
		EXPECT_FALSE(destroyed);
		c.stop(owner);
		// Stopping does not free the routine on the spot: with 1 frame nothing is stepped here and
		// the guard must still be alive. With 2, this frame removes the owner and the next drops
		// its routine.
		step(c.frames - 1);
		EXPECT_FALSE(destroyed);
		step(1);
		EXPECT_TRUE(destroyed);
		EXPECT_FALSE(resumed);
	}
}

TEST_F(ScheduleTest, AnOwnerStoppedByARoutineMidPhaseRunsNoLaterRoutineThenAndEndsItsEarlierOnesNext) {
	Host& other = world().createObject("other").addComponent<Host>();
	auto ticking = [](std::vector<std::string>& j, std::string name, bool& destroyed) -> Routine {
		const FrameGuard guard{&destroyed};
		for (;;) {
			co_await NextFrame{};
			j.push_back(name);
		}
	};
	auto stopper = [](std::vector<std::string>& j, Host& victim) -> Routine {
		co_await NextFrame{};
		j.push_back("stop");
		victim.stopAllRoutines();
	};
	bool earlierGone = false;
	bool laterGone = false;
	other.startRoutine(ticking(journal, "earlier", earlierGone));
	host.startRoutine(stopper(journal, other));
	other.startRoutine(ticking(journal, "later", laterGone));
	// Routines run in the order started. By the time of the stop, earlier has had its turn, so its
	// frame is kept until the next phase; later is still ahead and is dropped without running.
	step(1);
	EXPECT_THAT(journal, ElementsAre("earlier", "stop"));
	EXPECT_TRUE(laterGone);
	EXPECT_FALSE(earlierGone);
	step(1);
	EXPECT_THAT(journal, ElementsAre("earlier", "stop"));
	EXPECT_TRUE(earlierGone);
}

TEST_F(ScheduleTest, RoutinesKeepTheirOwnWaitsWhenEndedOnesBeforeThemAreCleared) {
	auto once = []() -> Routine { co_await NextFrame{}; };
	auto timed = [](bool& done) -> Routine {
		co_await WaitSeconds{0.5f};
		done = true;
	};
	auto physics = [](int& steps) -> Routine {
		for (;;) {
			co_await NextPhysicsStep{};
			++steps;
		}
	};
	bool done = false;
	int steps = 0;
	// These two end in the first frame, and clearing them must not mix up the waits of the two
	// started behind them.
	host.startRoutine(once());
	host.startRoutine(once());
	host.startRoutine(timed(done));
	host.startRoutine(physics(steps));
	step(29);
	EXPECT_FALSE(done);
	step(2);
	EXPECT_TRUE(done);
	// 31 frames of 1/60 s hold 25 or 26 physics steps; the first step wakes it, each later one counts.
	EXPECT_GE(steps, 24);
	EXPECT_LE(steps, 26);
}

TEST_F(ScheduleTest, ARoutineOnAnInactiveObjectIsRefusedWithALogLine) {
	host.gameObject().setActive(false);
	auto r = []() -> Routine { co_return; };
	EXPECT_FALSE(host.startRoutine(r()));
	EXPECT_TRUE(log().contains("inactive"));
}

TEST_F(ScheduleTest, ManyDelayedCallsFireByTimeThenInTheOrderTheyWereScheduled) {
	// Ties everywhere, a repeating call coming round between them, and calls added while others run.
	std::vector<int> fired;
	for (int i = 0; i < 60; ++i) {
		// Delays of 0, 0.125, 0.25 and 0.375 s, 15 calls each: i = 0, 1, 2, 3 get slots 0, 3, 2,
		// 1. These values are exact in binary, so the ties are true ties.
		const float delay = static_cast<float>((i * 7) % 4) * 0.125f;
		host.invoke("Call", delay, [&, i] { fired.push_back(i); });
	}
	// Falls at 0.0625, 0.1875, 0.3125 and 0.4375 s, between the slots; the next at 0.5625 s lies
	// past the 0.5 s advanced.
	host.invokeRepeating("Tick", 0.0625f, 0.125f, [&] {
		fired.push_back(100);
		// Added while a call runs; with no delay it must come before the next slot, hence 100 then
		// 200.
		host.invoke("Echo", 0.0f, [&] { fired.push_back(200); });
	});
	advance(0.5);
	host.cancelInvoke("Tick");
	std::vector<int> expected;
	for (int slot = 0; slot < 4; ++slot) {
		for (int i = 0; i < 60; ++i) {
			if ((i * 7) % 4 == slot) {
				expected.push_back(i);
			}
		}
		expected.push_back(100);
		expected.push_back(200);
	}
	EXPECT_EQ(fired, expected);
}

TEST_F(ScheduleTest, ACallCancelledAndAddedAgainEveryFrameLeavesNoPileBehindAndTheOthersKeepTheirTimes) {
	std::vector<std::string> fired;
	host.invoke("Late", 2.9f, [&] { fired.push_back("late"); });
	host.invokeRepeating("Beat", 0.75f, 0.75f, [&] { fired.push_back("beat"); });
	std::size_t mostPending = 0;
	for (int frame = 0; frame < 600; ++frame) {
		// Turn is renewed each frame, 1 s ahead, so it never comes due during the loop.
		host.cancelInvoke("Turn");
		host.invoke("Turn", 1.0f, [&] { fired.push_back("turn"); });
		step(1);
		mostPending = std::max(mostPending, world().invokes().pendingCount());
	}
	// Three calls are live at a time, while some 600 are cancelled over the loop; the bound leaves
	// room for some cancelled ones to linger but not for one per frame.
	EXPECT_LT(mostPending, 200u);
	EXPECT_EQ(std::count(fired.begin(), fired.end(), "turn"), 0);
	// Ten seconds: the beat every 0.75 s, the late one at 2.9 s between its third and fourth.
	const auto late = std::find(fired.begin(), fired.end(), "late");
	ASSERT_NE(late, fired.end());
	EXPECT_EQ(std::count(fired.begin(), late, "beat"), 3);
	EXPECT_EQ(std::count(fired.begin(), fired.end(), "beat"), 13);
	fired.clear();
	// The last Turn was never cancelled and comes due within this time.
	advance(1.05);
	EXPECT_EQ(std::count(fired.begin(), fired.end(), "turn"), 1);
}

} // namespace
