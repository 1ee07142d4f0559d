/*
 * Implements the pressable widgets on top of a shared base that tracks the press and tints a
 * graphic to match. The tint is worked out afresh from the current state at each update and state
 * change, so a canvas group that changes above the widget shows without a notification. Button and
 * Toggle act on a click and Slider on the pointer's position, each after asking isInteractable().
 * Toggle and Slider funnel changes through one setter, which stores the value, refreshes the
 * visuals and only then runs the change handlers.
 */
#include "platform/ui/ui_selectable.h"

#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_settings.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr Colour kNoTint{1.0f, 1.0f, 1.0f, 1.0f};
}

Selectable::Selectable(const Selectable& other)
	: Component(other), PointerDownHandler(other), PointerUpHandler(other), m_targetGraphic(other.m_targetGraphic),
	  m_interactable(other.m_interactable) {
	// Resolved against the copy's own object in awake(). The pressed flag is left at false in a
	// copy.
	m_targetGraphic.rememberPath(other.gameObject());
}

void Selectable::awake() {
	m_targetGraphic.resolve(gameObject());
	applyTint();
}

void Selectable::setInteractable(bool on) {
	m_interactable = on;
	if (!on) {
		// Dropped here so that switching the widget back on does not show an old press.
		m_pressed = false;
	}
	applyTint();
}

bool Selectable::isInteractable() const {
	return m_interactable && isActiveAndEnabled() && groupsAllowInteraction(gameObject());
}

Graphic* Selectable::targetGraphic() const {
	if (Graphic* g = m_targetGraphic.get()) {
		return g;
	}
	return getComponent<Graphic>();
}

void Selectable::onDisable() {
	m_pressed = false;
	applyTint();
}

void Selectable::onPointerDown(const PointerEvent&) {
	if (isInteractable()) {
		m_pressed = true;
		applyTint();
	}
}

void Selectable::onPointerUp(const PointerEvent&) {
	// Not guarded by isInteractable(): a widget locked during the press must still let go.
	m_pressed = false;
	applyTint();
}

void Selectable::applyTint() {
	Graphic* target = targetGraphic();
	if (target == nullptr) {
		return;
	}
	// Being inactive or disabled is left out on purpose of this test: onDisable() thus leaves an
	// otherwise usable widget untinted, not in the disabled look.
	const bool usable = m_interactable && groupsAllowInteraction(gameObject());
	if (!usable) {
		target->setTint(uiSettings().disabledTint);
	} else if (m_pressed) {
		target->setTint(uiSettings().pressedTint);
	} else {
		target->setTint(kNoTint);
	}
}

void Button::onPointerClick(const PointerEvent&) {
	if (isInteractable()) {
		m_onClick.invoke();
	}
}

Toggle::Toggle(const Toggle& other)
	: Selectable(other), PointerClickHandler(other), m_graphic(other.m_graphic), m_isOn(other.m_isOn) {
	m_graphic.rememberPath(other.gameObject());
}

void Toggle::awake() {
	// The base resolves the target graphic and tints it; the check graphic is a separate
	// reference.
	Selectable::awake();
	m_graphic.resolve(gameObject());
	showState();
}

void Toggle::setGraphic(Graphic* check) {
	m_graphic.set(check);
	showState();
}

void Toggle::setIsOn(bool on, bool notify) {
	if (m_isOn == on) {
		return;
	}
	// Stored before the handlers run, so a handler that sets the same state again returns early
	// instead of looping.
	m_isOn = on;
	showState();
	if (notify) {
		m_onValueChanged.invoke(on);
	}
}

void Toggle::showState() {
	if (Graphic* check = m_graphic.get()) {
		check->setEnabled(m_isOn);
	}
}

void Toggle::onPointerClick(const PointerEvent&) {
	if (isInteractable()) {
		setIsOn(!m_isOn);
	}
}

