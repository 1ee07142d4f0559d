#pragma once

// ui/text/: labels, their layout and rich-text tags, fonts and UTF-8.

#include "platform/ui/text/ui_text_layout.h"
#include "platform/ui/ui_graphic.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A label: UTF-8 text in a TrueType font, with colour tags, alignment, wrapping and best fit.
class Text final : public Graphic {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	const std::string& text() const { return m_text; }
	void setText(std::string text) { m_text = std::move(text); }
	/// Font file; empty uses the default font.
	const std::string& font() const { return m_settings.fontPath; }
	void setFont(std::string fontPath) { m_settings.fontPath = std::move(fontPath); }
	int fontSize() const { return m_settings.fontSize; }
	void setFontSize(int size) { m_settings.fontSize = size; }
	TextAnchor alignment() const { return m_settings.alignment; }
	void setAlignment(TextAnchor anchor) { m_settings.alignment = anchor; }
	bool wrap() const { return m_settings.wrap; }
	void setWrap(bool wrap) { m_settings.wrap = wrap; }
	float lineSpacing() const { return m_settings.lineSpacing; }
	void setLineSpacing(float spacing) { m_settings.lineSpacing = spacing; }
	/// Best fit picks the largest size in [minSize, maxSize] that fits the rectangle.
	bool bestFit() const { return m_settings.bestFit; }
	void setBestFit(bool on) { m_settings.bestFit = on; }
	int minSize() const { return m_settings.minSize; }
	int maxSize() const { return m_settings.maxSize; }
	void setBestFitRange(int minSize, int maxSize) {
		m_settings.minSize = minSize;
		m_settings.maxSize = maxSize;
	}
	/// Colour tags are read only while this is on; turn it off for names typed by players or sent by services.
	bool richText() const { return m_settings.richText; }
	void setRichText(bool on) { m_settings.richText = on; }
	/// A copy of the text drawn beneath it, moved by `shadowOffset` canvas units (y up) in this colour; an
	/// alpha of 0 (the default) draws none. The shadow fades with the text.
	Colour shadowColour() const { return m_shadowColour; }
	void setShadowColour(const Colour& colour) { m_shadowColour = colour; }
	Vec2 shadowOffset() const { return m_shadowOffset; }
	void setShadowOffset(Vec2 offset) { m_shadowOffset = offset; }

	/// The layout the label draws with now (size chosen by best fit, lines, runs).
	TextLayout layout() const;
	/// Width and height the text needs at its font size, without wrapping.
	Vec2 preferredSize() const;

	void draw(UiDrawContext& context) const override;

private:
	void drawRuns(UiDrawContext& context, const TextLayout& laid, Vec2 offset, const Colour* only) const;

	std::string m_text;
	TextLayoutSettings m_settings;
	Colour m_shadowColour{0.0f, 0.0f, 0.0f, 0.0f};
	Vec2 m_shadowOffset{0.0f};
	// The last layout and what it was made from: labels are drawn every frame but rarely change.
	mutable std::optional<TextLayout> m_cachedLayout;
	mutable std::string m_cachedText;
	mutable TextLayoutSettings m_cachedSettings;
};

} // namespace platform
