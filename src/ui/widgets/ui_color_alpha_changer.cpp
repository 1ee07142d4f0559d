/*
 * Fades an image's alpha up and down without end, from a routine that start() begins. The routine
 * steps currentColor.a and setAlpha() passes each value on to the image, so progress is read from
 * that copy and not from the image.
 */
#include "ui/widgets/ui_color_alpha_changer.h"

#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/ui_image.h"

#include <algorithm>

namespace {

using platform::field;

const platform::RegisterKind<UIColorAlphaChanger>
	kUIColorAlphaChanger("UIColorAlphaChanger",
						 {
							 field("image", &UIColorAlphaChanger::image),
							 field("targetColor", &UIColorAlphaChanger::targetColor),
							 field("loopDelay", &UIColorAlphaChanger::loopDelay),
							 field("speed", &UIColorAlphaChanger::speed),
							 field("timeBetweenColorChange", &UIColorAlphaChanger::timeBetweenColorChange),
							 field("changesCount", &UIColorAlphaChanger::changesCount),
						 });

} // namespace

void UIColorAlphaChanger::start() {
	if (platform::Image* target = image.get()) {
		// The first rise begins at the image's own alpha, not at 0.
		startColor = target->colour();
		currentColor = startColor;
	}
	startRoutine(blink());
}

// The copy is updated even without an image, because the loops in blink() test it to know when a
// fade has ended.
void UIColorAlphaChanger::setAlpha(float alpha) {
	currentColor.a = alpha;
	if (platform::Image* target = image.get()) {
		target->setAlpha(alpha);
	}
}

platform::Routine UIColorAlphaChanger::blink() {
	for (;;) {
		const std::int64_t frameAtStart = platform::gameTime().frameCount();
		co_await platform::WaitSeconds{loopDelay};
		// At a speed of 0 or below a fade would never reach its end, so the changes are skipped.
		for (std::int32_t i = 0; i < changesCount && speed > 0.0f; ++i) {
			while (currentColor.a < 1.0f) {
				// The clamp lands exactly on 1 and so ends the loop: 0.95 plus a step of 0.1 gives
				// 1, not 1.05.
				setAlpha(std::min(1.0f, currentColor.a + speed * platform::gameTime().deltaTime()));
				co_await platform::NextFrame{};
			}
			while (currentColor.a > 0.0f) {
				setAlpha(std::max(0.0f, currentColor.a - speed * platform::gameTime().deltaTime()));
				co_await platform::NextFrame{};
			}
			co_await platform::WaitSeconds{timeBetweenColorChange};
		}
		co_await platform::WaitSeconds{loopDelay};
		// A cycle that waited for nothing would spin within one frame.
		if (platform::gameTime().frameCount() == frameAtStart) {
			co_await platform::NextFrame{};
		}
	}
}
