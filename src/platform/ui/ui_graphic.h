#pragma once

#include "platform/base/colour.h"
#include "platform/render/render.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_geometry.h"

#include <optional>
#include <string>

namespace platform {

class RectTransform;

/// What a graphic needs to draw itself: where its local space lands and the inherited alpha.
struct UiDrawContext {
	UiDrawList& list;
	CanvasMapping mapping;
	/// Own local space to canvas space.
	UiMatrix matrix{1.0f};
	/// Product of the canvas groups above (and on) the object.
	float groupAlpha = 1.0f;

	/// Adds a quad covering `local` (own local space); `path` or `texture` pick the picture, neither a plain fill.
	void quad(const UiRect& local, const Colour& colour, const std::string& path = {}, TextureId texture = {},
			  std::optional<RectF> source = std::nullopt);
	/// Pixels per canvas unit of this object along y (canvas scale times the object's own scale).
	float pixelsPerUnit() const;
};

/// Something drawn on a canvas: a colour, and whether it catches the pointer.
class Graphic : public Component {
public:
	/// Colour with alpha, before tint and canvas groups.
	Colour colour() const { return m_colour; }
	void setColour(const Colour& colour) { m_colour = colour; }
	float alpha() const { return m_colour.a; }
	void setAlpha(float alpha) { m_colour.a = alpha; }
	/// Multiplied onto the colour when drawn; the selectables set it for their pressed and disabled looks.
	Colour tint() const { return m_tint; }
	void setTint(const Colour& tint) { m_tint = tint; }
	/// Whether pointer hit tests can land on this graphic.
	bool raycastTarget() const { return m_raycastTarget; }
	void setRaycastTarget(bool target) { m_raycastTarget = target; }

	/// The object's rectangle; asserts that there is one.
	RectTransform& rectTransform() const;
	/// The colour it is drawn with: colour times tint, alpha times `groupAlpha`.
	Colour drawColour(float groupAlpha) const;

	/// Appends its quads and texts to the context's list.
	virtual void draw(UiDrawContext& context) const = 0;

private:
	Colour m_colour{1.0f, 1.0f, 1.0f, 1.0f};
	Colour m_tint{1.0f, 1.0f, 1.0f, 1.0f};
	bool m_raycastTarget = true;
};

} // namespace platform
