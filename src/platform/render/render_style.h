#pragma once

#include "platform/base/colour.h"
#include "platform/base/math.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The light and the backdrop of the world view.
struct LightingStyle {
	/// The direction the light travels (down and across), normalised on load.
	Vec3 direction{-0.45f, -1.0f, 0.35f};
	/// Share of a surface's colour that it shows facing away from the light, [0, 1].
	float ambient = 0.5f;
	/// Extra share added at full facing, [0, 1].
	float diffuse = 0.55f;
	Colour background{0.09f, 0.11f, 0.10f, 1.0f};
	/// Cast shadows and unit blob shadows.
	Colour shadow{0.0f, 0.0f, 0.0f, 0.3f};
	/// Metres each fog colour step takes (0 for none): far things fade toward the background.
	float fogStart = 30.0f;
	float fogEnd = 90.0f;
};

/// A checkered tiled ground over a rectangle of the x/z plane.
struct GroundDesc {
	/// Corners in x, z (metres).
	Vec2 min{-40.0f, -40.0f};
	Vec2 max{40.0f, 40.0f};
	float tileSize = 2.0f;
	Colour colourA{0.36f, 0.5f, 0.28f, 1.0f};
	Colour colourB{0.33f, 0.47f, 0.26f, 1.0f};
	/// Random brightness variation per tile, as a fraction (0.05 = +-5 %).
	float variation = 0.04f;
	std::uint32_t seed = 1;
	/// Height of the ground plane.
	float y = 0.0f;
};

/// How one kind of unit is drawn as a low-poly figure.
struct FigureStyle {
	Colour body{0.2f, 0.45f, 0.8f, 1.0f};
	Colour legs{0.18f, 0.2f, 0.26f, 1.0f};
	Colour head{0.94f, 0.76f, 0.6f, 1.0f};
	/// Hair, cap or helmet on top of the head.
	Colour hat{0.25f, 0.17f, 0.1f, 1.0f};
	Colour arms{0.2f, 0.45f, 0.8f, 1.0f};
	Colour gun{0.12f, 0.12f, 0.13f, 1.0f};
	/// Standing height in metres at scale 1.
	float height = 1.7f;
	/// Half the shoulder width, metres.
	float bodyRadius = 0.3f;
	bool hasGun = true;
	/// Zombies reach forward with both arms.
	bool armsForward = false;
	/// Both arms held up over the head (a protester); wins over armsForward.
	bool armsRaised = false;
	/// Degrees the upper body bends forward from the hips (a hunched or crouching figure).
	float lean = 0.0f;
	/// A sign board held up in the raised hands, in this colour; none without.
	std::optional<Colour> banner;
	float gunLength = 0.7f;
	/// Thickness of the gun against the arms' (a rifle 1, a rocket tube 2).
	float gunWidth = 1.0f;
	/// A gun in each hand.
	bool dualGuns = false;
};

/// The billboarded health bar.
struct BarStyle {
	float width = 0.9f;
	float height = 0.12f;
	/// Metres above the unit's top.
	float lift = 0.35f;
	Colour back{0.05f, 0.05f, 0.05f, 0.75f};
	Colour fill{0.3f, 0.85f, 0.3f, 1.0f};
	/// Inner margin of the fill inside the back, metres.
	float border = 0.02f;
};

/// A projectile drawn as a glowing streak.
struct ProjectileStyle {
	float length = 0.7f;
	float width = 0.09f;
	Colour core{1.0f, 0.95f, 0.7f, 1.0f};
	Colour glow{1.0f, 0.7f, 0.2f, 0.35f};
	/// Glow width as a multiple of the core width.
	float glowScale = 3.0f;
};

/// A beam or bolt (laser, lightning).
struct BeamStyle {
	float width = 0.12f;
	Colour core{0.9f, 0.95f, 1.0f, 1.0f};
	Colour glow{0.4f, 0.6f, 1.0f, 0.35f};
	float glowScale = 3.5f;
	/// Zig-zag points per metre (0 = straight) and their side amplitude in metres.
	float jaggedPerMetre = 0.0f;
	float jaggedAmplitude = 0.0f;
};

/// World-space texts (floating coins, wall labels).
struct WorldTextStyle {
	/// Letter height in metres.
	float height = 0.6f;
	Colour colour{1.0f, 0.9f, 0.3f, 1.0f};
	Colour outline{0.1f, 0.06f, 0.0f, 0.9f};
	/// Outline thickness as a fraction of the letter height.
	float outlineFraction = 0.08f;
};

/// Every tuned look of the world view, from content/render/world.json and figures.json.
struct RenderStyle {
	LightingStyle lighting;
	GroundDesc ground;
	BarStyle bar;
	WorldTextStyle worldText;
	std::map<std::string, FigureStyle, std::less<>> figures;
	std::map<std::string, ProjectileStyle, std::less<>> projectiles;
	std::map<std::string, BeamStyle, std::less<>> beams;
	/// The font file for all texts unless a caller names another.
	std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
	std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

	/// The named style; a default one (and one warning per name) when it is unknown.
	const FigureStyle& figure(std::string_view name) const;
	const ProjectileStyle& projectile(std::string_view name) const;
	const BeamStyle& beam(std::string_view name) const;
};

/// Reads content/render/world.json and content/render/figures.json. A file or entry with a wrong
/// field is refused with an error line naming it, and the built-in look stands for it.
RenderStyle loadRenderStyle();

} // namespace platform
