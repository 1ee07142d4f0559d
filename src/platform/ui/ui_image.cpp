/*
 * Draws an image by cutting its rectangle into quads according to its type, and a raw texture as a
 * single quad. Image::draw() picks the route: sliced images keep their borders at a fixed size,
 * filled ones show a share of the picture, and the rest, including a sliced image with no sprite
 * or border, become one quad. Filled shapes go through drawPart(), which takes fractions of the
 * rectangle and derives both the local area and the matching texture pixels, so the picture is cut
 * rather than squeezed.
 */
#include "platform/ui/ui_image.h"

#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

namespace {

/// Columns and rows sampled across a radial fill; enough for a smooth edge at HUD sizes.
constexpr int kRadialColumns = 48;
constexpr int kRadialRows = 48;

Vec2 originDirection(FillOrigin origin) {
	switch (origin) {
		case FillOrigin::Bottom:
			return {0.0f, -1.0f};
		case FillOrigin::Right:
			return {1.0f, 0.0f};
		case FillOrigin::Top:
			return {0.0f, 1.0f};
		case FillOrigin::Left:
			return {-1.0f, 0.0f};
	}
	return {0.0f, -1.0f};
}

} // namespace

bool radialFillCovers(Vec2 point, FillOrigin origin, bool clockwise, float amount) {
	// Full and empty are settled before any angle is taken; otherwise an amount of 0 would still
	// cover points lying exactly on the origin direction, whose angle is 0.
	if (amount >= 1.0f) {
		return true;
	}
	if (amount <= 0.0f) {
		return false;
	}
	const Vec2 start = originDirection(origin);
	// Counter-clockwise angle from the origin direction to the point, in [0, 2 pi).
	float angle = std::atan2(start.x * point.y - start.y * point.x, glm::dot(start, point));
	// With origin Top the point (1, 0) has an angle of -90 degrees. Clockwise flips it to 90, so
	// it shows from an amount of about 0.25; counter-clockwise it wraps to 270 and needs about
	// 0.75.
	if (clockwise) {
		angle = -angle;
	}
	if (angle < 0.0f) {
		angle += 2.0f * kPi;
	}
	return angle <= amount * 2.0f * kPi;
}

bool Image::setSprite(std::string_view name) {
	auto found = sprites().find(name);
	if (!found) {
		return false;
	}
	m_sprite = std::move(found);
	return true;
}

void Image::setNativeSize() {
	if (m_sprite) {
		rectTransform().setSize(Vec2(m_sprite->width, m_sprite->height));
	}
}

