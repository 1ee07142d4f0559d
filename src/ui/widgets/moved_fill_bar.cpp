/*
 * Shows a share by sliding a rect along x: start() measures the travel and FillBar() interpolates
 * over it.
 */
#include "ui/widgets/moved_fill_bar.h"

#include "platform/scenefile/kind_registry.h"
#include "platform/ui/ui_rect.h"

namespace {

const platform::RegisterKind<MovedFillBar> kMovedFillBar("MovedFillBar", {platform::field("bar", &MovedFillBar::bar)});

} // namespace

void MovedFillBar::start() {
	startPosition = 0.0f;
	if (platform::RectTransform* rect = bar.get()) {
		rect->setAnchoredPosition(platform::Vec2(0.0f, rect->anchoredPosition().y));
		// The width is read once, so a later resize does not change the travel; at width 200,
		// FillBar(0.25) gives x 50.
		endPosition = rect->size().x;
	}
}

void MovedFillBar::FillBar(float share) {
	if (platform::RectTransform* rect = bar.get()) {
		const float x = startPosition + (endPosition - startPosition) * share;
		rect->setAnchoredPosition(platform::Vec2(x, rect->anchoredPosition().y));
	}
}
