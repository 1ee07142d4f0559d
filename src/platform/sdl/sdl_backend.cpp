/*
 * Draws triangles, pictures and text lines through an SDL_Renderer, for either a window or a
 * memory surface. The two factory functions at the end build the renderer and hand it to one
 * shared backend class. Textures are known outside by integer ids into a slot table, which loaded
 * pictures and rendered text share. Text goes through a font table and a cache of finished lines,
 * and present advances the frame counter by which idle lines are freed.
 */
#include "platform/sdl/sdl_backend.h"

#include "platform/base/log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Rendered text lines not used for this many frames are freed once the cache grows past kTextCacheSoftLimit.
constexpr std::uint64_t kTextIdleFrames = 90;
constexpr std::size_t kTextCacheSoftLimit = 256;
// Integer division gives 16 ms, so the paced rate is at most about 62.5 frames a second.
constexpr Uint32 kFrameMilliseconds = 1000 / 60;

SDL_Color toSdl(const Colour& c) {
	return {Colour::toByte(c.r), Colour::toByte(c.g), Colour::toByte(c.b), Colour::toByte(c.a)};
}

class SdlBackend final : public RenderBackend {
public:
	// Takes ownership of the renderer and, when not null, of the surface it draws into. A failed
	// SDL_ttf start is not fatal: fontAt then yields null fonts and text is simply missing.
	SdlBackend(SDL_Renderer* renderer, SDL_Surface* ownedSurface, bool paceFrames)
		: m_renderer(renderer), m_surface(ownedSurface), m_paceFrames(paceFrames) {
		if (TTF_Init() != 0) {
			logError(std::string("SDL_ttf could not start: ") + TTF_GetError());
		} else {
			m_ttfStarted = true;
		}
		IMG_Init(IMG_INIT_PNG);
		SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
	}

	// The order matters: textures go before the renderer that made them, the surface after the
	// renderer that draws into it, and fonts before TTF_Quit. Null textures are slots emptied by
	// evictText; null fonts are ones that failed to open.
	~SdlBackend() override {
		for (SDL_Texture* texture : m_textures) {
			if (texture != nullptr) {
				SDL_DestroyTexture(texture);
			}
		}
		for (auto& [key, font] : m_fonts) {
			if (font != nullptr) {
				TTF_CloseFont(font);
			}
		}
		SDL_DestroyRenderer(m_renderer);
		if (m_surface != nullptr) {
			SDL_FreeSurface(m_surface);
		}
		if (m_ttfStarted) {
			TTF_Quit();
		}
	}

	SdlBackend(const SdlBackend&) = delete;
	SdlBackend& operator=(const SdlBackend&) = delete;

	glm::ivec2 outputSize() const override {
		int w = 0;
		int h = 0;
		SDL_GetRendererOutputSize(m_renderer, &w, &h);
		return {w, h};
	}

