/*
 * Turns a label's string and settings into text runs appended to the draw list. Drawing asks for a
 * layout, which is rebuilt only when the string, the settings or the rectangle's size differ from
 * those it was made from. The runs are then emitted once in the shadow colour, if that is visible,
 * and once in their own colours, so the text lands on top.
 */
#include "platform/ui/text/ui_text.h"

#include "platform/ui/text/ui_font.h"
#include "platform/ui/ui_rect.h"

#include <cmath>

namespace platform {

TextLayout Text::layout() const {
	TextLayoutSettings s = m_settings;
	// The rectangle's current size replaces the stored extents, so a resize also misses the cache.
	s.extents = rectTransform().size();
	if (!m_cachedLayout || m_cachedText != m_text || !(m_cachedSettings == s)) {
		m_cachedLayout = layoutText(m_text, s, textMeasurer());
		m_cachedText = m_text;
		m_cachedSettings = s;
	}
	return *m_cachedLayout;
}

Vec2 Text::preferredSize() const {
	TextLayoutSettings s = m_settings;
	// With wrapping and best fit off, the extents influence only offsets and `fits`, which are
	// discarded here.
	s.wrap = false;
	s.bestFit = false;
	return layoutText(m_text, s, textMeasurer()).size;
}

void Text::draw(UiDrawContext& context) const {
	if (m_text.empty()) {
		return;
	}
	const TextLayout laid = layout();
	if (m_shadowColour.a > 0.0f) {
		// The shadow takes the text's own fade: its alpha times the text's drawn alpha.
		Colour shadow = m_shadowColour;
		shadow.a *= drawColour(context.groupAlpha).a;
		drawRuns(context, laid, m_shadowOffset, &shadow);
	}
	drawRuns(context, laid, Vec2(0.0f), nullptr);
}

void Text::drawRuns(UiDrawContext& context, const TextLayout& laid, Vec2 offset, const Colour* only) const {
	const Colour base = drawColour(context.groupAlpha);
	if (base.a <= 0.0f || (only != nullptr && only->a <= 0.0f)) {
		return;
	}
	const UiRect rect = rectTransform().rect();
	const float ppu = context.pixelsPerUnit();
	// Layout sizes are canvas units: 32 at 1.5 pixels per unit becomes 48 pixels.
	const int pixelSize = static_cast<int>(std::lround(static_cast<float>(laid.fontSize) * ppu));
	if (pixelSize < 1) {
		return;
	}
	const std::string fontPath = m_settings.fontPath.empty() ? defaultFontPath() : m_settings.fontPath;
	// The upper-left corner in local space; runs hang down from it (text is not rotated).
	const Vec2 upperLeft = Vec2(rect.position.x, rect.max().y) + offset;
	for (const LaidOutRun& run : laid.runs) {
		Colour colour = only != nullptr ? *only : base;
		if (only == nullptr && run.colour) {
			// Tagged runs keep their own alpha but fade with the label: 0.5 in the tag times a
			// drawn alpha of 0.5 gives 0.25.
			colour = {run.colour->r * tint().r, run.colour->g * tint().g, run.colour->b * tint().b,
					  run.colour->a * base.a};
		}
		if (colour.a <= 0.0f) {
			continue;
		}
		// Layout offsets grow downwards while local space has y up, hence the minus.
		const Vec2 local = upperLeft + Vec2(run.offset.x, -run.offset.y);
		UiTextRun out;
		out.text = run.text;
		out.fontPath = fontPath;
		out.pixelSize = pixelSize;
		out.colour = colour;
		out.topLeft = context.mapping.toScreen(applyMatrix(context.matrix, local));
		context.list.commands.emplace_back(std::move(out));
	}
}

} // namespace platform
