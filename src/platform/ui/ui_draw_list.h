#pragma once

#include "platform/base/colour.h"
#include "platform/base/math.h"
#include "platform/render/render.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

/// A textured or plain quad in window pixels, rotated about its centre.
struct UiQuad {
	/// Picture file; empty with an invalid `texture` draws a plain rectangle.
	std::string texturePath;
	/// A picture the renderer already holds (raw images); used when valid.
	TextureId texture{};
	/// Texture pixels (y down); nullopt is the whole texture.
	std::optional<RectF> source;
	Vec2 centre{0.0f};
	Vec2 size{0.0f};
	/// Clockwise on screen, as the renderer takes it.
	float rotationDegrees = 0.0f;
	Colour colour{};
};

/// One run of one colour on one line of text.
struct UiTextRun {
	std::string text;
	std::string fontPath;
	int pixelSize = 0;
	Colour colour{};
	/// Upper-left corner in window pixels.
	Vec2 topLeft{0.0f};
};

/// Limits what follows to a window rectangle (nullopt lifts the limit).
struct UiClip {
	std::optional<RectF> rect;
};

using UiDrawCommand = std::variant<UiQuad, UiTextRun, UiClip>;

/// What one frame of interface draws, in order, in window pixels. Built by the UiSystem, painted by
/// paintUiDrawList (or inspected by tests).
struct UiDrawList {
	std::vector<UiDrawCommand> commands;
};

/// Draws the list through the renderer's interface layer; leaves the clip lifted.
void paintUiDrawList(const UiDrawList& list, Renderer& renderer);

} // namespace platform