Slider::Slider(const Slider& other)
	: Selectable(other), BeginDragHandler(other), DragHandler(other), m_fill(other.m_fill), m_handle(other.m_handle),
	  m_min(other.m_min), m_max(other.m_max), m_value(other.m_value), m_wholeNumbers(other.m_wholeNumbers),
	  m_direction(other.m_direction) {
	m_fill.rememberPath(other.gameObject());
	m_handle.rememberPath(other.gameObject());
}

void Slider::awake() {
	Selectable::awake();
	m_fill.resolve(gameObject());
	m_handle.resolve(gameObject());
	updateVisuals();
}

void Slider::setRange(float minValue, float maxValue) {
	// The bounds may come in either order: (10, 0) gives 0 to 10. A value of 12 then drops to 10,
	// without running the change handlers.
	m_min = std::min(minValue, maxValue);
	m_max = std::max(minValue, maxValue);
	setValue(m_value, false);
}

void Slider::setValue(float value, bool notify) {
	float v = std::clamp(value, m_min, m_max);
	if (m_wholeNumbers) {
		v = std::round(v);
	}
	const bool changed = v != m_value;
	m_value = v;
	// Refreshed even when the value is unchanged, because setRange() can alter its share of the
	// range.
	updateVisuals();
	if (changed && notify) {
		m_onValueChanged.invoke(v);
	}
}

float Slider::normalizedValue() const {
	// An empty range counts as share 0, which avoids dividing by zero.
	return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f;
}

void Slider::setNormalizedValue(float share, bool notify) {
	// In a range of 10 to 20, share 0.25 gives 12.5, or 13 with whole numbers.
	setValue(m_min + (m_max - m_min) * std::clamp(share, 0.0f, 1.0f), notify);
}

void Slider::setFillRect(RectTransform* fill) {
	m_fill.set(fill);
	updateVisuals();
}

void Slider::setHandleRect(RectTransform* handle) {
	m_handle.set(handle);
	updateVisuals();
}

void Slider::updateVisuals() {
	const float t = normalizedValue();
	const int axis = m_direction == SliderDirection::LeftToRight ? 0 : 1;
	if (RectTransform* fill = m_fill.get()) {
		Vec2 max = fill->anchorMax();
		Vec2 min = fill->anchorMin();
		// Only the slider's axis is rewritten; the anchors across it keep their values.
		min[axis] = 0.0f;
		max[axis] = t;
		fill->setAnchors(min, max);
	}
	if (RectTransform* handle = m_handle.get()) {
		Vec2 min = handle->anchorMin();
		Vec2 max = handle->anchorMax();
		// Equal anchors pin the handle to a single point along the axis.
		min[axis] = t;
		max[axis] = t;
		handle->setAnchors(min, max);
	}
}

void Slider::setFromPointer(Vec2 screenPoint) {
	const auto* rect = getComponent<RectTransform>();
	if (rect == nullptr || !isInteractable()) {
		return;
	}
	const auto local = rect->screenPointToLocalPoint(screenPoint);
	if (!local) {
		return;
	}
	const UiRect r = rect->rect();
	const int axis = m_direction == SliderDirection::LeftToRight ? 0 : 1;
	if (r.size[axis] <= 0.0f) {
		return;
	}
	// With the rectangle starting at -50 and 200 long, local 0 gives 50 / 200 = 0.25. Points
	// beyond either end are clamped by setNormalizedValue().
	setNormalizedValue(((*local)[axis] - r.position[axis]) / r.size[axis]);
}

void Slider::onPointerDown(const PointerEvent& event) {
	// The base records the press and tint first; the value then jumps to the pressed point without
	// waiting for a drag.
	Selectable::onPointerDown(event);
	setFromPointer(event.position);
}

void Slider::onDrag(const PointerEvent& event) {
	// Uses the absolute position, not the delta, so no error builds up over a long drag.
	setFromPointer(event.position);
}

} // namespace platform
