#include "battle/flow/content_shapes.h"

#include "core/data/game_tables.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/storage/files.h"

#include <algorithm>

std::size_t countWorldScenes(const std::vector<platform::SceneEntry>& scenes) {
	std::size_t count = 0;
	const auto has = [&scenes](const std::string& name) {
		return std::any_of(scenes.begin(), scenes.end(),
						   [&name](const platform::SceneEntry& e) { return e.name == name; });
	};
	while (has("World" + std::to_string(count + 1))) {
		++count;
	}
	return count;
}

std::optional<std::string> setContentShapeRules(const std::vector<platform::SceneEntry>& scenes) {
	const auto text = platform::loadTextAsset(kExperienceTable);
	if (!text) {
		return "the table '" + std::string(kExperienceTable) + "' cannot be read";
	}
	const auto levels = readExperienceData(*text);
	if (!levels) {
		return levels.error().text();
	}
	platform::KindRegistry& registry = platform::KindRegistry::instance();
	registry.setLengthRule("perLevel", levels.value().size() + 1, "one per player level from 0 to the top level");
	registry.setLengthRule("perWorld", countWorldScenes(scenes), "one per world");
	return std::nullopt;
}
