#pragma once

// Drawable components for the standing world: ground, obstacles, unit figures, projectiles and
// world texts. Each draws at its object's world position; yaw comes from the object's rotation and
// sizes are multiplied by its scale.

#include "platform/base/colour.h"
#include "platform/base/math.h"
#include "platform/render/render_system.h"

#include <optional>
#include <string>

namespace platform {

/// A checkered ground rectangle centred on the object (the tuned look of world.json).
class GroundRenderer : public Drawable {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void draw(Renderer& renderer) const override;

	/// Half the size along x and z, metres.
	Vec2 halfExtents{40.0f, 40.0f};
	/// Tile pattern seed (different grounds look different).
	std::uint32_t seed = 1;
	/// The two tile colours; the tuned look's when unset (each world may have its own ground).
	std::optional<Colour> colourA;
	std::optional<Colour> colourB;
};

/// An obstacle box standing on the object's position.
class BoxRenderer : public Drawable {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void draw(Renderer& renderer) const override;

	Vec3 size{1.0f};
	Colour colour{0.55f, 0.52f, 0.48f, 1.0f};
	bool castShadow = true;
};

/// An upright prism (a pillar, a tree trunk, a cone with topRadius 0) standing on the object's position.
class PrismRenderer : public Drawable {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void draw(Renderer& renderer) const override;

	float radius = 0.5f;
	/// Negative: the same as radius.
	float topRadius = -1.0f;
	float height = 1.0f;
	int sides = 8;
	Colour colour{0.55f, 0.52f, 0.48f, 1.0f};
	bool castShadow = true;
};

/// A unit drawn as a low-poly figure of a kind from content/render/figures.json.
class FigureRenderer : public Drawable {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void draw(Renderer& renderer) const override;

	/// Figure style name ("survivor", "zombie", "boss", ...).
	std::string kind = "survivor";
	/// Replaces the style's body and arm colour (team colours, tints).
	std::optional<Colour> colour;
	/// Health bar share in [0, 1] shown above the head; none hides the bar.
	std::optional<float> health;
	/// Lying on the ground (dead).
	bool fallen = false;
	/// Walk swing, set by whatever animates the unit: phase in radians, amount 0 (standing) to 1.
	float walkPhase = 0.0f;
	float walkAmount = 0.0f;
};

/// A flying projectile drawn as a streak along its body's velocity, or along its right axis (the
/// way the game's projectiles fly) when it has no moving body.
class ProjectileRenderer : public Drawable {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void draw(Renderer& renderer) const override;

	/// Projectile style name ("bullet", "shell", "rocket", "spit").
	std::string style = "bullet";
};

/// Text standing in the world, facing the camera.
class TextMesh : public Drawable {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void draw(Renderer& renderer) const override;

	std::string text;
	/// Letter height in metres; the style's when <= 0.
	float height = 0.0f;
	std::optional<Colour> colour;
	/// Alpha multiplier, [0, 1].
	float alpha = 1.0f;
	/// From the object's position, metres.
	Vec3 offset{0.0f};
	/// Font file (a language's own); empty uses the style's.
	std::string font;
};

} // namespace platform
