/*
 * Turns a rectangle in an object's local space into a screen quad on the draw list, and gives
 * graphics their rectangle and final colour.
 */
#include "platform/ui/ui_graphic.h"

#include "platform/base/assert.h"
#include "platform/ui/ui_rect.h"

namespace platform {

void UiDrawContext::quad(const UiRect& local, const Colour& colour, const std::string& path, TextureId texture,
						 std::optional<RectF> source) {
	if (colour.a <= 0.0f || local.size.x <= 0.0f || local.size.y <= 0.0f) {
		return;
	}
	UiQuad q;
	q.texturePath = path;
	q.texture = texture;
	q.source = source;
	// Just the centre is mapped as a point. Size and angle are read from the matrix on their own,
	// so a shear from a rotated child under an uneven scale does not reach the quad.
	q.centre = mapping.toScreen(applyMatrix(matrix, local.centre()));
	q.size = local.size * matrixScale(matrix) * mapping.scale;
	// Canvas space turns counter-clockwise with y up; the window turns clockwise with y down.
	q.rotationDegrees = -matrixRotationDegrees(matrix);
	q.colour = colour;
	list.commands.emplace_back(std::move(q));
}

float UiDrawContext::pixelsPerUnit() const {
	return matrixScale(matrix).y * mapping.scale;
}

RectTransform& Graphic::rectTransform() const {
	auto* rect = getComponent<RectTransform>();
	ZG_ASSERT(rect != nullptr);
	return *rect;
}

Colour Graphic::drawColour(float groupAlpha) const {
	return {m_colour.r * m_tint.r, m_colour.g * m_tint.g, m_colour.b * m_tint.b, m_colour.a * m_tint.a * groupAlpha};
}

} // namespace platform
