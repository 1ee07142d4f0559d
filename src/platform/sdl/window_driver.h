#pragma once

#include "platform/render/window.h"
#include "platform/scene/loop.h"
#include "platform/scene/time.h"
#include "platform/sdl/input_sdl.h"

#include <memory>

namespace platform {

class Input;
class Renderer;

/// Frames in a desktop window: the world draws through the window's renderer, the window's events
/// feed the world's input (focus lost or minimised is the application pause, closing is quit), and
/// each frame is presented at about 60 Hz.
class WindowDriver final : public FrameDriver {
public:
	/// Opens the window; nullptr (with a log line) when no display can be opened.
	static std::unique_ptr<WindowDriver> open(const WindowDef& def = {});
	~WindowDriver() override;

	/// Makes `world` draw into this window and read its events; detach before either goes.
	void attach(World& world);
	void detach(World& world);

	Renderer& renderer();
	/// Feeds the window's pending events into `input`.
	void pumpEvents(Input& input) { m_events.pump(input); }

	/// False once closing the window was asked for.
	bool beginFrame(World& world) override;
	void endFrame(World& world) override;
	float nextFrameSeconds() override;

private:
	explicit WindowDriver(std::unique_ptr<Window> window);

	std::unique_ptr<Window> m_window;
	InputSdl m_events;
	SystemClock m_clock;
	double m_lastFrame = -1.0;
	int m_feeder = 0;
};

} // namespace platform
