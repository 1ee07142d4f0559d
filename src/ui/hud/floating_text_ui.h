#pragma once

#include "platform/base/colour.h"
#include "platform/scene/object.h"

#include <memory>

namespace platform {
class Image;
class Text;
} // namespace platform

/// A reward amount over the HUD: from its first frame it rises and fades, then destroys its object.
class FloatingTextUI : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void update() override;

	platform::Ref<platform::Text> text;
	platform::Ref<platform::Image> coinImage;
	/// The working colour: the text's, as it fades.
	platform::Colour color{1.0f, 1.0f, 1.0f, 1.0f};
	/// Units per second up, and alpha per second.
	float riseSpeed = 160.0f;
	float fadeSpeed = 1.0f;
};
