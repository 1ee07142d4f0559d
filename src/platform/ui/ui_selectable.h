#pragma once

#include "platform/ui/ui_event_list.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_hierarchy_ref.h"

#include <memory>

namespace platform {

class RectTransform;

/// Base of the widgets the player presses: the interactable switch and the pressed and disabled looks
/// (a tint on the target graphic, by default the graphic on the same object).
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
	Selectable() = default;
	Selectable(const Selectable& other);

	/// The widget's own switch; see isInteractable for the whole answer.
	bool interactable() const { return m_interactable; }
	void setInteractable(bool on);
	/// On, active and enabled, and no canvas group above forbids it.
	bool isInteractable() const;
	bool isPressed() const { return m_pressed; }

	Graphic* targetGraphic() const;
	void setTargetGraphic(Graphic* graphic) { m_targetGraphic.set(graphic); }

	void awake() override;
	void update() override { applyTint(); }
	void onDisable() override;
	void onPointerDown(const PointerEvent& event) override;
	void onPointerUp(const PointerEvent& event) override;

protected:
	void applyTint();

private:
	HierarchyRef<Graphic> m_targetGraphic;
	bool m_interactable = true;
	bool m_pressed = false;
};

/// A button: a list of click handlers run when it is clicked while interactable.
class Button final : public Selectable, public PointerClickHandler {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	/// The click handlers; copies of the button start with none.
	UiEvent<>& onClick() { return m_onClick; }
	const UiEvent<>& onClick() const { return m_onClick; }
	/// Runs the click handlers now, as code does (ignores interactable).
	void click() { m_onClick.invoke(); }

	void onPointerClick(const PointerEvent& event) override;

private:
	UiEvent<> m_onClick;
};

/// An on/off switch; a click flips it. Its check graphic is enabled while it is on.
class Toggle final : public Selectable, public PointerClickHandler {
public:
	Toggle() = default;
	Toggle(const Toggle& other);
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	bool isOn() const { return m_isOn; }
	/// Sets the state; the change handlers run only when it changes and `notify` is on.
	void setIsOn(bool on, bool notify = true);
	UiEvent<bool>& onValueChanged() { return m_onValueChanged; }
	void setGraphic(Graphic* check);

	void awake() override;
	void onPointerClick(const PointerEvent& event) override;

private:
	void showState();
	HierarchyRef<Graphic> m_graphic;
	UiEvent<bool> m_onValueChanged;
	bool m_isOn = false;
};

enum class SliderDirection { LeftToRight, BottomToTop };

/// A value in [min, max] set by pressing or dragging along the widget's rectangle. Its fill rectangle
/// spans from the start to the value, its handle sits at the value (both by anchors).
class Slider final : public Selectable, public BeginDragHandler, public DragHandler {
public:
	Slider() = default;
	Slider(const Slider& other);
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	float value() const { return m_value; }
	/// Clamped to [min, max] (and rounded with whole numbers); change handlers run when it changes and `notify` is on.
	void setValue(float value, bool notify = true);
	float minValue() const { return m_min; }
	float maxValue() const { return m_max; }
	void setRange(float minValue, float maxValue);
	bool wholeNumbers() const { return m_wholeNumbers; }
	void setWholeNumbers(bool on) { m_wholeNumbers = on; }
	SliderDirection direction() const { return m_direction; }
	void setDirection(SliderDirection direction) { m_direction = direction; }
	/// The value as a share of the range, in [0, 1].
	float normalizedValue() const;
	void setNormalizedValue(float share, bool notify = true);
	UiEvent<float>& onValueChanged() { return m_onValueChanged; }
	void setFillRect(RectTransform* fill);
	void setHandleRect(RectTransform* handle);

	void awake() override;
	void onPointerDown(const PointerEvent& event) override;
	void onBeginDrag(const PointerEvent& event) override {}
	void onDrag(const PointerEvent& event) override;

private:
	void setFromPointer(Vec2 screenPoint);
	void updateVisuals();
	HierarchyRef<RectTransform> m_fill;
	HierarchyRef<RectTransform> m_handle;
	UiEvent<float> m_onValueChanged;
	float m_min = 0.0f;
	float m_max = 1.0f;
	float m_value = 0.0f;
	bool m_wholeNumbers = false;
	SliderDirection m_direction = SliderDirection::LeftToRight;
};

} // namespace platform
