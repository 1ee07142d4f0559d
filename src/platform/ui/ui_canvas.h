#pragma once

#include "platform/scene/object.h"
#include "platform/ui/ui_geometry.h"

#include <memory>

namespace platform {

/// The reference canvas every interface is authored for, in canvas units.
constexpr Vec2 kCanvasReferenceSize{1080.0f, 1920.0f};

/// How canvas units map to window pixels: a uniform scale that fits the whole canvas in the window,
/// centred, with bars on the two sides that are left over (letterboxing).
struct CanvasMapping {
	float scale = 1.0f;
	/// Window pixel of the canvas's upper-left corner.
	Vec2 offset{0.0f};
	Vec2 screenSize = kCanvasReferenceSize;

	/// The mapping of the reference canvas into a window of `screenPixels` (each > 0).
	static CanvasMapping letterbox(Vec2 screenPixels);
	/// Canvas point (y up) to window pixels (y down).
	Vec2 toScreen(Vec2 canvasPoint) const;
	/// Window pixels (y down) to a canvas point (y up).
	Vec2 toCanvas(Vec2 screenPoint) const;
	/// The canvas area in window pixels: upper-left corner and size.
	Vec2 canvasPixelSize() const { return kCanvasReferenceSize * scale; }
};

/// How the canvas is presented; only stored (both draw as an overlay above the world).
enum class CanvasRenderMode { ScreenOverlay, ScreenCamera };

/// A root of the interface: its object's RectTransform covers the reference canvas. Canvases are
/// drawn by ascending sorting order (creation order among equals); a Canvas below another Canvas is
/// drawn as part of its parent.
class Canvas final : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void awake() override;

	int sortingOrder() const { return m_sortingOrder; }
	void setSortingOrder(int order) { m_sortingOrder = order; }
	CanvasRenderMode renderMode() const { return m_renderMode; }
	void setRenderMode(CanvasRenderMode mode) { m_renderMode = mode; }

	/// The current canvas-to-window mapping of this canvas's world (the reference size without a UiSystem).
	CanvasMapping mapping() const;
	/// Whether no Canvas sits above this one.
	bool isRootCanvas() const;

private:
	int m_sortingOrder = 0;
	CanvasRenderMode m_renderMode = CanvasRenderMode::ScreenOverlay;
};

/// A new root object with a Canvas and a RectTransform covering the reference canvas.
Canvas& createCanvas(World& world, std::string name, int sortingOrder = 0);

} // namespace platform