void Image::setFillAmount(float amount) {
	m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

std::optional<RectF> Image::sourceOf(const UiRect& part) const {
	if (!m_sprite) {
		return std::nullopt;
	}
	const float w = m_sprite->width;
	const float h = m_sprite->height;
	// Texture rows count downwards while parts count upwards, so the part's top edge gives the
	// source y. The bottom quarter of a sprite 100 pixels high starts at pixel row 75 and is 25
	// high.
	return RectF{part.position.x * w, (1.0f - part.max().y) * h, part.size.x * w, part.size.y * h};
}

void Image::drawPart(UiDrawContext& context, const UiRect& rect, const UiRect& part, const Colour& colour) const {
	const UiRect local{rect.position + part.position * rect.size, part.size * rect.size};
	const std::string path = m_sprite ? m_sprite->file.string() : std::string();
	context.quad(local, colour, path, {}, sourceOf(part));
}

void Image::draw(UiDrawContext& context) const {
	const Colour colour = drawColour(context.groupAlpha);
	const UiRect rect = rectTransform().rect();
	if (m_type == ImageType::Sliced && m_sprite && m_sprite->border.any()) {
		drawSliced(context, rect, colour);
	} else if (m_type == ImageType::Filled) {
		drawFilled(context, rect, colour);
	} else {
		context.quad(rect, colour, m_sprite ? m_sprite->file.string() : std::string());
	}
}

void Image::drawSliced(UiDrawContext& context, const UiRect& rect, const Colour& colour) const {
	const Sprite& s = *m_sprite;
	const SpriteBorder& b = s.border;
	// Borders keep their size in canvas units; a rectangle smaller than both borders shrinks them alike.
	const float fitX = std::min(1.0f, rect.size.x / std::max(b.left + b.right, 1e-3f));
	// The floor of 1e-3 avoids dividing by zero without borders. Borders of 30 and 30 in a height
	// of 40 get a factor of about 0.67, so each takes 20 and the middle row has next to no height.
	const float fitY = std::min(1.0f, rect.size.y / std::max(b.top + b.bottom, 1e-3f));
	const float xs[4] = {0.0f, b.left * fitX, rect.size.x - b.right * fitX, rect.size.x};
	const float ys[4] = {0.0f, b.bottom * fitY, rect.size.y - b.top * fitY, rect.size.y};
	const float us[4] = {0.0f, b.left, s.width - b.right, s.width};
	// Listed from the bottom of the picture to its top to pair with ys, so the values fall and a
	// source height is vs[row] minus vs[row + 1].
	const float vs[4] = {s.height, s.height - b.bottom, b.top, 0.0f};
	const std::string path = s.file.string();
	for (int row = 0; row < 3; ++row) {
		for (int col = 0; col < 3; ++col) {
			const UiRect local{rect.position + Vec2(xs[col], ys[row]),
							   Vec2(xs[col + 1] - xs[col], ys[row + 1] - ys[row])};
			const RectF source{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
			// A border of zero, or borders that use up the whole sprite, leave cells with no
			// pixels to show.
			if (source.w <= 0.0f || source.h <= 0.0f) {
				continue;
			}
			context.quad(local, colour, path, {}, source);
		}
	}
}

void Image::drawFilled(UiDrawContext& context, const UiRect& rect, const Colour& colour) const {
	if (m_fillAmount <= 0.0f) {
		return;
	}
	const float f = m_fillAmount;
	switch (m_fillMethod) {
		case FillMethod::Horizontal: {
			// A fill of 0.25 from the right starts at x = 0.75 and shows the last quarter. Origins
			// other than Right fill from the left.
			const float x = m_fillOrigin == FillOrigin::Right ? 1.0f - f : 0.0f;
			drawPart(context, rect, UiRect{Vec2(x, 0.0f), Vec2(f, 1.0f)}, colour);
			break;
		}
		case FillMethod::Vertical: {
			const float y = m_fillOrigin == FillOrigin::Top ? 1.0f - f : 0.0f;
			drawPart(context, rect, UiRect{Vec2(0.0f, y), Vec2(1.0f, f)}, colour);
			break;
		}
		case FillMethod::Radial360:
			drawRadial(context, rect, colour);
			break;
	}
}

void Image::drawRadial(UiDrawContext& context, const UiRect& rect, const Colour& colour) const {
	if (m_fillAmount >= 1.0f) {
		drawPart(context, rect, UiRect{Vec2(0.0f), Vec2(1.0f)}, colour);
		return;
	}
	// Columns of covered runs; neighbouring columns with the same runs become one quad per run.
	const float cw = 1.0f / kRadialColumns;
	const float rh = 1.0f / kRadialRows;
	using Runs = std::vector<std::pair<int, int>>;
	const auto runsOf = [&](int col) {
		Runs runs;
		int runStart = -1;
		// The extra step past the last row counts as uncovered, which closes a run that reaches
		// the top edge.
		for (int row = 0; row <= kRadialRows; ++row) {
			bool covered = false;
			if (row < kRadialRows) {
				// Cell centres are tested in a square from -1 to 1, so the sweep angle ignores the
				// rectangle's proportions: in a wide rectangle the edge still passes through the
				// corner at one eighth of a turn.
				const Vec2 centre((col + 0.5f) * cw * 2.0f - 1.0f, (row + 0.5f) * rh * 2.0f - 1.0f);
				covered = radialFillCovers(centre, m_fillOrigin, m_fillClockwise, m_fillAmount);
			}
			if (covered && runStart < 0) {
				runStart = row;
			} else if (!covered && runStart >= 0) {
				runs.emplace_back(runStart, row);
				runStart = -1;
			}
		}
		return runs;
	};
	int groupStart = 0;
	Runs group = runsOf(0);
	// The extra step past the last column writes out the final group. If columns 0 to 23 share the
	// same runs, they end as quads 24/48, or half the rectangle, wide.
	for (int col = 1; col <= kRadialColumns; ++col) {
		Runs next = col < kRadialColumns ? runsOf(col) : Runs{};
		if (col < kRadialColumns && next == group) {
			continue;
		}
		for (const auto& [from, to] : group) {
			drawPart(context, rect,
					 UiRect{Vec2(groupStart * cw, from * rh), Vec2((col - groupStart) * cw, (to - from) * rh)}, colour);
		}
		groupStart = col;
		group = std::move(next);
	}
}

void RawImage::draw(UiDrawContext& context) const {
	context.quad(rectTransform().rect(), drawColour(context.groupAlpha), m_path, m_texture, m_source);
}

} // namespace platform
