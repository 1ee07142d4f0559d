#pragma once

#include "platform/base/colour.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <memory>

namespace platform {
class Image;
}

/// Blinks an image: once started, waits `loopDelay`, then `changesCount` times raises its alpha to 1
/// and lowers it to 0 (at `speed` per second, game time) with `timeBetweenColorChange` between changes,
/// waits `loopDelay` and starts over.
class UIColorAlphaChanger : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void start() override;

	platform::Ref<platform::Image> image;
	/// Kept for content; the blink only changes the alpha.
	platform::Colour targetColor{1.0f, 1.0f, 1.0f, 1.0f};
	float loopDelay = 1.0f;
	float speed = 1.0f;
	float timeBetweenColorChange = 0.1f;
	std::int32_t changesCount = 1;
	platform::Colour currentColor{1.0f, 1.0f, 1.0f, 1.0f};
	platform::Colour startColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
	platform::Routine blink();
	void setAlpha(float alpha);
};
