/*
 * Turns the sound manifest into a map from sound names to file paths, and later loads a clip from
 * such a path on request. Loading is all or nothing: one bad entry gives up the whole library, so
 * a caller holds either a complete list or none. The map keeps paths, not decoded audio, so the
 * audio device is needed by clip() but not by load() or contains().
 */
#include "core/sound/sound_library.h"

#include "platform/base/log.h"
#include "platform/storage/content_json.h"
#include "platform/storage/files.h"

std::optional<SoundLibrary> SoundLibrary::load(std::string_view manifest) {
	const auto json = platform::loadContentJson(manifest);
	if (!json) {
		return std::nullopt;
	}
	const std::string where(manifest);
	const auto list = json->find("sounds");
	if (!json->is_object() || list == json->end() || !list->is_array()) {
		platform::logError(where + ": key 'sounds' must be a list");
		return std::nullopt;
	}
	SoundLibrary library;
	for (std::size_t i = 0; i < list->size(); ++i) {
		platform::ContentReader entry((*list)[i], where + " sounds[" + std::to_string(i) + "]");
		std::string name;
		std::string file;
		entry.read("name", name);
		entry.read("file", file);
		if (!entry.ok()) {
			return std::nullopt;
		}
		if (name.empty() || file.empty()) {
			entry.fail(name.empty() ? "name" : "file", "must be given");
			return std::nullopt;
		}
		// emplace leaves an existing entry alone and reports false, which is how a repeated name
		// is caught instead of replacing the earlier path.
		if (!library.m_files.emplace(name, file).second) {
			entry.fail("name", "repeats '" + name + "'");
			return std::nullopt;
		}
	}
	return library;
}

bool SoundLibrary::contains(std::string_view name) const {
	return m_files.find(name) != m_files.end();
}

platform::AudioClip SoundLibrary::clip(std::string_view name) const {
	const auto it = m_files.find(name);
	// Without an audio device (content checks, tools) there is nothing to decode into.
	if (it == m_files.end() || !platform::AudioDevice::hasCurrent()) {
		return {};
	}
	const auto path = platform::contentPath(it->second);
	if (!path) {
		platform::logError("sound '" + it->first + "': unsafe file path " + it->second);
		return {};
	}
	return platform::AudioDevice::current().loadClip(*path);
}
