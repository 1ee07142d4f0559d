/*
 * Replays a draw list through the renderer in list order, so later commands land on top and a clip
 * holds until the next one replaces it. Textures and fonts are looked up once per path within a
 * call.
 */
#include "platform/ui/ui_draw_list.h"

#include <unordered_map>

namespace platform {

void paintUiDrawList(const UiDrawList& list, Renderer& renderer) {
	// The renderer caches by path too; this only saves the path normalisation per quad.
	std::unordered_map<std::string, TextureId> textures;
	std::unordered_map<std::string, FontId> fonts;
	for (const UiDrawCommand& command : list.commands) {
		if (const auto* quad = std::get_if<UiQuad>(&command)) {
			const RectF target{quad->centre.x - quad->size.x * 0.5f, quad->centre.y - quad->size.y * 0.5f, quad->size.x,
							   quad->size.y};
			TextureId texture = quad->texture;
			if (!texture.valid() && !quad->texturePath.empty()) {
				auto [it, added] = textures.try_emplace(quad->texturePath);
				if (added) {
					// The result is kept whatever it is, so a path that gave no valid texture is
					// not tried again for later quads.
					it->second = renderer.loadTexture(quad->texturePath);
				}
				texture = it->second;
			}
			// A quad that names a picture but has no valid texture draws nothing; the plain fill
			// is for quads without a path.
			if (texture.valid()) {
				renderer.drawTexture(texture, quad->source, target, quad->colour, quad->rotationDegrees);
			} else if (quad->texturePath.empty()) {
				renderer.drawRect(target, quad->colour);
			}
		} else if (const auto* run = std::get_if<UiTextRun>(&command)) {
			auto [it, added] = fonts.try_emplace(run->fontPath);
			if (added) {
				it->second = renderer.loadFont(run->fontPath);
			}
			TextStyle style;
			style.sizePixels = static_cast<float>(run->pixelSize);
			style.colour = run->colour;
			style.font = it->second;
			renderer.drawText(run->text, run->topLeft, style, TextAlign::TopLeft);
		} else if (const auto* clip = std::get_if<UiClip>(&command)) {
			renderer.setClip(clip->rect);
		}
	}
	// Clears the last clip so that it does not cut what is drawn afterwards.
	renderer.setClip(std::nullopt);
}

} // namespace platform
