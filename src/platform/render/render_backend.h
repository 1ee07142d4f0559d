#pragma once

// Private to the engine: what the world/UI renderer needs from a drawing library.

#include "platform/base/colour.h"
#include "platform/base/math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// One screen-space vertex: pixels (y down), a byte colour and texture coordinates in 0..1.
struct Vertex2d {
	float x = 0.0f;
	float y = 0.0f;
	std::uint8_t r = 255;
	std::uint8_t g = 255;
	std::uint8_t b = 255;
	std::uint8_t a = 255;
	float u = 0.0f;
	float v = 0.0f;
};

/// A rendered line of text, white on transparent, ready to be tinted.
struct TextImage {
	int texture = 0;
	int width = 0;
	int height = 0;
};

class RenderBackend {
public:
	virtual ~RenderBackend() = default;

	/// Drawable size in pixels.
	virtual glm::ivec2 outputSize() const = 0;
	virtual void clear(const Colour& colour) = 0;
	/// Triangles (three vertices each), tinted by vertex colour, textured when `texture` is not 0.
	virtual void drawTriangles(std::span<const Vertex2d> vertices, int texture) = 0;
	/// Pixels outside `clip` are left alone; nullopt draws everywhere.
	virtual void setClip(std::optional<glm::ivec4> clip) = 0;
	/// A texture from a PNG (or any SDL_image format); 0 when it cannot be read.
	virtual int loadTexture(const std::filesystem::path& path) = 0;
	virtual glm::ivec2 textureSize(int texture) const = 0;
	/// `text` in the font at `pixelSize`, optionally only its outline of `outlinePixels`; cached for a while.
	virtual std::optional<TextImage> renderText(const std::string& fontPath, int pixelSize, int outlinePixels,
												std::string_view text) = 0;
	/// Width and height of `text` without drawing it.
	virtual glm::ivec2 measureText(const std::string& fontPath, int pixelSize, std::string_view text) = 0;
	virtual void present() = 0;
	virtual bool saveScreenshot(const std::filesystem::path& path) = 0;
	virtual Colour readPixel(int x, int y) = 0;
};

/// The software renderer on an off-screen surface of the given size (each >= 1).
std::unique_ptr<RenderBackend> createOffscreenBackend(int width, int height);

} // namespace platform
