#pragma once

#include <optional>

namespace platform {

class World;

/// What drives frames: a window with its events, or nothing at all (headless).
class FrameDriver {
public:
	virtual ~FrameDriver() = default;
	/// Handles pending events before a frame; false when the game should quit.
	virtual bool beginFrame(World& world) = 0;
	/// Shows the frame (a window presents it; headless does nothing).
	virtual void endFrame(World& world) = 0;
	/// Real seconds for the next frame; may wait to pace frames.
	virtual float nextFrameSeconds() = 0;
};

struct LoopSettings {
	/// Stop once this much game time has passed; none runs until quit.
	std::optional<double> stopAfterGameSeconds;
};

/// Asks the running loop to quit at the end of the current frame with this exit code; safe from
/// signal handlers. A non-zero code is kept over a later zero.
void requestQuit(int exitCode = 0);
/// The exit code asked for so far.
int requestedExitCode();
bool quitRequested();
/// SIGINT and SIGTERM ask the loop to quit.
void installQuitSignals();

/// Runs frames until quit or the time limit, then the application-quit hooks. Returns the exit code.
int runLoop(World& world, FrameDriver& driver, const LoopSettings& settings);

/// Runs at a fixed 1/60 s per frame; as fast as the machine allows or paced to the wall clock.
class HeadlessDriver final : public FrameDriver {
public:
	explicit HeadlessDriver(bool realtime) : m_realtime(realtime) {}
	bool beginFrame(World& world) override;
	void endFrame(World& world) override {}
	float nextFrameSeconds() override;

private:
	bool m_realtime;
	std::optional<double> m_nextDeadline;
};

} // namespace platform
