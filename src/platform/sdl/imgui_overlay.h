#pragma once

// Private to the window backend: Dear ImGui drawn over the game through the SDL renderer.

#include <SDL2/SDL.h>

#include <memory>

namespace platform {

/// Owns the Dear ImGui context of a window. Per frame: processEvent for each SDL event, then
/// beginFrame, the windows (e.g. DebugConsole::drawWindow), then endFrame before presenting.
class ImGuiOverlay {
public:
	/// nullptr (with a log line) when the backends cannot start.
	static std::unique_ptr<ImGuiOverlay> create(SDL_Window* window, SDL_Renderer* renderer);
	~ImGuiOverlay();
	ImGuiOverlay(const ImGuiOverlay&) = delete;
	ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

	/// Feeds one event; true when the overlay wants it for itself (the game should then ignore it).
	bool processEvent(const SDL_Event& event);
	void beginFrame();
	/// Renders the frame's windows into the SDL renderer.
	void endFrame();

private:
	ImGuiOverlay() = default;
	bool m_started = false;
};

} // namespace platform
