/*
 * Draws a fighter's bar from its object's transform, so whoever changes the local x scale changes
 * the fill without calling this component.
 */
#include "battle/units/health_bar.h"

#include "platform/render/render.h"
#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<HealthBar> kHealthBar("HealthBar", {platform::field("fill", &HealthBar::fill)});

} // namespace

void HealthBar::draw(platform::Renderer& renderer) const {
	platform::BarDesc bar;
	bar.position = transform().position();
	bar.fraction = transform().localScale().x;
	bar.fill = fill;
	renderer.drawBar(bar);
}
