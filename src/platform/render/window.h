#pragma once

#include "platform/base/math.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Renderer;

struct WindowDef {
	std::string title = "Zombie Grumblers";
	/// Size in pixels; portrait by default so that the view keeps its tuned field of view.
	int width = 540;
	int height = 960;
	bool resizable = true;
	/// Present on the display's refresh; without it (or where it is missing) frames are paced to 60 Hz.
	bool vsync = true;
};

/// The game's desktop window and the renderer that draws into it. SDL's video system is started
/// with the first window and stopped with the last.
class Window {
public:
	/// Opens a window; nullptr (with an error line) when there is no display to open it on.
	static std::unique_ptr<Window> open(const WindowDef& def = {});
	~Window();
	Window(const Window&) = delete;
	Window& operator=(const Window&) = delete;

	/// Draws into this window; valid as long as the window.
	Renderer& renderer();
	/// Client area in pixels.
	glm::ivec2 size() const;
	void setTitle(std::string_view title);

private:
	struct Impl;
	explicit Window(std::unique_ptr<Impl> impl);
	std::unique_ptr<Impl> m_impl;
};

} // namespace platform
