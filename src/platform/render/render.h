#pragma once

// render/: the camera, drawing the world and its effects, and what a drawing backend must offer.

#include "platform/base/colour.h"
#include "platform/base/math.h"
#include "platform/render/camera.h"
#include "platform/render/render_style.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class RenderBackend;
class WorldBatch;

/// A loaded picture; 0 is "none".
struct TextureId {
	std::uint32_t value = 0;
	bool valid() const { return value != 0; }
	bool operator==(const TextureId&) const = default;
};

/// A font file; 0 is the style's default font.
struct FontId {
	std::uint32_t value = 0;
	bool operator==(const FontId&) const = default;
};

/// A rectangle in window pixels (y down).
struct RectF {
	float x = 0.0f;
	float y = 0.0f;
	float w = 0.0f;
	float h = 0.0f;
};

enum class TextAlign { TopLeft, TopCentre, Centre, TopRight };

struct TextStyle {
	float sizePixels = 32.0f;
	Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
	FontId font{};
	/// Outline thickness in pixels (0 for none).
	float outlinePixels = 0.0f;
	Colour outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
};

// World draw descriptions. Positions are world metres; yaw in degrees (positive turns +z toward +x).

struct BoxDesc {
	/// Centre of the box's bottom face.
	Vec3 base{0.0f};
	Vec3 size{1.0f};
	float yawDegrees = 0.0f;
	Colour colour{0.55f, 0.52f, 0.48f, 1.0f};
	bool castShadow = true;
};

/// An upright prism (a cylinder with many sides, a cone with topRadius 0).
struct PrismDesc {
	Vec3 base{0.0f};
	float radius = 0.5f;
	/// Negative: same as radius.
	float topRadius = -1.0f;
	float height = 1.0f;
	int sides = 8;
	float yawDegrees = 0.0f;
	Colour colour{0.55f, 0.52f, 0.48f, 1.0f};
	bool castShadow = true;
};

struct FigureDesc {
	/// Feet position.
	Vec3 position{0.0f};
	float yawDegrees = 0.0f;
	float scale = 1.0f;
	FigureStyle style{};
	/// Walk cycle in radians; legs and arms swing with its sine.
	float walkPhase = 0.0f;
	/// How far into the walk swing, 0 (standing) to 1.
	float walkAmount = 0.0f;
	/// Lying on the ground (dead): drawn tipped over backwards.
	bool fallen = false;
};

struct BarDesc {
	/// Centre of the bar.
	Vec3 position{0.0f};
	/// Filled share, clamped to [0, 1].
	float fraction = 1.0f;
	/// Style defaults when <= 0 / unset.
	float width = 0.0f;
	float height = 0.0f;
	std::optional<Colour> fill;
	std::optional<Colour> back;
};

struct BeamDesc {
	Vec3 from{0.0f};
	Vec3 to{0.0f};
	BeamStyle style{};
	/// Alpha multiplier for fading beams in and out, [0, 1].
	float alpha = 1.0f;
	/// Alpha multiplier at `to` when it differs from the one at `from` (`alpha`), [0, 1].
	std::optional<float> endAlpha;
	/// Changes the zig-zag of jagged beams (lightning flickers by changing it each frame).
	std::uint32_t seed = 0;
};

struct ProjectileDesc {
	Vec3 position{0.0f};
	/// Direction of flight (need not be normalised).
	Vec3 direction{0.0f, 0.0f, 1.0f};
	ProjectileStyle style{};
};

/// A ribbon through points, oldest first.
struct TrailDesc {
	std::span<const Vec3> points;
	float width = 0.25f;
	Colour head{1.0f, 0.9f, 0.6f, 0.8f};
	Colour tail{1.0f, 0.5f, 0.1f, 0.0f};
};

enum class ParticleShape { Square, Diamond, Streak, Puff };

struct ParticleDesc {
	Vec3 position{0.0f};
	/// Metres across.
	float size = 0.2f;
	Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
	ParticleShape shape = ParticleShape::Square;
	/// Screen-plane spin, radians.
	float rotation = 0.0f;
	/// Streaks: the velocity whose direction and length they show.
	Vec3 velocity{0.0f};
};

struct Text3dDesc {
	std::string_view text;
	Vec3 position{0.0f};
	/// Letter height in metres; style default when <= 0.
	float height = 0.0f;
	std::optional<Colour> colour;
	/// Alpha multiplier, [0, 1].
	float alpha = 1.0f;
	/// Font file; empty uses the style's bold font.
	std::string_view font;
};

