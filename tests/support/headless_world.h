#pragma once

#include "platform/scene/random.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/storage/prefs.h"
#include "support/log_recorder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

/// A headless world on a fake clock, with a temporary data folder, in-memory preferences and
/// seeded randomness. Frames are 1/60 s of real time unless a test says otherwise.
class HeadlessWorldTest : public ::testing::Test {
protected:
	HeadlessWorldTest();
	~HeadlessWorldTest() override;
	/// Ends the world before the test's own members go, so hooks run at teardown can still use them.
	void TearDown() override;

	/// Runs frames of 1/60 s until `seconds` of real time have passed.
	void advance(double seconds);
	/// Runs `frames` frames of `frameSeconds` each.
	void step(int frames = 1, float frameSeconds = platform::kFrameStep);

	platform::World& world() { return *m_world; }
	platform::FakeClock& clock() { return m_clock; }
	const std::filesystem::path& dataDir() const { return m_dataDir.path(); }
	LogRecorder& log() { return m_log; }

	static constexpr std::uint64_t kSeed = 12345;

private:
	TempDir m_dataDir;
	LogRecorder m_log;
	platform::FakeClock m_clock;
	std::unique_ptr<platform::World> m_world;
};

} // namespace testing_support
