#pragma once

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_rect.h"
#include "ui/list/multiply_images.h"
#include "ui/list/scroll_content_controllers.h"

#include <cstdint>
#include <memory>
#include <vector>

/// The menu root: its lists, its shared sprites, and the pop-in most popups use. It builds every list
/// when it starts.
class UIController : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void awake() override;
	void start() override;
	void onDestroy() override;

	/// The menu root, set when it wakes.
	static inline platform::Ref<UIController> instance;

	/// `count` copies of `cellTemplate` under the scroll view's content, laid out along one axis after
	/// `startBorder` with `spacing` between them, the content sized to hold them; the view scrolls along
	/// that axis only. Each copy's T is returned in order.
	template <class T>
	std::vector<platform::Ref<T>> CreareScrollContent(platform::RectTransform& cellTemplate,
													  platform::ScrollRect& scrollRect, std::int32_t count,
													  float startBorder, float spacing, bool horizontal);
	/// Sizes the scroll view's content for `count` cells along its axis (the other side keeps its size):
	/// (template size + spacing) × count − spacing + startBorder.
	void ResizeScrollContent(const platform::RectTransform& cellTemplate, platform::ScrollRect& scrollRect,
							 std::int32_t count, float startBorder, float spacing) const;
	/// Pops `target` in: its scale goes to 1.05, then 0.975, then 1 (game time).
	void Scale(platform::Transform& target);

	ScrollContentControllers scrollControllers;
	MultiplyImages multiplyImages;
	/// Scale units per second of the pop-in, per axis.
	float popInSpeed = 4.0f;
	/// The scales the pop-in passes through, the last one where it stops.
	std::vector<float> popInSteps{1.05f, 0.975f, 1.0f};

private:
	/// The copies, placed; shared by every cell type.
	std::vector<platform::GameObject*> placeCopies(platform::RectTransform& cellTemplate,
												   platform::ScrollRect& scrollRect, std::int32_t count,
												   float startBorder, float spacing, bool horizontal);
	platform::Routine popIn(platform::Ref<platform::GameObject> target);
};

template <class T>
std::vector<platform::Ref<T>> UIController::CreareScrollContent(platform::RectTransform& cellTemplate,
																platform::ScrollRect& scrollRect, std::int32_t count,
																float startBorder, float spacing, bool horizontal) {
	std::vector<platform::Ref<T>> cells;
	for (platform::GameObject* copy : placeCopies(cellTemplate, scrollRect, count, startBorder, spacing, horizontal)) {
		cells.emplace_back(copy->getComponent<T>());
	}
	return cells;
}
