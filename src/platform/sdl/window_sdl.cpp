/*
 * Implements Window on an SDL window and the renderer drawing into it. open brings up SDL video,
 * the window, the backend and the Renderer in that order, and Impl owns the results. Its
 * destructor undoes them in reverse, for a finished window and for a half-built one alike.
 */
#include "platform/render/window.h"

#include "platform/base/log.h"
#include "platform/render/render.h"
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

namespace platform {

struct Window::Impl {
	SDL_Window* window = nullptr;
	std::unique_ptr<Renderer> renderer;

	~Impl() {
		// The renderer's SDL renderer belongs to the window, so it goes first.
		renderer.reset();
		if (window != nullptr) {
			SDL_DestroyWindow(window);
		}
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
	}
};

std::unique_ptr<Window> Window::open(const WindowDef& def) {
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
		logError(std::string("cannot start SDL video: ") + SDL_GetError());
		return nullptr;
	}
	// Created right after video starts, so each failure return below also releases the video
	// subsystem and whatever window exists.
	auto impl = std::make_unique<Impl>();
	const Uint32 flags =
		static_cast<Uint32>(SDL_WINDOW_SHOWN) | (def.resizable ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0u);
	// Sizes below 1 are raised to 1, so a zero or negative size still asks for a valid window.
	impl->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
									std::max(1, def.width), std::max(1, def.height), flags);
	if (impl->window == nullptr) {
		logError(std::string("cannot open the window: ") + SDL_GetError());
		return nullptr;
	}
	auto backend = createWindowBackend(impl->window, def.vsync);
	if (!backend) {
		return nullptr;
	}
	impl->renderer = std::make_unique<Renderer>(std::move(backend));
	return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Window::~Window() = default;

// The pointer is set in every Window, because open constructs one only after making the renderer.
Renderer& Window::renderer() {
	return *m_impl->renderer;
}

glm::ivec2 Window::size() const {
	int w = 0;
	int h = 0;
	SDL_GetWindowSize(m_impl->window, &w, &h);
	return {w, h};
}

void Window::setTitle(std::string_view title) {
	SDL_SetWindowTitle(m_impl->window, std::string(title).c_str());
}

} // namespace platform
