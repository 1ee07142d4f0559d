/*
 * Walks the parsed JSON of scene and template files and vets the paths that name templates. Object
 * lookup goes down one path part at a time through the name and children helpers, which tolerate
 * missing or wrongly typed members, so it can run on a file whose shape has not been checked yet.
 * The nodes it returns are pointers into the caller's JSON and last as long as that does. The
 * layer table is the one piece of state kept between calls.
 */
#include "platform/scenefile/scene_paths.h"

#include "platform/storage/files.h"

#include <cctype>
#include <filesystem>

namespace platform {

// Splits at slashes and tests each part by itself. For "ui/MainMenu" the parts end at 2 and 11;
// start then becomes 12, past the size of 11, and the loop stops.
bool isSafeTemplatePath(std::string_view path) {
	if (path.empty() || path.size() > 200 || path.front() == '/' || path.back() == '/') {
		return false;
	}
	std::size_t start = 0;
	while (start <= path.size()) {
		const std::size_t slash = std::min(path.find('/', start), path.size());
		const std::string_view name = path.substr(start, slash - start);
		if (name.empty() || name == "." || name == "..") {
			return false;
		}
		for (const char c : name) {
			const auto u = static_cast<unsigned char>(c);
			if (!std::isalnum(u) && c != '_' && c != '-' && c != '.') {
				return false;
			}
		}
		start = slash + 1;
	}
	return true;
}

namespace scenefile_detail {

std::string objectName(const nlohmann::json& object) {
	const auto it = object.find("name");
	return it != object.end() && it->is_string() ? it->get<std::string>() : std::string(kDefaultObjectName);
}

const nlohmann::json* childrenOf(const nlohmann::json& object) {
	const auto it = object.find("children");
	return it != object.end() && it->is_array() ? &*it : nullptr;
}

const nlohmann::json* findObject(const std::vector<const nlohmann::json*>& top, SceneDocument::Kind kind,
								 std::string_view path, std::string& problem) {
	std::vector<const nlohmann::json*> level = top;
	const nlohmann::json* found = nullptr;
	if (kind == SceneDocument::Kind::Template) {
		if (top.empty()) {
			problem = "the template has no root";
			return nullptr;
		}
		if (path == ".") {
			return top.front();
		}
		found = top.front();
		level.clear();
		if (const nlohmann::json* children = childrenOf(*found)) {
			for (const auto& child : *children) {
				level.push_back(&child);
			}
		}
	}
	if (path.empty()) {
		problem = "the object path is empty";
		return nullptr;
	}
	std::size_t start = 0;
	std::string walked;
	// For "Menu/Title" in a scene, the first round matches Menu among the top objects and swaps
	// level for Menu's children; the second looks for Title there. A trailing slash leads to one
	// more round with an empty name.
	while (start <= path.size()) {
		const std::size_t slash = std::min(path.find('/', start), path.size());
		const std::string_view name = path.substr(start, slash - start);
		const nlohmann::json* match = nullptr;
		int matches = 0;
		// Goes on after the first match so that two objects of one name are reported instead of
		// the first being taken silently.
		for (const nlohmann::json* candidate : level) {
			if (candidate->is_object() && objectName(*candidate) == name) {
				match = candidate;
				++matches;
			}
		}
		const std::string where = walked.empty() ? std::string("the file's top") : "'" + walked + "'";
		if (matches == 0) {
			problem = "refers to '" + std::string(path) + "', but there is no object '" + std::string(name) +
					  "' under " + where;
			return nullptr;
		}
		if (matches > 1) {
			problem = "refers to '" + std::string(path) + "', but " + std::to_string(matches) + " objects named '" +
					  std::string(name) + "' lie under " + where;
			return nullptr;
		}
		found = match;
		walked += (walked.empty() ? "" : "/") + std::string(name);
		level.clear();
		if (const nlohmann::json* children = childrenOf(*found)) {
			for (const auto& child : *children) {
				level.push_back(&child);
			}
		}
		start = slash + 1;
	}
	return found;
}

// Kinds come back in file order, with duplicates kept.
std::vector<std::string> componentKinds(const nlohmann::json& object) {
	std::vector<std::string> kinds;
	const auto it = object.find("components");
	if (it == object.end() || !it->is_array()) {
		return kinds;
	}
	for (const auto& entry : *it) {
		if (!entry.is_object()) {
			continue;
		}
		const auto kind = entry.find(kComponentKey);
		if (kind != entry.end() && kind->is_string()) {
			kinds.push_back(kind->get<std::string>());
		}
	}
	return kinds;
}

// Loads again when the content folder differs from the one last seen. A failed load is remembered
// too, so the result stays nullopt until the folder changes. The reference is to a shared static,
// which a later reload overwrites.
const std::optional<LayerTable>& contentLayers() {
	static std::filesystem::path folder;
	static std::optional<LayerTable> layers;
	if (folder != contentFolder()) {
		folder = contentFolder();
		layers = LayerTable::loadContent();
	}
	return layers;
}

std::string templateFile(std::string_view path) {
	return "templates/" + std::string(path) + ".json";
}

} // namespace scenefile_detail

} // namespace platform
