/*
 * Turns the game's scene list into loadable scenes. The list text is parsed strictly into entries;
 * the content check then reads the list from the content folder and has the ContentLibrary read
 * the listed scenes and the templates, returning the first error. Registration hands the
 * SceneManager one builder per entry, and that builder asks the same library for its document when
 * it runs, so a document read during the check comes from the library's cache.
 */
#include "platform/scenefile/scene_library.h"

#include "platform/base/log.h"
#include "platform/scenefile/template_library.h"
#include "platform/storage/files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>

namespace platform {

namespace {

// Slashes are refused, so a listed name cannot point into another folder. More than five
// characters means something must stand before the ending: "a.json" passes, ".json" does not.
bool isPlainJsonName(const std::string& file) {
	if (file.size() <= 5 || file.size() > 100 || !file.ends_with(".json")) {
		return false;
	}
	return std::all_of(file.begin(), file.end(), [](char c) {
		return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
	});
}

} // namespace

ContentResult<std::vector<SceneEntry>> readSceneList(std::string_view text, std::string file) {
	const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
	if (json.is_discarded()) {
		return ContentError{file, "", "is not valid JSON"};
	}
	const auto list = json.is_object() ? json.find("scenes") : json.end();
	// The size test refuses any key beside "scenes". An empty list passes and gives no entries.
	if (!json.is_object() || list == json.end() || !list->is_array() || json.size() != 1) {
		return ContentError{file, "", "must be {\"scenes\": [...]}"};
	}
	std::vector<SceneEntry> entries;
	std::set<std::string> names;
	std::set<int> indices;
	for (std::size_t i = 0; i < list->size(); ++i) {
		const nlohmann::json& item = (*list)[i];
		const std::string path = "scenes[" + std::to_string(i) + "]";
		const bool shaped = item.is_object() && item.size() == 3 && item.contains("name") && item["name"].is_string() &&
							item.contains("buildIndex") && item["buildIndex"].is_number_integer() &&
							item.contains("file") && item["file"].is_string();
		if (!shaped) {
			return ContentError{file, path, "must be {\"name\": text, \"buildIndex\": whole number, \"file\": text}"};
		}
		SceneEntry entry{item["name"].get<std::string>(), 0, item["file"].get<std::string>()};
		// Taken as 64 bits so that the range is tested before narrowing: 4294967296 cast straight
		// to int would become 0 and pass.
		const auto index = item["buildIndex"].get<std::int64_t>();
		if (index < 0 || index > 1000) {
			return ContentError{file, path + "/buildIndex", "must be between 0 and 1000"};
		}
		entry.buildIndex = static_cast<int>(index);
		// Insertion both tests and records the name, so the error falls on the later of two equal
		// entries.
		if (entry.name.empty() || !names.insert(entry.name).second) {
			return ContentError{file, path + "/name", "must be a name no other scene has: \"" + entry.name + "\""};
		}
		if (!indices.insert(entry.buildIndex).second) {
			return ContentError{file, path + "/buildIndex", "is the build index of another scene"};
		}
		if (!isPlainJsonName(entry.file)) {
			return ContentError{file, path + "/file", "must be a plain file name ending in .json"};
		}
		entries.push_back(std::move(entry));
	}
	return entries;
}

ContentResult<std::vector<SceneEntry>> checkSceneContent() {
	const auto path = contentPath(kSceneListFile);
	const auto text = path ? readTextFile(*path) : std::nullopt;
	if (!text) {
		return ContentError{std::string(kSceneListFile), "", "cannot be read"};
	}
	auto list = readSceneList(*text, std::string(kSceneListFile));
	if (!list) {
		return list.error();
	}
	// The document pointers are dropped here; the call is made for its error and for what the
	// library keeps.
	for (const SceneEntry& entry : list.value()) {
		if (auto scene = ContentLibrary::instance().scene(entry.file); !scene) {
			return scene.error();
		}
	}
	if (auto problem = ContentLibrary::instance().checkAllTemplates()) {
		return *problem;
	}
	return list;
}

void registerSceneFiles(SceneManager& scenes, const std::vector<SceneEntry>& entries,
						const std::map<std::string, SceneBuilder, std::less<>>& extras) {
	for (const SceneEntry& entry : entries) {
		SceneBuilder extra;
		if (const auto it = extras.find(entry.name); it != extras.end()) {
			extra = it->second;
		}
		// The builder may run long after this function has returned, so it holds its own copies of
		// the file name and the extra builder. When the document cannot be had, the extra builder
		// still runs.
		scenes.registerScene(entry.name, entry.buildIndex, [file = entry.file, extra](World& world, Scene& scene) {
			auto document = ContentLibrary::instance().scene(file);
			if (!document) {
				logError("scene file: " + document.error().text());
			} else {
				buildScene(world, *document.value());
			}
			if (extra) {
				extra(world, scene);
			}
		});
	}
}

} // namespace platform
