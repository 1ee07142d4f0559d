#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_image.h"

#include <cstdint>
#include <vector>

// The loading indicator both loading screens share: a row of images, each shown at full size in turn
// while the one before it shrinks away.

/// The image index `index` wrapped into [0, count): index - count when index >= count, then + count
/// when negative; so -1 gives count - 1 and count gives 0.
std::int32_t GetCorrectID(std::int32_t count, std::int32_t index);

/// The size of an image, and setting it (never below 0).
platform::Vec2 imageSize(const platform::Image& image);
void setImageSize(platform::Image& image, platform::Vec2 size);

/// One shrink routine per image of a cycle: a new one for an image stops its last.
class ShrinkSlots {
public:
	/// Runs `shrink` on `owner` for image `index` of `count`; nothing for an index outside them.
	void restart(platform::Component& owner, std::int32_t index, std::size_t count, platform::Routine shrink);

private:
	std::vector<platform::RoutineHandle> m_slots;
};

/// A fade step of a loading screen: the background takes `alpha`, the logo the background's colour.
void fadeBackground(platform::Image& background, platform::Image* logo, float alpha);

/// Every image at size 0.
void hideImages(const std::vector<platform::Ref<platform::Image>>& images);

/// One step of the cycle: the image at `current` shows at `full` size and alpha 1, the one before it is
/// handed to `shrink` (by index); `current` moves on, back to 0 after the last.
template <class Shrink>
void advanceImageCycle(const std::vector<platform::Ref<platform::Image>>& images, std::int32_t& current,
					   platform::Vec2 full, Shrink&& shrink) {
	const auto count = static_cast<std::int32_t>(images.size());
	if (count == 0) {
		return;
	}
	if (platform::Image* shown = images[static_cast<std::size_t>(GetCorrectID(count, current))].get()) {
		setImageSize(*shown, full);
		shown->setAlpha(1.0f);
	}
	shrink(GetCorrectID(count, current - 1));
	current = current + 1 >= count ? 0 : current + 1;
}
