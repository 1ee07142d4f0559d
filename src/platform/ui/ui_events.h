#pragma once

#include "platform/base/math.h"

namespace platform {

/// One pointer event, in window pixels (y down).
struct PointerEvent {
	Vec2 position{0.0f};
	/// Movement since the previous drag event.
	Vec2 delta{0.0f};
	/// Where the press began.
	Vec2 pressPosition{0.0f};
	/// Wheel movement (y positive away from the user), scroll events only.
	Vec2 scroll{0.0f};
};

// Interfaces a component implements to receive pointer events. The event goes to the first object,
// from the one under the pointer up through its parents, that has a component with the interface.

class PointerDownHandler {
public:
	virtual ~PointerDownHandler() = default;
	virtual void onPointerDown(const PointerEvent& event) = 0;
};

/// Sent to the object that got the press, wherever the pointer is released.
class PointerUpHandler {
public:
	virtual ~PointerUpHandler() = default;
	virtual void onPointerUp(const PointerEvent& event) = 0;
};

/// A press and release on the same object without a drag in between.
class PointerClickHandler {
public:
	virtual ~PointerClickHandler() = default;
	virtual void onPointerClick(const PointerEvent& event) = 0;
};

/// Sent once the pointer has moved past the drag threshold with the button held.
class BeginDragHandler {
public:
	virtual ~BeginDragHandler() = default;
	virtual void onBeginDrag(const PointerEvent& event) = 0;
};

class DragHandler {
public:
	virtual ~DragHandler() = default;
	virtual void onDrag(const PointerEvent& event) = 0;
};

class EndDragHandler {
public:
	virtual ~EndDragHandler() = default;
	virtual void onEndDrag(const PointerEvent& event) = 0;
};

class ScrollHandler {
public:
	virtual ~ScrollHandler() = default;
	virtual void onScroll(const PointerEvent& event) = 0;
};

/// A taker of the back key (Escape). Each press goes to exactly one taker: candidates are asked from
/// the topmost down (higher priority first, then later in draw order, then later created) until one
/// returns true. Only components that are active and enabled are asked.
class BackKeyHandler {
public:
	virtual ~BackKeyHandler() = default;
	/// Returns whether this taker used the press.
	virtual bool onBackKey() = 0;
	/// Takers with a higher priority are asked first.
	virtual int backKeyPriority() const { return 0; }
};

} // namespace platform
