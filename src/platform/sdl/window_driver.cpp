/*
 * Connects a window to a world and times its frames. attach gives the world's render system the
 * window's renderer and registers a feeder that pumps SDL events into the world's input.
 * beginFrame then checks that input for a quit request, endFrame presents, and nextFrameSeconds
 * waits out the step and measures it.
 */
#include "platform/sdl/window_driver.h"

#include "platform/base/log.h"
#include "platform/input/input_system.h"
#include "platform/render/render.h"
#include "platform/render/render_system.h"
#include "platform/scene/world.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

std::unique_ptr<WindowDriver> WindowDriver::open(const WindowDef& def) {
	auto window = Window::open(def);
	if (!window) {
		return nullptr;
	}
	return std::unique_ptr<WindowDriver>(new WindowDriver(std::move(window)));
}

WindowDriver::WindowDriver(std::unique_ptr<Window> window) : m_window(std::move(window)) {}

WindowDriver::~WindowDriver() = default;

Renderer& WindowDriver::renderer() {
	return m_window->renderer();
}

void WindowDriver::attach(World& world) {
	world.system<RenderSystem>().setRenderer(&m_window->renderer());
	m_feeder = world.system<InputSystem>().addFeeder([this](Input& input) { pumpEvents(input); });
}

// Clears the renderer only if it is still this window's, so one set by someone else since attach
// survives.
void WindowDriver::detach(World& world) {
	if (world.system<RenderSystem>().renderer() == &m_window->renderer()) {
		world.system<RenderSystem>().setRenderer(nullptr);
	}
	world.system<InputSystem>().removeFeeder(m_feeder);
	m_feeder = 0;
}

bool WindowDriver::beginFrame(World& world) {
	return !world.system<InputSystem>().input().quitRequested();
}

void WindowDriver::endFrame(World&) {
	m_window->renderer().present();
}

float WindowDriver::nextFrameSeconds() {
	// Presenting waits for the display (or paces to 60 Hz); hand the world the real time that passed.
	double now = m_clock.now();
	// A negative m_lastFrame means no frame yet. Waits of 1 ms or less are skipped; longer ones
	// are cut to whole milliseconds, so 5.7 ms sleeps for 5.
	if (m_lastFrame >= 0.0) {
		const double wait = kFrameStep - (now - m_lastFrame);
		if (wait > 0.001) {
			SDL_Delay(static_cast<Uint32>(wait * 1000.0));
			now = m_clock.now();
		}
	}
	const double dt = m_lastFrame < 0.0 ? kFrameStep : now - m_lastFrame;
	m_lastFrame = now;
	// After a stall of 2 seconds the world still advances by only 0.25.
	return static_cast<float>(std::clamp(dt, 0.0, 0.25));
}

} // namespace platform
