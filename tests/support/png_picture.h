#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace testing_support {

struct Rgb {
	std::uint8_t r = 0;
	std::uint8_t g = 0;
	std::uint8_t b = 0;
	bool operator==(const Rgb&) const = default;
};

/// A part of a picture in shares of its width and height from the top-left corner, so that the same
/// part of the screen is named at any frame size.
struct Region {
	float left = 0.0f;
	float top = 0.0f;
	float right = 1.0f;
	float bottom = 1.0f;
};

/// A decoded PNG file (a screenshot or a sprite), its pixels as opaque colours.
class Picture {
public:
	/// Nullopt when the file cannot be read or decoded.
	static std::optional<Picture> read(const std::filesystem::path& file);

	int width() const { return m_width; }
	int height() const { return m_height; }
	Rgb at(int x, int y) const { return m_pixels[static_cast<std::size_t>(y * m_width + x)]; }

	/// How many different colours the region holds.
	std::size_t distinctColours(const Region& region = {}) const;
	/// The share of the region's pixels within `tolerance` of `colour` in every channel.
	float shareNear(Rgb colour, int tolerance, const Region& region = {}) const;
	/// Whether `other` (of the same size) has the same pixels in the region.
	bool samePixels(const Picture& other, const Region& region) const;

private:
	template <class Visit> void forEach(const Region& region, Visit&& visit) const;

	int m_width = 0;
	int m_height = 0;
	std::vector<Rgb> m_pixels;
};

} // namespace testing_support
