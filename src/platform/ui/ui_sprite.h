#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// 9-slice borders in picture pixels from each edge.
struct SpriteBorder {
	float left = 0.0f;
	float top = 0.0f;
	float right = 0.0f;
	float bottom = 0.0f;
	bool any() const { return left > 0.0f || top > 0.0f || right > 0.0f || bottom > 0.0f; }
};

/// A picture by name, with its size in pixels and its 9-slice borders.
struct Sprite {
	std::string name;
	std::filesystem::path file;
	float width = 0.0f;
	float height = 0.0f;
	SpriteBorder border;
	bool operator==(const Sprite& other) const { return name == other.name && file == other.file; }
};

/// The sprites listed in content/sprites/sprites.json ({"sprites": [{name, file, width, height, slice}]}).
class SpriteLibrary {
public:
	/// Reads the manifest; a missing or broken manifest leaves the library empty with one error line.
	static SpriteLibrary load(std::string_view manifest = "sprites/sprites.json");
	/// The sprite of that name; nullopt (with one warning) when it is not listed.
	std::optional<Sprite> find(std::string_view name) const;
	bool contains(std::string_view name) const;
	std::size_t size() const { return m_sprites.size(); }
	void add(Sprite sprite);

private:
	std::map<std::string, Sprite, std::less<>> m_sprites;
};

/// The game's sprite library, loaded from content on first use.
const SpriteLibrary& sprites();
/// Replaces the shared library (tests, a reload).
void setSprites(SpriteLibrary library);

} // namespace platform