	void clear(const Colour& colour) override {
		const SDL_Color c = toSdl(colour);
		SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, 255);
		SDL_RenderClear(m_renderer);
	}

	// Without an index list SDL takes the vertices three by three as separate triangles. Id 0
	// means plain vertex colours, and an id that textureAt does not know is drawn the same way.
	// The converted vertices go into a member vector so that its memory is reused between calls.
	void drawTriangles(std::span<const Vertex2d> vertices, int texture) override {
		if (vertices.empty()) {
			return;
		}
		m_sdlVertices.resize(vertices.size());
		for (std::size_t i = 0; i < vertices.size(); ++i) {
			const Vertex2d& v = vertices[i];
			m_sdlVertices[i] = {{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
		}
		SDL_RenderGeometry(m_renderer, texture == 0 ? nullptr : textureAt(texture), m_sdlVertices.data(),
						   static_cast<int>(m_sdlVertices.size()), nullptr, 0);
	}

	void setClip(std::optional<glm::ivec4> clip) override {
		if (!clip) {
			SDL_RenderSetClipRect(m_renderer, nullptr);
			return;
		}
		// The clip holds x, y, width and height in that order, not two corners.
		const SDL_Rect rect{clip->x, clip->y, clip->z, clip->w};
		SDL_RenderSetClipRect(m_renderer, &rect);
	}

	// Returns 0 on failure, which is never a stored id and which drawTriangles treats as
	// untextured. Loaded pictures keep their slot until the backend is destroyed; only text is
	// evicted.
	int loadTexture(const std::filesystem::path& path) override {
		SDL_Texture* texture = IMG_LoadTexture(m_renderer, path.c_str());
		if (texture == nullptr) {
			logError("cannot load picture " + path.string() + ": " + IMG_GetError());
			return 0;
		}
		SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
		return store(texture);
	}

	glm::ivec2 textureSize(int texture) const override {
		int w = 0;
		int h = 0;
		if (SDL_Texture* t = textureAt(texture)) {
			SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
		}
		return {w, h};
	}

	// Returns the cached line when the same font, size, outline and text were rendered before, and
	// marks it as used in this frame. Callers should ask again each frame rather than keep the
	// image, because evictText may free its texture and give the id to another one. Failed
	// renderings are not cached and are tried again on the next call.
	std::optional<TextImage> renderText(const std::string& fontPath, int pixelSize, int outlinePixels,
										std::string_view text) override {
		// The separators keep the numbers apart: size 1 with outline 12 and size 11 with outline 2
		// would otherwise both read 112.
		std::string key = fontPath;
		key += '\x1f';
		key += std::to_string(pixelSize);
		key += '\x1f';
		key += std::to_string(outlinePixels);
		key += '\x1f';
		key += text;
		if (const auto it = m_textCache.find(key); it != m_textCache.end()) {
			it->second.lastFrame = m_frame;
			return it->second.image;
		}
		TTF_Font* font = fontAt(fontPath, pixelSize, outlinePixels);
		if (font == nullptr) {
			return std::nullopt;
		}
		const std::string line(text);
		// Rendered in white so that the vertex colours can tint it, letting one cached texture
		// serve every colour.
		SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
		if (surface == nullptr) {
			return std::nullopt;
		}
		SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
		const TextImage image{texture == nullptr ? 0 : store(texture), surface->w, surface->h};
		SDL_FreeSurface(surface);
		if (texture == nullptr) {
			return std::nullopt;
		}
		SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
		m_textCache.emplace(std::move(key), CachedText{image, m_frame});
		return image;
	}

	// Measures with the font variant that has no outline, so an outlined rendering of the same
	// text comes out larger. Gives 0 by 0 when the font cannot be opened.
	glm::ivec2 measureText(const std::string& fontPath, int pixelSize, std::string_view text) override {
		TTF_Font* font = fontAt(fontPath, pixelSize, 0);
		int w = 0;
		int h = 0;
		if (font != nullptr) {
			const std::string line(text);
			TTF_SizeUTF8(font, line.c_str(), &w, &h);
		}
		return {w, h};
	}

	void present() override {
		SDL_RenderPresent(m_renderer);
		if (m_paceFrames) {
			// Without vsync, hold the frame rate near 60 Hz instead of spinning.
			const Uint32 now = SDL_GetTicks();
			// Unsigned subtraction stays right when the tick counter wraps. With 10 ms spent, the
			// delay below is 6 ms.
			const Uint32 spent = now - m_lastPresent;
			if (spent < kFrameMilliseconds) {
				SDL_Delay(kFrameMilliseconds - spent);
			}
			m_lastPresent = SDL_GetTicks();
		}
		++m_frame;
		evictText();
	}

	// Reads back the current render target, so on a window call it before present, after which SDL
	// no longer guarantees the back buffer's contents.
	bool saveScreenshot(const std::filesystem::path& path) override {
		const glm::ivec2 size = outputSize();
		SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
		if (shot == nullptr) {
			return false;
		}
		bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
		if (ok) {
			// The frame is opaque; whatever alpha the target holds is not part of the picture.
			for (int y = 0; y < shot->h; ++y) {
				// The pitch is in bytes and may exceed width times 4, so each row is located
				// through it.
				auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
				for (int x = 0; x < shot->w; ++x) {
					row[x] |= 0xff000000u;
				}
			}
			// The error code is not examined: if the directory could not be made, the save below
			// fails and is logged.
			std::error_code ec;
			if (path.has_parent_path()) {
				std::filesystem::create_directories(path.parent_path(), ec);
			}
			ok = IMG_SavePNG(shot, path.c_str()) == 0;
			if (!ok) {
				logError("cannot save screenshot " + path.string() + ": " + IMG_GetError());
			}
		}
		SDL_FreeSurface(shot);
		return ok;
	}

	// Takes the channels out of an ARGB value: 0xff336699 gives red 51/255 = 0.2, green 0.4 and
	// blue 0.6. Alpha is 1 on success and 0 when the read failed, which lets a caller tell failure
	// from black.
	Colour readPixel(int x, int y) override {
		Uint32 pixel = 0;
		const SDL_Rect rect{x, y, 1, 1};
		if (SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) {
			return Colour{0.0f, 0.0f, 0.0f, 0.0f};
		}
		const auto channel = [pixel](int shift) { return static_cast<float>((pixel >> shift) & 0xffu) / 255.0f; };
		return Colour{channel(16), channel(8), channel(0), 1.0f};
	}

private:
	struct CachedText {
		TextImage image;
		std::uint64_t lastFrame = 0;
	};

	// An id is the slot index plus one, which keeps 0 free for "no texture": the third texture
	// sits in slot 2 and gets id 3. Slots freed by evictText are reused first, so the table does
	// not grow with every new text line.
	int store(SDL_Texture* texture) {
		if (!m_freeSlots.empty()) {
			const int slot = m_freeSlots.back();
			m_freeSlots.pop_back();
			m_textures[static_cast<std::size_t>(slot)] = texture;
			return slot + 1;
		}
		m_textures.push_back(texture);
		return static_cast<int>(m_textures.size());
	}

	SDL_Texture* textureAt(int id) const {
		if (id <= 0 || static_cast<std::size_t>(id) > m_textures.size()) {
			return nullptr;
		}
		return m_textures[static_cast<std::size_t>(id - 1)];
	}

	// The outline is part of the key because it is set on the font object itself; each variant
	// therefore needs its own TTF_Font.
	TTF_Font* fontAt(const std::string& path, int pixelSize, int outlinePixels) {
		const auto key = std::make_tuple(path, pixelSize, outlinePixels);
		if (const auto it = m_fonts.find(key); it != m_fonts.end()) {
			return it->second;
		}
		TTF_Font* font = m_ttfStarted ? TTF_OpenFont(path.c_str(), pixelSize) : nullptr;
		if (font == nullptr) {
			logError("cannot open font " + path + ": " + TTF_GetError());
		} else {
			TTF_SetFontOutline(font, outlinePixels);
			TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
		}
		// A font that fails stays null in the table, so the error is logged once.
		m_fonts.emplace(key, font);
		return font;
	}

	// Does nothing up to 256 lines, however old they are. Beyond that, it frees each line idle for
	// more than 90 frames: one last used in frame 10 goes when the counter reaches 101. Recently
	// used lines stay, so the cache can exceed the limit. Cached ids are never 0, since renderText
	// stores successes only, so id - 1 is a valid slot.
	void evictText() {
		if (m_textCache.size() <= kTextCacheSoftLimit) {
			return;
		}
		for (auto it = m_textCache.begin(); it != m_textCache.end();) {
			if (m_frame - it->second.lastFrame > kTextIdleFrames) {
				const int id = it->second.image.texture;
				SDL_DestroyTexture(m_textures[static_cast<std::size_t>(id - 1)]);
				m_textures[static_cast<std::size_t>(id - 1)] = nullptr;
				m_freeSlots.push_back(id - 1);
				it = m_textCache.erase(it);
			} else {
				++it;
			}
		}
	}

	SDL_Renderer* m_renderer;
	SDL_Surface* m_surface;
	bool m_paceFrames;
	bool m_ttfStarted = false;
	Uint32 m_lastPresent = 0;
	std::uint64_t m_frame = 0;
	std::vector<SDL_Vertex> m_sdlVertices;
	std::vector<SDL_Texture*> m_textures;
	std::vector<int> m_freeSlots;
	std::map<std::tuple<std::string, int, int>, TTF_Font*> m_fonts;
	std::unordered_map<std::string, CachedText> m_textCache;
};

} // namespace

