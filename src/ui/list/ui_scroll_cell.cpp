/*
 * Registers the list cell kind with its rectangle field, and passes pivot changes on to that
 * rectangle, doing nothing while none is set.
 */
#include "ui/list/ui_scroll_cell.h"

#include "platform/scenefile/kind_registry.h"
#include "platform/ui/ui_rect.h"

namespace {

const platform::RegisterKind<UIScrollCell>
	kUIScrollCell("UIScrollCell", {platform::field("rectTransform", &UIScrollCell::rectTransform)});

} // namespace

void UIScrollCell::SetPivot(float x, float y) {
	if (platform::RectTransform* rect = rectTransform.get()) {
		rect->setPivotKeepingPlace(platform::Vec2(x, y));
	}
}
