/*
 * Drives TimeManager through frames of a headless world with a device clock that the test sets.
 * The clock takes the device's time on its first frame and again on resume, and in between it
 * counts real seconds itself. The later tests follow the first enter date from the waiting request
 * into the player record and the save file. The time lives in statics, so the tests read it from
 * the class, not from an instance.
 */
#include "core/data/data_loader.h"
#include "core/data/time_manager.h"

#include "hub_fixture.h"

#include <gtest/gtest.h>

namespace {

using hub_test::HubTest;

constexpr std::int64_t kSecond = TimeSpan::TicksPerSecond;

class TimeManagerTest : public HubTest {
protected:
	TimeManager& startClock() {
		TimeManager& clock = add<TimeManager>("TimeManager");
		return clock;
	}
	static std::int64_t now() { return TimeManager::CurrentDateTime.Ticks(); }
};

} // namespace

TEST_F(TimeManagerTest, KnowsNoTimeBeforeItsFirstFrameThenTakesTheDeviceClock) {
	startClock();
	EXPECT_FALSE(TimeManager::gotDateTime);
	EXPECT_TRUE(TimeManager::CurrentDateTime.isUnset());
	step();
	EXPECT_TRUE(TimeManager::gotDateTime);
	EXPECT_EQ(now(), kDeviceTicks);
}

TEST_F(TimeManagerTest, StepsOneSecondPerRealSecondWhateverTheFramesAndTheDeviceClockDo) {
	struct Case {
		const char* name;
		float frameSeconds;
		int frames;
		std::int64_t expectedSeconds;
	};
	// Every case runs ten real seconds (or a little more) after the first reading.
	const Case cases[] = {
		{"60 Hz frames", 1.0f / 60.0f, 600, 10},
		{"uneven 0.35 s frames", 0.35f, 29, 10}, // 10.15 s
		{"one long frame", 10.0f, 1, 10},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		TimeManager& clock = startClock();
		step();
		const std::int64_t first = now();
		// The hour's jump would show up as a difference of 3600 seconds if the clock read the
		// device again during the run.
		device = DateTime{kDeviceTicks + 3600 * kSecond}; // changed meanwhile: not read between readings
		step(c.frames, c.frameSeconds);
		// Whole seconds only: 29 frames of 0.35 s make 10.15 s, and the clock has moved by 10.
		EXPECT_EQ(now() - first, c.expectedSeconds * kSecond);
		// The next case needs this object gone, since a later clock destroys itself while an
		// earlier one is the instance; the step below completes the destruction.
		platform::destroy(clock.gameObject());
		step();
		device = DateTime{kDeviceTicks};
	}
}

TEST_F(TimeManagerTest, RunsAtTimeScaleZeroAndRereadsTheDeviceOnResume) {
	startClock();
	step();
	world().time().setTimeScale(0.0f);
	advance(5.0);
	EXPECT_EQ(now(), kDeviceTicks + 5 * kSecond) << "the pause does not stop the clock";

	world().applicationPause(true);
	// Two hours on while in the background, against the five seconds counted so far, so a clock
	// that merely went on counting would fail.
	device = DateTime{kDeviceTicks + 7200 * kSecond};
	world().applicationPause(false);
	EXPECT_EQ(now(), device.Ticks()) << "back from the background the device's time is taken";
	advance(2.0);
	EXPECT_EQ(now(), device.Ticks() + 2 * kSecond);
}

TEST_F(TimeManagerTest, StandsStillWhileTheReadingFails) {
	device = DateTime::MinValue(); // a device that gives no usable time
	startClock();
	step();
	advance(5.0);
	EXPECT_FALSE(TimeManager::gotDateTime);
	EXPECT_TRUE(TimeManager::CurrentDateTime.isUnset()) << "no steps while the time is unknown";
}

TEST_F(TimeManagerTest, HubRecordGetsItsFirstEnterDateOnceTheTimeIsKnownAndOnlyOnce) {
	TimeManager& clock = startClock();
	// A bare record without a hub object, so the date can come only from the clock's own handling
	// of the request.
	DataLoader::playerData.emplace();
	DataLoader::playerData->Init(); // asks the clock, which does not know the time yet
	EXPECT_TRUE(DataLoader::playerData->firstEnterDate.isUnset());
	DataLoader::playerData->CheckNewData(); // a second request while the first waits
	advance(0.5);
	EXPECT_EQ(DataLoader::playerData->firstEnterDate.Ticks(), kDeviceTicks);
	// Two requests were waiting, yet the date is stamped and logged once.
	EXPECT_EQ(log().count("First enter date: 2024-03-10 10:30:00"), 1u);

	// A date that is set is never changed.
	device = DateTime{kDeviceTicks + 86400 * kSecond};
	// Moves the known time a day ahead, so a second stamp would be visible in the record.
	clock.UpdateTime();
	clock.SetFirstEnterDate(*DataLoader::playerData);
	EXPECT_EQ(DataLoader::playerData->firstEnterDate.Ticks(), kDeviceTicks);
	EXPECT_EQ(log().count("First enter date: "), 1u);
}

TEST_F(TimeManagerTest, TheFirstEnterDateOfAFirstStartReachesTheSaveFile) {
	startHub();
	advance(0.5);
	ASSERT_EQ(DataLoader::playerData->firstEnterDate.Ticks(), kDeviceTicks);
	// Loaded from disk, because a date that is set after the hub's last save would exist in memory
	// alone.
	const auto saved = savedRecord();
	ASSERT_TRUE(saved);
	EXPECT_EQ(saved->firstEnterDate.Ticks(), kDeviceTicks) << "the next start must not stamp a new date";
}

TEST_F(TimeManagerTest, ALaterClockDestroysItsObject) {
	TimeManager& first = startClock();
	TimeManager& second = startClock();
	// The second clock's object is destroyed by the end of this step, so its reference must not be
	// used from here on.
	step();
	EXPECT_EQ(TimeManager::instance(), &first);
	EXPECT_EQ(world().find("TimeManager"), &first.gameObject());
	EXPECT_EQ(world().findObjectsOfType<TimeManager>().size(), 1u);
	(void)second;
}