std::unique_ptr<RenderBackend> createOffscreenBackend(int width, int height) {
	SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
	if (surface == nullptr) {
		logError(std::string("cannot create an off-screen surface: ") + SDL_GetError());
		return nullptr;
	}
	SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
	if (renderer == nullptr) {
		logError(std::string("cannot create the software renderer: ") + SDL_GetError());
		SDL_FreeSurface(surface);
		return nullptr;
	}
	// Off-screen frames have no display to wait for, so pacing is off.
	return std::make_unique<SdlBackend>(renderer, surface, false);
}

std::unique_ptr<RenderBackend> createWindowBackend(SDL_Window* window, bool vsync) {
	const Uint32 flags =
		static_cast<Uint32>(SDL_RENDERER_ACCELERATED) | (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
	SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
	if (renderer == nullptr) {
		renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
	}
	if (renderer == nullptr) {
		logError(std::string("cannot create a renderer for the window: ") + SDL_GetError());
		return nullptr;
	}
	// Ask what the renderer really got: vsync may be refused, and the software fallback does not
	// request it. Without it, present paces the frames itself.
	SDL_RendererInfo info{};
	SDL_GetRendererInfo(renderer, &info);
	const bool hasVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
	return std::make_unique<SdlBackend>(renderer, nullptr, !hasVsync);
}

} // namespace platform
