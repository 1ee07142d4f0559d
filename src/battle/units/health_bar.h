#pragma once

#include "platform/base/colour.h"
#include "platform/render/render_system.h"

#include <optional>

/// The bar above a fighter: drawn at its object's position, filled by the object's local x scale (the
/// fighter sets it to health / maximum). Hidden with its object.
class HealthBar : public platform::Drawable {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void draw(platform::Renderer& renderer) const override;

	/// The fill colour; the tuned look's when unset (heroes and zombies may differ).
	std::optional<platform::Colour> fill;
};
