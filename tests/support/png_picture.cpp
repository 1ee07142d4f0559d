/*
 * Decodes an image with SDL_image into one row-by-row array of colours and answers questions about
 * regions of it. The queries share one walker, which turns a region's shares into pixel bounds and
 * calls back for each pixel inside. Both SDL surfaces are freed within the read, so a picture owns
 * plain memory only.
 */
#include "support/png_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace testing_support {

std::optional<Picture> Picture::read(const std::filesystem::path& file) {
	SDL_Surface* loaded = IMG_Load(file.c_str());
	if (loaded == nullptr) {
		return std::nullopt;
	}
	// RGBA32 means the bytes r, g, b, a in memory order on any machine, which is what the loop
	// below relies on; alpha is then dropped.
	SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
	SDL_FreeSurface(loaded);
	if (rgba == nullptr) {
		return std::nullopt;
	}
	Picture picture;
	picture.m_width = rgba->w;
	picture.m_height = rgba->h;
	picture.m_pixels.reserve(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
	SDL_LockSurface(rgba);
	for (int y = 0; y < rgba->h; ++y) {
		// Rows are stepped by pitch, which can be more than 4 * w when SDL pads them.
		const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
		for (int x = 0; x < rgba->w; ++x) {
			picture.m_pixels.push_back(Rgb{row[4 * x], row[4 * x + 1], row[4 * x + 2]});
		}
	}
	SDL_UnlockSurface(rgba);
	SDL_FreeSurface(rgba);
	return picture;
}

// The right and bottom bounds are exclusive: at a width of 100, shares 0.25 to 0.5 visit columns
// 25 to 49, so regions that meet at an edge share no pixel. Shares outside 0 to 1 are clamped to
// the picture.
template <class Visit> void Picture::forEach(const Region& region, Visit&& visit) const {
	const auto column = [this](float share) {
		return std::clamp(static_cast<int>(std::lround(share * static_cast<float>(m_width))), 0, m_width);
	};
	const auto row = [this](float share) {
		return std::clamp(static_cast<int>(std::lround(share * static_cast<float>(m_height))), 0, m_height);
	};
	for (int y = row(region.top); y < row(region.bottom); ++y) {
		for (int x = column(region.left); x < column(region.right); ++x) {
			visit(x, y);
		}
	}
}

std::size_t Picture::distinctColours(const Region& region) const {
	std::unordered_set<std::uint32_t> colours;
	forEach(region, [&](int x, int y) {
		const Rgb c = at(x, y);
		colours.insert((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
	});
	return colours.size();
}

float Picture::shareNear(Rgb colour, int tolerance, const Region& region) const {
	std::size_t near = 0;
	std::size_t all = 0;
	forEach(region, [&](int x, int y) {
		const Rgb c = at(x, y);
		++all;
		if (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
			std::abs(c.b - colour.b) <= tolerance) {
			++near;
		}
	});
	return all == 0 ? 0.0f : static_cast<float>(near) / static_cast<float>(all);
}

bool Picture::samePixels(const Picture& other, const Region& region) const {
	// Equal sizes are needed before the walk, because the same x and y index both pixel arrays.
	if (other.m_width != m_width || other.m_height != m_height) {
		return false;
	}
	bool same = true;
	forEach(region, [&](int x, int y) { same = same && at(x, y) == other.at(x, y); });
	return same;
}

} // namespace testing_support
