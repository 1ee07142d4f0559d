/*
 * Puts logging, data folder, preferences and random seed in place before the world is built, since
 * its construction may already use them, and then moves clock and world on together.
 */
#include "support/headless_world.h"

#include "platform/base/log.h"
#include "platform/storage/files.h"

#include <cmath>

namespace testing_support {

HeadlessWorldTest::HeadlessWorldTest() {
	platform::setLogToStderr(false);
	platform::setDataFolder(m_dataDir.path());
	platform::setPrefs(platform::Prefs());
	platform::random().seed(kSeed);
	m_world = std::make_unique<platform::World>();
}

void HeadlessWorldTest::TearDown() {
	m_world.reset();
}

HeadlessWorldTest::~HeadlessWorldTest() {
	m_world.reset();
	platform::setLogToStderr(true);
}

void HeadlessWorldTest::advance(double seconds) {
	// Rounded rather than cut off, so 0.5 s is 30 frames even if the division lands just below 30.
	const int frames = static_cast<int>(std::llround(seconds / platform::kFrameStep));
	step(frames);
}

void HeadlessWorldTest::step(int frames, float frameSeconds) {
	for (int i = 0; i < frames; ++i) {
		m_clock.advance(frameSeconds);
		m_world->frame(frameSeconds);
	}
}

} // namespace testing_support