/// Draws one frame: the world in perspective from the game camera as flat-shaded low-poly shapes,
/// then a 2D layer for the interface. Call order per frame:
/// beginFrame, world draws, endWorld, 2D draws, present. World draws are collected and drawn in
/// endWorld, far to near per face, after the ground layer (ground, decals, shadows).
class Renderer {
public:
	/// A renderer into an off-screen surface of `width` x `height` pixels (tests, headless runs);
	/// nullptr (with an error line) when the surface cannot be made.
	static std::unique_ptr<Renderer> createOffscreen(int width, int height);
	/// Wraps a backend, which must not be null (the window creates its renderer this way).
	explicit Renderer(std::unique_ptr<RenderBackend> backend);
	~Renderer();
	Renderer(const Renderer&) = delete;
	Renderer& operator=(const Renderer&) = delete;

	// Look.
	const RenderStyle& style() const { return m_style; }
	/// Replaces the tuned look (tests, a designer's live reload).
	void setStyle(RenderStyle style);
	/// Output size in pixels.
	glm::ivec2 outputSize() const;

	// World layer.
	/// Starts a frame seen through `camera` (its viewport size is set to the output) and clears it.
	void beginFrame(const Camera& camera);
	/// The camera of this frame, with the output's aspect.
	const Camera& camera() const { return m_camera; }
	void drawGround(const GroundDesc& ground);
	/// A flat disc lying on the ground (drop marks, rings, shadows), drawn under everything standing.
	void drawGroundDisc(Vec3 centre, float radius, const Colour& colour);
	void drawBox(const BoxDesc& box);
	void drawPrism(const PrismDesc& prism);
	void drawFigure(const FigureDesc& figure);
	void drawBar(const BarDesc& bar);
	void drawBeam(const BeamDesc& beam);
	void drawProjectile(const ProjectileDesc& projectile);
	void drawTrail(const TrailDesc& trail);
	void drawParticle(const ParticleDesc& particle);
	void drawText3d(const Text3dDesc& text);
	/// Draws the collected world: ground layer first, then every face far to near.
	void endWorld();

	// Interface layer (window pixels, y down; drawn at once in call order).
	void drawRect(const RectF& rect, const Colour& colour);
	/// `source` in texture pixels (whole texture when nullopt); rotated about the centre of `target`.
	void drawTexture(TextureId texture, std::optional<RectF> source, const RectF& target, const Colour& tint,
					 float rotationDegrees = 0.0f);
	/// One line of UTF-8 text anchored at `position` by `align`.
	void drawText(std::string_view text, Vec2 position, const TextStyle& style, TextAlign align = TextAlign::TopLeft);
	/// Size in pixels that drawText would cover.
	Vec2 measureText(std::string_view text, const TextStyle& style);
	/// Limits the interface draws to `clip` (window pixels); nullopt lifts it.
	void setClip(std::optional<RectF> clip);

	// Resources.
	/// A PNG by path, cached by path; an invalid id (and one error line) when it cannot be read.
	TextureId loadTexture(const std::filesystem::path& path);
	/// Size in pixels; (0, 0) for an invalid id.
	Vec2 textureSize(TextureId texture) const;
	/// A TrueType font by path, cached; the default font (and one error line) when the file is missing.
	FontId loadFont(const std::filesystem::path& path);

	// Output.
	/// Shows the frame (waits for vsync in a window).
	void present();
	/// Writes the current frame to a PNG; call after drawing and before present(). False on failure.
	bool saveScreenshot(const std::filesystem::path& path);
	/// The colour at a pixel of the current frame (tests).
	Colour readPixel(int x, int y);

private:
	const std::string& fontPath(FontId font) const;
	/// Camera-facing strip through `points`, narrowing from the last point (head) to the first (tail).
	void addRibbon(std::span<const Vec3> points, float width, const Colour& head, const Colour& tail, float depthBias);
	/// A camera-facing regular polygon (4 corners for squares and diamonds, 8 for puffs).
	void addBillboard(Vec3 centre, Vec2 halfSize, float rotation, const Colour& colour, int sides, float depthBias);
	void drawTextImage(std::string_view text, Vec2 topLeft, const TextStyle& style);

	std::unique_ptr<RenderBackend> m_backend;
	RenderStyle m_style;
	Camera m_camera;
	/// This frame's collected world faces.
	std::unique_ptr<WorldBatch> m_world;
	std::unordered_map<std::string, TextureId> m_textureByPath;
	/// Backend texture of each TextureId (value - 1).
	std::vector<int> m_textures;
	/// Font file of each FontId (value - 1).
	std::vector<std::string> m_fonts;
};

} // namespace platform
