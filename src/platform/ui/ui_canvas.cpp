/*
 * Fits the fixed reference canvas into a window, converts points both ways and sets up canvas
 * objects. On waking, a canvas centres its rectangle at the reference size; its mapping comes from
 * the world's UiSystem when there is one.
 */
#include "platform/ui/ui_canvas.h"

#include "platform/scene/world.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

#include <algorithm>

namespace platform {

CanvasMapping CanvasMapping::letterbox(Vec2 screenPixels) {
	CanvasMapping m;
	// At least one pixel each way keeps the scale above zero, which toCanvas divides by.
	m.screenSize = glm::max(screenPixels, Vec2(1.0f));
	// A 1080 by 2400 window gives min(1, 1.25) = 1 and an offset of (0, 240).
	m.scale = std::min(m.screenSize.x / kCanvasReferenceSize.x, m.screenSize.y / kCanvasReferenceSize.y);
	m.offset = (m.screenSize - kCanvasReferenceSize * m.scale) * 0.5f;
	return m;
}

Vec2 CanvasMapping::toScreen(Vec2 canvasPoint) const {
	return {offset.x + canvasPoint.x * scale, offset.y + (kCanvasReferenceSize.y - canvasPoint.y) * scale};
}

Vec2 CanvasMapping::toCanvas(Vec2 screenPoint) const {
	return {(screenPoint.x - offset.x) / scale, kCanvasReferenceSize.y - (screenPoint.y - offset.y) / scale};
}

void Canvas::awake() {
	RectTransform& rect = rectOf(gameObject());
	rect.setAnchors(Vec2(0.5f), Vec2(0.5f));
	rect.setPivot(Vec2(0.5f));
	rect.setSizeDelta(kCanvasReferenceSize);
	rect.setAnchoredPosition(Vec2(0.0f));
}

CanvasMapping Canvas::mapping() const {
	if (const UiSystem* ui = UiSystem::of(world())) {
		return ui->mapping();
	}
	return CanvasMapping::letterbox(kCanvasReferenceSize);
}

bool Canvas::isRootCanvas() const {
	// Starts at the parent, so the canvas does not find itself.
	for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
		if (t->gameObject().getComponent<Canvas>() != nullptr) {
			return false;
		}
	}
	return true;
}

Canvas& createCanvas(World& world, std::string name, int sortingOrder) {
	GameObject& object = world.createObject(std::move(name));
	rectOf(object);
	Canvas& canvas = object.addComponent<Canvas>();
	canvas.setSortingOrder(sortingOrder);
	return canvas;
}

} // namespace platform
