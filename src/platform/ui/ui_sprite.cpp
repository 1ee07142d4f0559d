/*
 * Builds a name-to-sprite table from a JSON manifest and keeps one shared instance of it. Loading
 * judges each entry on its own, so a bad one is skipped while the rest stay usable. The shared
 * library is created by the first sprites() call unless setSprites() has supplied one before.
 */
#include "platform/ui/ui_sprite.h"

#include "platform/base/log.h"
#include "platform/storage/content_json.h"
#include "platform/storage/files.h"

#include <memory>

namespace platform {

SpriteLibrary SpriteLibrary::load(std::string_view manifest) {
	SpriteLibrary library;
	const auto json = loadContentJson(manifest);
	if (!json) {
		return library;
	}
	const std::string where(manifest);
	const auto list = json->find("sprites");
	if (list == json->end() || !list->is_array()) {
		logError(where + ": expected an array \"sprites\"");
		return library;
	}
	// Picture files are relative to the manifest's own folder: for "sprites/sprites.json" that is
	// the "sprites" folder under the content folder.
	const std::filesystem::path folder = contentFolder() / std::filesystem::path(manifest).parent_path();
	for (const auto& entry : *list) {
		ContentReader reader(entry, where);
		Sprite sprite;
		std::string file;
		int width = 0;
		int height = 0;
		reader.read("name", sprite.name);
		reader.read("file", file);
		reader.read("width", width);
		reader.read("height", height);
		if (const auto* slice = reader.child("slice")) {
			ContentReader s(*slice, where + " " + sprite.name + ".slice");
			int left = 0;
			int top = 0;
			int right = 0;
			int bottom = 0;
			s.read("left", left);
			s.read("top", top);
			s.read("right", right);
			s.read("bottom", bottom);
			sprite.border = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
							 static_cast<float>(bottom)};
			// A malformed slice drops the whole sprite, not just its borders.
			if (!s.ok()) {
				continue;
			}
		}
		// Any ".." in the text rejects the entry, even inside a plain name such as "a..b.png".
		if (!reader.ok() || sprite.name.empty() || file.empty() || file.find("..") != std::string::npos) {
			logError(where + ": a sprite entry lacks a usable name or file and was left out");
			continue;
		}
		sprite.file = folder / file;
		sprite.width = static_cast<float>(width);
		sprite.height = static_cast<float>(height);
		library.add(std::move(sprite));
	}
	return library;
}

std::optional<Sprite> SpriteLibrary::find(std::string_view name) const {
	// The map's transparent comparison looks up the string_view directly, without building a
	// string.
	const auto it = m_sprites.find(name);
	if (it == m_sprites.end()) {
		logWarning("no sprite named \"" + std::string(name) + "\" in the sprite manifest");
		return std::nullopt;
	}
	// Returned by value, so the result stays valid after setSprites() replaces the library.
	return it->second;
}

bool SpriteLibrary::contains(std::string_view name) const {
	return m_sprites.find(name) != m_sprites.end();
}

void SpriteLibrary::add(Sprite sprite) {
	// The key needs its own copy, as the moved sprite keeps its name. A repeated name replaces the
	// earlier sprite, so the last manifest entry wins.
	std::string name = sprite.name;
	m_sprites.insert_or_assign(std::move(name), std::move(sprite));
}

namespace {
std::unique_ptr<SpriteLibrary>& sharedLibrary() {
	static std::unique_ptr<SpriteLibrary> library;
	return library;
}
} // namespace

const SpriteLibrary& sprites() {
	auto& library = sharedLibrary();
	if (!library) {
		library = std::make_unique<SpriteLibrary>(SpriteLibrary::load());
	}
	return *library;
}

void setSprites(SpriteLibrary library) {
	// The old library is destroyed here, so references taken from sprites() before must not be
	// used afterwards.
	sharedLibrary() = std::make_unique<SpriteLibrary>(std::move(library));
}

} // namespace platform
