#pragma once

#include "platform/scene/object.h"
#include "platform/ui/ui_geometry.h"

#include <array>
#include <memory>
#include <optional>

namespace platform {

class Canvas;

/// The rectangle of an interface object: anchors in the parent's rectangle, a pivot, a size and an
/// offset. Hierarchy, local scale and the rotation about z come from the object's Transform; the
/// position in the parent comes from here (the Transform's local position is not used by the interface).
///
/// Units are canvas units (the 1080 x 1920 reference canvas), y up. "Local space" of a rectangle has its
/// origin at its pivot.
class RectTransform final : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	// Layout.
	Vec2 anchorMin() const { return m_anchorMin; }
	void setAnchorMin(Vec2 anchor) { m_anchorMin = anchor; }
	Vec2 anchorMax() const { return m_anchorMax; }
	void setAnchorMax(Vec2 anchor) { m_anchorMax = anchor; }
	/// Both anchors at once.
	void setAnchors(Vec2 min, Vec2 max) {
		m_anchorMin = min;
		m_anchorMax = max;
	}
	/// Normalised point of the rectangle that position, rotation and scale refer to.
	Vec2 pivot() const { return m_pivot; }
	void setPivot(Vec2 pivot) { m_pivot = pivot; }
	/// Changes the pivot and moves the offset so that the rectangle stays where it is on screen.
	void setPivotKeepingPlace(Vec2 pivot);
	/// Size beyond the span of the anchors (the whole size when both anchors are equal).
	Vec2 sizeDelta() const { return m_sizeDelta; }
	void setSizeDelta(Vec2 size) { m_sizeDelta = size; }
	/// The pivot's offset from the anchors' reference point, in the parent's units.
	Vec2 anchoredPosition() const { return m_anchoredPosition; }
	void setAnchoredPosition(Vec2 position) { m_anchoredPosition = position; }

	/// Width and height in own units (the parent's size times the anchor span, plus sizeDelta).
	Vec2 size() const;
	/// Sets the size under the current anchors; the other axis keeps its size.
	void setWidth(float width);
	void setHeight(float height);
	void setSize(Vec2 size) {
		setWidth(size.x);
		setHeight(size.y);
	}
	/// The rectangle in local space (relative to the pivot), as x, y, width, height.
	UiRect rect() const;

	/// Where the pivot sits in the parent's local space.
	Vec2 localPosition() const;
	/// Moves the pivot to `position` in the parent's local space (adjusts anchoredPosition).
	void setLocalPosition(Vec2 position);
	/// Rotation about z in degrees, counter-clockwise (the Transform's local rotation).
	float rotationDegrees() const;
	void setRotationDegrees(float degrees);
	/// Local scale in x and y (the Transform's).
	Vec2 scale() const;
	void setScale(Vec2 scale);

	// Hierarchy.
	/// The nearest ancestor rectangle, or nullptr.
	RectTransform* parentRect() const;
	/// The root canvas this rectangle is drawn on, or nullptr.
	Canvas* rootCanvas() const;

	// Spaces.
	/// Maps own local space into the parent's local space.
	UiMatrix localMatrix() const;
	/// Maps own local space into canvas space (lower-left origin of the root canvas, y up).
	UiMatrix canvasMatrix() const;
	/// Corners in canvas space: lower-left, upper-left, upper-right, lower-right.
	std::array<Vec2, 4> canvasCorners() const;
	/// Corners in window pixels (y down), same order.
	std::array<Vec2, 4> screenCorners() const;
	/// The centre of the rectangle in window pixels.
	Vec2 screenCentre() const;
	/// A window pixel position in own local space; nullopt when the rectangle is on no canvas or has zero scale.
	std::optional<Vec2> screenPointToLocalPoint(Vec2 screenPoint) const;
	/// Whether a window pixel position falls inside the rectangle (rotation and scale included).
	bool containsScreenPoint(Vec2 screenPoint) const;

private:
	Vec2 parentSize() const;
	Vec2 anchorReference() const;

	Vec2 m_anchorMin{0.5f};
	Vec2 m_anchorMax{0.5f};
	Vec2 m_pivot{0.5f};
	Vec2 m_sizeDelta{100.0f};
	Vec2 m_anchoredPosition{0.0f};
};

/// The rectangle of `object`, adding one when it has none.
RectTransform& rectOf(GameObject& object);

/// A new child object with a rectangle of `size`, centred in `parent` (the common way to build interface trees).
RectTransform& createUiObject(World& world, std::string name, RectTransform& parent, Vec2 size = Vec2(100.0f));

} // namespace platform
