#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_events.h"

#include <memory>

/// A booster button the player may drag to another place on the run HUD: once held in a drag for
/// `holdSeconds` it stops responding and follows the pointer inside a box; after the drag it responds
/// again `holdSeconds` later, unless a booster cooldown is running.
class ButtonDrag : public platform::Component,
				   public platform::BeginDragHandler,
				   public platform::DragHandler,
				   public platform::EndDragHandler {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void update() override;
	void onBeginDrag(const platform::PointerEvent& event) override;
	void onDrag(const platform::PointerEvent& event) override;
	void onEndDrag(const platform::PointerEvent& event) override;

	/// Seconds held in the current drag.
	float time = 0.0f;
	float holdSeconds = 0.2f;
	/// The box the button's anchored position stays in: x in [min.x, max.x], y in [min.y, max.y].
	platform::Vec2 minPosition{-300.0f, -1050.0f};
	platform::Vec2 maxPosition{500.0f, 600.0f};

private:
	void setInteractable(bool on) const;
	bool m_dragging = false;
};
