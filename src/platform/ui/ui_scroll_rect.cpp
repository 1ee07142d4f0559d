/*
 * Slides a content rectangle along one axis inside a view port, for drags, the wheel and code
 * alike. bounds() measures both rectangles in the view port's own space, and moveContent() turns a
 * distance in that space into a new anchored position. The player's input moves the content freely
 * first and then calls clampContent(), which closes any gap at an edge. Position setters and
 * getters share the same measurements, so they agree on what 0 and 1 mean.
 */
#include "platform/ui/ui_scroll_rect.h"

#include "platform/ui/ui_settings.h"

#include <algorithm>
#include <limits>

namespace platform {

ScrollRect::ScrollRect(const ScrollRect& other)
	: Component(other), BeginDragHandler(other), DragHandler(other), EndDragHandler(other), ScrollHandler(other),
	  m_content(other.m_content), m_viewport(other.m_viewport), m_axis(other.m_axis), m_userScroll(other.m_userScroll) {
	// The paths are taken from the source's object and resolved against the copy's own object in
	// awake(). m_dragging is not copied, so a copy starts at rest.
	m_content.rememberPath(other.gameObject());
	m_viewport.rememberPath(other.gameObject());
}

void ScrollRect::awake() {
	m_content.resolve(gameObject());
	m_viewport.resolve(gameObject());
}

RectTransform* ScrollRect::viewport() const {
	if (RectTransform* v = m_viewport.get()) {
		return v;
	}
	return getComponent<RectTransform>();
}

std::optional<ScrollRect::Bounds> ScrollRect::bounds() const {
	const RectTransform* view = viewport();
	const RectTransform* content = m_content.get();
	if (view == nullptr || content == nullptr) {
		return std::nullopt;
	}
	// Content space to canvas space, then canvas space into the view port's own space.
	const UiMatrix toView = glm::inverse(view->canvasMatrix()) * content->canvasMatrix();
	UiRect c = content->rect();
	for (int i = 0; i < 2; ++i) {
		if (c.size[i] < 0.0f) {
			c.size[i] = 0.0f;
			c.position[i] = 0.0f;
		}
	}
	const int a = axisIndex();
	Bounds b;
	b.contentMin = std::numeric_limits<float>::max();
	b.contentMax = std::numeric_limits<float>::lowest();
	// All four corners are needed, because under rotation any of them can be the extreme one along
	// the axis.
	for (const Vec2 corner : {c.min(), c.max(), Vec2(c.min().x, c.max().y), Vec2(c.max().x, c.min().y)}) {
		const float v = applyMatrix(toView, corner)[a];
		b.contentMin = std::min(b.contentMin, v);
		b.contentMax = std::max(b.contentMax, v);
	}
	const UiRect r = view->rect();
	b.viewMin = r.min()[a];
	b.viewMax = r.max()[a];
	// A content shorter than the view port behaves as if it filled it, around its pivot.
	const float excess = (b.viewMax - b.viewMin) - (b.contentMax - b.contentMin);
	// View 0 to 100, content 20 to 80, pivot 1: excess is 40, so the extent becomes -20 to 80, and
	// clampContent() then moves it up by 20 to rest at the top edge.
	if (excess > 0.0f) {
		const float pivot = content->pivot()[a];
		b.contentMin -= excess * pivot;
		b.contentMax += excess * (1.0f - pivot);
	}
	return b;
}

void ScrollRect::moveContent(float amount) {
	RectTransform* content = m_content.get();
	const RectTransform* view = viewport();
	if (content == nullptr || view == nullptr || amount == 0.0f) {
		return;
	}
	// The move is in view port units; the content's offset is in its parent's units.
	Vec2 step(0.0f);
	step[axisIndex()] = amount;
	const RectTransform* parent = content->parentRect();
	UiMatrix toParent = view->canvasMatrix();
	if (parent != nullptr) {
		toParent = glm::inverse(parent->canvasMatrix()) * toParent;
	}
	// Subtracting the mapped origin cancels the translation and leaves only rotation and scale, as
	// a move needs.
	const Vec2 moved = applyMatrix(toParent, step) - applyMatrix(toParent, Vec2(0.0f));
	content->setAnchoredPosition(content->anchoredPosition() + moved);
}

void ScrollRect::clampContent() {
	const auto b = bounds();
	if (!b) {
		return;
	}
	// One correction is enough: bounds() pads short content to the view's length, so gaps cannot
	// open at both ends.
	if (b->contentMin > b->viewMin) {
		moveContent(b->viewMin - b->contentMin);
	} else if (b->contentMax < b->viewMax) {
		moveContent(b->viewMax - b->contentMax);
	}
}

float ScrollRect::normalizedPosition() const {
	const auto b = bounds();
	if (!b) {
		return 0.0f;
	}
	const float hidden = (b->contentMax - b->contentMin) - (b->viewMax - b->viewMin);
	// With nothing hidden the division below would be by nearly zero, so the answer snaps to one
	// end.
	if (hidden <= 1e-4f) {
		return b->viewMin > b->contentMin ? 1.0f : 0.0f;
	}
	// View 0 to 100 and content -50 to 250 hide 200 units, which gives 50 / 200 = 0.25.
	return (b->viewMin - b->contentMin) / hidden;
}

void ScrollRect::setNormalizedPosition(float position) {
	const auto b = bounds();
	if (!b) {
		return;
	}
	const float hidden = (b->contentMax - b->contentMin) - (b->viewMax - b->viewMin);
	// Inverse of normalizedPosition(): 0.25 with 200 hidden units puts the content's start 50
	// units before the view's.
	const float wantedMin = b->viewMin - std::clamp(position, 0.0f, 1.0f) * std::max(hidden, 0.0f);
	moveContent(wantedMin - b->contentMin);
}

void ScrollRect::onBeginDrag(const PointerEvent&) {
	// Decided once per drag: one begun while scrolling is locked stays ignored even if it is
	// unlocked midway.
	m_dragging = m_userScroll && isActiveAndEnabled();
}

void ScrollRect::onDrag(const PointerEvent& event) {
	if (!m_dragging || !m_userScroll) {
		return;
	}
	const RectTransform* view = viewport();
	if (view == nullptr) {
		return;
	}
	const auto now = view->screenPointToLocalPoint(event.position);
	// Both points go through the same current view port transform, so their difference is the
	// pointer's travel in view port units.
	const auto before = view->screenPointToLocalPoint(event.position - event.delta);
	if (!now || !before) {
		return;
	}
	moveContent((*now - *before)[axisIndex()]);
	clampContent();
}

void ScrollRect::onScroll(const PointerEvent& event) {
	if (!m_userScroll || !isActiveAndEnabled()) {
		return;
	}
	// Wheel away from the user shows what lies above (or, on a horizontal list, to the left).
	const float notches = std::abs(event.scroll.y) >= std::abs(event.scroll.x) ? event.scroll.y : event.scroll.x;
	const float amount = notches * uiSettings().scrollWheelUnits;
	// One positive notch at the default 60 units moves vertical content by -60, or horizontal
	// content by +60.
	moveContent(m_axis == ScrollAxis::Vertical ? -amount : amount);
	clampContent();
}

} // namespace platform
