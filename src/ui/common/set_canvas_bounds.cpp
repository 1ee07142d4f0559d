/*
 * Anchors a list of panels to a rectangle of the screen and derives the marker margin from it. The
 * screen size comes from the world's UI system, or from the canvas reference size without one;
 * ApplySafeArea turns the rectangle into anchors and remembers it in lastSafeArea.
 */
#include "ui/common/set_canvas_bounds.h"

#include "platform/scenefile/kind_registry.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::field;

const platform::RegisterKind<SetCanvasBounds> kSetCanvasBounds("SetCanvasBounds",
															   {
																   field("offset", &SetCanvasBounds::offset),
																   field("canvas", &SetCanvasBounds::canvas),
																   field("panels", &SetCanvasBounds::panels),
															   });

} // namespace

platform::Vec2 SetCanvasBounds::screenSize() const {
	const platform::UiSystem* ui = platform::UiSystem::of(world());
	return ui != nullptr ? ui->mapping().screenSize : platform::kCanvasReferenceSize;
}

SetCanvasBounds::Area SetCanvasBounds::GetSafeArea() const {
	const platform::Vec2 screen = screenSize();
	return Area{0.0f, 0.0f, screen.x, screen.y};
}

void SetCanvasBounds::awake() {
	// With several of these components, Instance points to the one that woke last.
	Instance = this;
	// The screen is known only once there is a world: the whole screen is what was last applied.
	lastSafeArea = GetSafeArea();
	const Area area = GetSafeArea();
	if (!(area == lastSafeArea)) {
		ApplySafeArea(area);
	}
}

void SetCanvasBounds::ApplySafeArea(const Area& area) {
	const platform::Vec2 screen = screenSize();
	// Both sizes are divisors below; a call that stops here leaves lastSafeArea and
	// isBoundsChanged untouched.
	if (screen.x <= 0.0f || screen.y <= 0.0f) {
		return;
	}
	// On a screen 2000 high with an area from y 100 to 1800, offset is 1800 - 0.9 * 1800 = 180 and
	// the vertical anchors are 0.05 and 0.9. An area that reaches the full height gives 0.
	offset = area.yMax() - (area.yMax() / screen.y) * area.yMax();
	const platform::Vec2 min = platform::Vec2(area.x, area.y) / screen;
	const platform::Vec2 max = platform::Vec2(area.x + area.width, area.y + area.height) / screen;
	for (const auto& ref : panels) {
		if (platform::RectTransform* panel = ref.get()) {
			panel->setAnchors(min, max);
		}
	}
	lastSafeArea = area;
	isBoundsChanged = true;
}
