#pragma once

#include "platform/ui/ui_events.h"
#include "platform/ui/ui_hierarchy_ref.h"
#include "platform/ui/ui_rect.h"

#include <memory>

namespace platform {

enum class ScrollAxis { Horizontal, Vertical };

/// A scroll view along one axis: the content rectangle moves inside the view port, never past its
/// edges (a content smaller than the view port rests at its pivot's side; a negative size counts as 0).
/// The player drags it or turns the wheel over it unless user scrolling is locked; code may always
/// move it.
class ScrollRect final : public Component,
						 public BeginDragHandler,
						 public DragHandler,
						 public EndDragHandler,
						 public ScrollHandler {
public:
	ScrollRect() = default;
	ScrollRect(const ScrollRect& other);
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	RectTransform* content() const { return m_content.get(); }
	void setContent(RectTransform* content) { m_content.set(content); }
	/// The view port; its own rectangle when none is set.
	RectTransform* viewport() const;
	void setViewport(RectTransform* viewport) { m_viewport.set(viewport); }
	ScrollAxis axis() const { return m_axis; }
	void setAxis(ScrollAxis axis) { m_axis = axis; }

	/// Off: the player cannot drag or wheel it (code still can).
	bool userScrollEnabled() const { return m_userScroll; }
	void setUserScrollEnabled(bool on) { m_userScroll = on; }
	bool dragging() const { return m_dragging; }

	/// Position along the axis: 0 shows the left or bottom end, 1 the right or top end.
	float normalizedPosition() const;
	void setNormalizedPosition(float position);
	/// Moves the content back inside the view port along the axis (also done after each drag and late update).
	void clampContent();

	void awake() override;
	void lateUpdate() override { clampContent(); }
	void onDisable() override { m_dragging = false; }
	void onBeginDrag(const PointerEvent& event) override;
	void onDrag(const PointerEvent& event) override;
	void onEndDrag(const PointerEvent& event) override { m_dragging = false; }
	void onScroll(const PointerEvent& event) override;

private:
	struct Bounds {
		float viewMin = 0.0f;
		float viewMax = 0.0f;
		float contentMin = 0.0f;
		float contentMax = 0.0f;
	};
	/// View port and content extents along the axis in view port space; nullopt without both rectangles.
	std::optional<Bounds> bounds() const;
	/// Moves the content by `amount` view port units along the axis.
	void moveContent(float amount);
	int axisIndex() const { return m_axis == ScrollAxis::Horizontal ? 0 : 1; }

	HierarchyRef<RectTransform> m_content;
	HierarchyRef<RectTransform> m_viewport;
	ScrollAxis m_axis = ScrollAxis::Vertical;
	bool m_userScroll = true;
	bool m_dragging = false;
};

} // namespace platform
