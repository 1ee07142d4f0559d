#pragma once

// sdl/: the SDL2 backend: window, drawing, input, audio and the Dear ImGui overlay.
//
// Private to the engine: the SDL2 drawing backend, for a window or an off-screen surface.

#include "platform/render/render_backend.h"

#include <memory>

struct SDL_Window;

namespace platform {

/// A backend on an accelerated (or, failing that, software) renderer of `window`; nullptr on failure.
std::unique_ptr<RenderBackend> createWindowBackend(SDL_Window* window, bool vsync);

} // namespace platform
