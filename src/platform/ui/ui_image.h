#pragma once

#include "platform/render/render.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_sprite.h"

#include <memory>
#include <optional>
#include <string_view>

namespace platform {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts. Horizontal: Left or Right; vertical: Bottom or Top; radial: any of the four.
enum class FillOrigin { Bottom, Right, Top, Left };

/// A sprite (or a plain rectangle without one) tinted by its colour: whole, 9-sliced, or partly filled.
class Image : public Graphic {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	const std::optional<Sprite>& sprite() const { return m_sprite; }
	void setSprite(std::optional<Sprite> sprite) { m_sprite = std::move(sprite); }
	/// Looks the sprite up in the shared library; false (sprite unchanged) when it is not listed.
	bool setSprite(std::string_view name);
	/// Sizes the rectangle to the sprite's pixels (nothing without a sprite).
	void setNativeSize();

	ImageType type() const { return m_type; }
	void setType(ImageType type) { m_type = type; }
	FillMethod fillMethod() const { return m_fillMethod; }
	void setFillMethod(FillMethod method) { m_fillMethod = method; }
	FillOrigin fillOrigin() const { return m_fillOrigin; }
	void setFillOrigin(FillOrigin origin) { m_fillOrigin = origin; }
	/// Share shown by a filled image, clamped to [0, 1].
	float fillAmount() const { return m_fillAmount; }
	void setFillAmount(float amount);
	/// Radial fills turn clockwise on screen from the origin (else counter-clockwise).
	bool fillClockwise() const { return m_fillClockwise; }
	void setFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }

	void draw(UiDrawContext& context) const override;

private:
	void drawSliced(UiDrawContext& context, const UiRect& rect, const Colour& colour) const;
	void drawFilled(UiDrawContext& context, const UiRect& rect, const Colour& colour) const;
	void drawRadial(UiDrawContext& context, const UiRect& rect, const Colour& colour) const;
	/// The part of the picture under `part` (fractions of the rectangle, y up) as texture pixels.
	std::optional<RectF> sourceOf(const UiRect& part) const;
	void drawPart(UiDrawContext& context, const UiRect& rect, const UiRect& part, const Colour& colour) const;

	std::optional<Sprite> m_sprite;
	ImageType m_type = ImageType::Simple;
	FillMethod m_fillMethod = FillMethod::Horizontal;
	FillOrigin m_fillOrigin = FillOrigin::Left;
	float m_fillAmount = 1.0f;
	bool m_fillClockwise = true;
};

/// Whether a point of a radially filled rectangle is shown. `point` is relative to the centre and
/// normalised to [-1, 1] on both axes (y up).
bool radialFillCovers(Vec2 point, FillOrigin origin, bool clockwise, float amount);

/// A texture the renderer holds (portraits rendered at run time) or a picture file, stretched over the rectangle.
class RawImage final : public Graphic {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	TextureId texture() const { return m_texture; }
	void setTexture(TextureId texture) { m_texture = texture; }
	const std::string& texturePath() const { return m_path; }
	/// A picture file, used when no texture id is set.
	void setTexturePath(std::string path) { m_path = std::move(path); }
	/// Part of the texture shown, in texture pixels; nullopt is the whole texture.
	void setSourceRect(std::optional<RectF> source) { m_source = source; }

	void draw(UiDrawContext& context) const override;

private:
	TextureId m_texture{};
	std::string m_path;
	std::optional<RectF> m_source;
};

} // namespace platform
