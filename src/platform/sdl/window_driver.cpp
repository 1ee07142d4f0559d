#include "platform/sdl/window_driver.h"

#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace platform {

struct WindowDriver::Impl {
	SDL_Window* window = nullptr;
	SDL_Renderer* renderer = nullptr;
	SystemClock clock;
	double lastFrame = -1.0;
	bool paused = false;
};

std::unique_ptr<WindowDriver> WindowDriver::open(int width, int height) {
	if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
		logWarning(std::string("no display: ") + SDL_GetError());
		return nullptr;
	}
	auto impl = std::make_unique<Impl>();
	impl->window = SDL_CreateWindow("Zombie Grumblers", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
									SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
	if (impl->window == nullptr) {
		logWarning(std::string("cannot open the window: ") + SDL_GetError());
		SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
		return nullptr;
	}
	impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
	if (impl->renderer == nullptr) {
		impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
	}
	if (impl->renderer == nullptr) {
		logWarning(std::string("cannot create a renderer: ") + SDL_GetError());
		SDL_DestroyWindow(impl->window);
		SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
		return nullptr;
	}
	return std::unique_ptr<WindowDriver>(new WindowDriver(std::move(impl)));
}

WindowDriver::WindowDriver(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

WindowDriver::~WindowDriver() {
	SDL_DestroyRenderer(m_impl->renderer);
	SDL_DestroyWindow(m_impl->window);
	SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowDriver::beginFrame(World& world) {
	SDL_Event event;
	while (SDL_PollEvent(&event) != 0) {
		if (event.type == SDL_QUIT) {
			return false;
		}
		if (event.type != SDL_WINDOWEVENT) {
			continue;
		}
		const auto id = event.window.event;
		const bool lost = id == SDL_WINDOWEVENT_FOCUS_LOST || id == SDL_WINDOWEVENT_MINIMIZED;
		const bool gained = id == SDL_WINDOWEVENT_FOCUS_GAINED || id == SDL_WINDOWEVENT_RESTORED;
		if (lost && !m_impl->paused) {
			m_impl->paused = true;
			world.applicationPause(true);
		} else if (gained && m_impl->paused) {
			m_impl->paused = false;
			world.applicationPause(false);
		}
	}
	return true;
}

void WindowDriver::endFrame(World&) {
	SDL_SetRenderDrawColor(m_impl->renderer, 0x2b, 0x33, 0x2a, 0xff);
	SDL_RenderClear(m_impl->renderer);
	SDL_RenderPresent(m_impl->renderer);
}

float WindowDriver::nextFrameSeconds() {
	// Pace to 60 Hz when vsync does not, and hand the world the real time that passed.
	double now = m_impl->clock.now();
	if (m_impl->lastFrame >= 0.0) {
		const double wait = kFrameStep - (now - m_impl->lastFrame);
		if (wait > 0.001) {
			SDL_Delay(static_cast<Uint32>(wait * 1000.0));
			now = m_impl->clock.now();
		}
	}
	const double dt = m_impl->lastFrame < 0.0 ? kFrameStep : now - m_impl->lastFrame;
	m_impl->lastFrame = now;
	return static_cast<float>(std::clamp(dt, 0.0, 0.25));
}

} // namespace platform
