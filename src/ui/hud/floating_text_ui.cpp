/*
 * Moves a HUD label up and fades it together with its coin from the first update on, with no start
 * call. The label's own colour carries the fade from frame to frame, and the object is destroyed
 * once alpha reaches 0.
 */
#include "ui/hud/floating_text_ui.h"

#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>

namespace {

using platform::field;

const platform::RegisterKind<FloatingTextUI> kFloatingTextUI("FloatingTextUI",
															 {
																 field("text", &FloatingTextUI::text),
																 field("coinImage", &FloatingTextUI::coinImage),
																 field("color", &FloatingTextUI::color),
																 field("riseSpeed", &FloatingTextUI::riseSpeed),
																 field("fadeSpeed", &FloatingTextUI::fadeSpeed),
															 });

} // namespace

void FloatingTextUI::update() {
	const float dt = world().time().deltaTime();
	platform::Text* label = text.get();
	if (label != nullptr) {
		platform::RectTransform& place = label->rectTransform();
		place.setAnchoredPosition(place.anchoredPosition() + platform::Vec2(0.0f, riseSpeed * dt));
	}
	if (label != nullptr) {
		// The label's colour wins over the field's, so a tint set on the label is kept. Without a
		// label the field fades by itself and still ends the object's life.
		color = label->colour();
	}
	color.a -= fadeSpeed * dt;
	if (label != nullptr) {
		// The label gets the clamped alpha, while color.a may go below 0 for the test further
		// down.
		label->setColour(color.withAlpha(std::max(color.a, 0.0f)));
	}
	if (platform::Image* coin = coinImage.get()) {
		coin->setAlpha(std::max(coin->alpha() - fadeSpeed * dt, 0.0f));
	}
	if (color.a <= 0.0f) {
		setEnabled(false);
		world().destroy(gameObject());
	}
}
