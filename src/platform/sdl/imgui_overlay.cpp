/*
 * Runs Dear ImGui on its SDL2 platform and SDL renderer backends. create starts the context before
 * the two backends, and the destructor takes them down in reverse order. Events go through
 * processEvent, while beginFrame and endFrame bracket the frame's ImGui calls. The working state
 * sits in ImGui's global current context, so the object itself holds just a started flag.
 */
#include "platform/sdl/imgui_overlay.h"

#include "platform/base/log.h"

#include <imgui/backends/imgui_impl_sdl.h>
#include <imgui/backends/imgui_impl_sdlrenderer.h>
#include <imgui/imgui.h>

namespace platform {

std::unique_ptr<ImGuiOverlay> ImGuiOverlay::create(SDL_Window* window, SDL_Renderer* renderer) {
	IMGUI_CHECKVERSION();
	ImGui::CreateContext();
	ImGui::GetIO().IniFilename = nullptr; // no imgui.ini beside the game
	ImGui::StyleColorsDark();
	std::unique_ptr<ImGuiOverlay> overlay(new ImGuiOverlay());
	if (!ImGui_ImplSDL2_InitForSDLRenderer(window) || !ImGui_ImplSDLRenderer_Init(renderer)) {
		logError("cannot start the debug overlay");
		ImGui::DestroyContext();
		return nullptr;
	}
	// Set last, so that after a failed start the destructor leaves the already destroyed context
	// alone.
	overlay->m_started = true;
	return overlay;
}

ImGuiOverlay::~ImGuiOverlay() {
	if (m_started) {
		ImGui_ImplSDLRenderer_Shutdown();
		ImGui_ImplSDL2_Shutdown();
		ImGui::DestroyContext();
	}
}

bool ImGuiOverlay::processEvent(const SDL_Event& event) {
	ImGui_ImplSDL2_ProcessEvent(&event);
	// ImGui updates these flags in NewFrame, so the answer reflects the latest frame begun, not
	// this event.
	const ImGuiIO& io = ImGui::GetIO();
	switch (event.type) {
		case SDL_KEYDOWN:
		case SDL_KEYUP:
		case SDL_TEXTINPUT:
			return io.WantCaptureKeyboard;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
		case SDL_MOUSEMOTION:
		case SDL_MOUSEWHEEL:
			return io.WantCaptureMouse;
		default:
			return false;
	}
}

void ImGuiOverlay::beginFrame() {
	ImGui_ImplSDLRenderer_NewFrame();
	ImGui_ImplSDL2_NewFrame();
	ImGui::NewFrame();
}

void ImGuiOverlay::endFrame() {
	ImGui::Render();
	ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

} // namespace platform
