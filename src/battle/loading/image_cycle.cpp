/*
 * Supplies the wrapping, sizing, fading and shrink bookkeeping from which the loading screens
 * build their image animation.
 */
#include "battle/loading/image_cycle.h"

#include "platform/ui/ui_rect.h"

#include <algorithm>

// Wraps once, so the index may be at most one round off: with 5 images, 6 gives 1 and -2 gives 3.
// With no images -1 stays -1, which the callers' range checks reject.
std::int32_t GetCorrectID(std::int32_t count, std::int32_t index) {
	if (index >= count) {
		index -= count;
	}
	if (index < 0) {
		index += count;
	}
	return index;
}

platform::Vec2 imageSize(const platform::Image& image) {
	return image.rectTransform().size();
}

void setImageSize(platform::Image& image, platform::Vec2 size) {
	image.rectTransform().setSize({std::max(size.x, 0.0f), std::max(size.y, 0.0f)});
}

void ShrinkSlots::restart(platform::Component& owner, std::int32_t index, std::size_t count, platform::Routine shrink) {
	if (index < 0 || static_cast<std::size_t>(index) >= count) {
		return;
	}
	m_slots.resize(count);
	auto& slot = m_slots[static_cast<std::size_t>(index)];
	// Two routines on one image would shrink it at double speed.
	owner.stopRoutine(slot);
	slot = owner.startRoutine(std::move(shrink));
}

void fadeBackground(platform::Image& background, platform::Image* logo, float alpha) {
	const platform::Colour faded = background.colour().withAlpha(alpha);
	background.setColour(faded);
	if (logo != nullptr) {
		logo->setColour(faded);
	}
}

void hideImages(const std::vector<platform::Ref<platform::Image>>& images) {
	for (const auto& entry : images) {
		if (platform::Image* image = entry.get()) {
			setImageSize(*image, platform::Vec2(0.0f));
		}
	}
}
