/*
 * Runs the world frame by frame until the quit flag, the driver or a game-time limit ends it, then
 * runs the quit hooks. The flag and exit code are process-wide atomics, and the loop reads the
 * flag only between frames, so a frame under way is finished.
 */
#include "platform/scene/loop.h"

#include "platform/base/log.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace platform {
namespace {
std::atomic<bool> g_quit{false};
std::atomic<int> g_exitCode{0};

extern "C" void onQuitSignal(int) {
	g_quit.store(true);
}
} // namespace

void requestQuit(int exitCode) {
	// requestQuit(3) followed by requestQuit(0) still exits with 3.
	if (exitCode != 0) {
		g_exitCode.store(exitCode);
	}
	g_quit.store(true);
}

int requestedExitCode() {
	return g_exitCode.load();
}
bool quitRequested() {
	return g_quit.load();
}

void installQuitSignals() {
	std::signal(SIGINT, onQuitSignal);
	std::signal(SIGTERM, onQuitSignal);
}

int runLoop(World& world, FrameDriver& driver, const LoopSettings& settings) {
	while (!quitRequested()) {
		if (!driver.beginFrame(world)) {
			break;
		}
		world.frame(driver.nextFrameSeconds());
		driver.endFrame(world);
		// Checked after the frame, so even a limit of 0 lets one frame run.
		if (settings.stopAfterGameSeconds && world.time().time() >= *settings.stopAfterGameSeconds) {
			break;
		}
	}
	world.applicationQuit();
	return requestedExitCode();
}

bool HeadlessDriver::beginFrame(World&) {
	return true;
}

float HeadlessDriver::nextFrameSeconds() {
	if (m_realtime) {
		// Fixed deadlines on a monotonic clock: a slow frame is caught up, not lost.
		static const SystemClock clock;
		const double now = clock.now();
		if (!m_nextDeadline) {
			m_nextDeadline = now;
		}
		*m_nextDeadline += kFrameStep;
		// After a slow frame the deadline is already past, and frames follow without sleep until
		// it is ahead again.
		if (*m_nextDeadline > now) {
			std::this_thread::sleep_for(std::chrono::duration<double>(*m_nextDeadline - now));
		}
	}
	return kFrameStep;
}

} // namespace platform
