/*
 * Keeps checked content documents for the whole program and built templates for one world. A
 * request becomes a path under the content folder, is answered from the stored documents or errors
 * if possible, and is otherwise read, checked and stored. While a document is being read, the
 * reader can call back into rootKinds to learn what a referred template offers. TemplateLibrary
 * sits on top: it asks for the document, builds the object tree in its world and remembers the
 * root by path.
 */
#include "platform/scenefile/template_library.h"

#include "platform/base/log.h"
#include "platform/scenefile/scene_paths.h"
#include "platform/storage/files.h"

#include <algorithm>
#include <filesystem>

namespace platform {

using namespace scenefile_detail;

namespace {

constexpr std::string_view kTemplateFolder = "templates";
constexpr std::string_view kSceneFolder = "scenes";

// Gives either the text or a problem. The size is asked of the file system first, so that an
// oversized file is not loaded into memory.
std::optional<std::string> readContentText(const std::string& relative, std::string& problem) {
	const auto path = contentPath(relative);
	if (!path) {
		problem = "is not a safe content path";
		return std::nullopt;
	}
	std::error_code ec;
	const auto size = std::filesystem::file_size(*path, ec);
	if (ec) {
		problem = "cannot be read (missing?)";
		return std::nullopt;
	}
	if (size > kMaxSceneFileBytes) {
		problem = "is larger than " + std::to_string(kMaxSceneFileBytes) + " bytes";
		return std::nullopt;
	}
	auto text = readTextFile(*path);
	if (!text) {
		problem = "cannot be read";
	}
	return text;
}

} // namespace

ContentLibrary& ContentLibrary::instance() {
	static ContentLibrary library;
	return library;
}

// The content folder is part of the key, so the same relative path under another folder is a
// separate entry.
std::string ContentLibrary::key(std::string_view relative) const {
	return (contentFolder() / std::string(relative)).string();
}

ContentResult<const SceneDocument*> ContentLibrary::scene(std::string_view file) {
	return document(std::string(kSceneFolder) + "/" + std::string(file), SceneDocument::Kind::Scene);
}

ContentResult<const SceneDocument*> ContentLibrary::templateDocument(std::string_view path) {
	if (!isSafeTemplatePath(path)) {
		return ContentError{templateFile(path), "", "is not a valid template path"};
	}
	return document(templateFile(path), SceneDocument::Kind::Template);
}

// Errors are stored like documents, so a file mended on disk keeps failing until clear is called.
// Returned pointers stay valid as the map grows, because the documents live behind unique_ptr;
// clear ends them.
ContentResult<const SceneDocument*> ContentLibrary::document(const std::string& relative, SceneDocument::Kind kind) {
	const std::string id = key(relative);
	if (const auto it = m_documents.find(id); it != m_documents.end()) {
		return static_cast<const SceneDocument*>(it->second.get());
	}
	if (const auto it = m_errors.find(id); it != m_errors.end()) {
		return it->second;
	}
	std::string problem;
	const auto text = readContentText(relative, problem);
	if (!text) {
		m_errors.emplace(id, ContentError{relative, "", problem});
		return m_errors.at(id);
	}
	// Passing this as the lookup lets template references be checked through rootKinds, which does
	// not call document. Two templates that refer to each other can therefore both be read without
	// endless recursion.
	auto read = kind == SceneDocument::Kind::Scene ? readSceneText(*text, relative, this)
												   : readTemplateText(*text, relative, this);
	if (!read) {
		m_errors.emplace(id, read.error());
		return read.error();
	}
	auto& stored = m_documents[id] = std::make_unique<SceneDocument>(std::move(read).value());
	return static_cast<const SceneDocument*>(stored.get());
}

std::optional<ContentError> ContentLibrary::checkAllTemplates() {
	const auto folder = contentPath(std::string(kTemplateFolder));
	std::error_code ec;
	// A content folder without a template folder passes with no error.
	if (!folder || !std::filesystem::is_directory(*folder, ec)) {
		return std::nullopt;
	}
	std::vector<std::string> paths;
	for (const auto& entry : std::filesystem::recursive_directory_iterator(*folder, ec)) {
		if (entry.is_regular_file() && entry.path().extension() == ".json") {
			// Yields the form templateDocument takes: "ui/MainMenu.json" becomes "ui/MainMenu",
			// with forward slashes on any platform.
			std::string relative =
				std::filesystem::relative(entry.path(), *folder).replace_extension().generic_string();
			paths.push_back(std::move(relative));
		}
	}
	// Directory order is unspecified, so sorting keeps the choice of the first error the same from
	// run to run.
	std::sort(paths.begin(), paths.end());
	for (const std::string& path : paths) {
		if (auto read = templateDocument(path); !read) {
			return read.error();
		}
	}
	return std::nullopt;
}

void ContentLibrary::clear() {
	m_documents.clear();
	m_errors.clear();
	m_rootKinds.clear();
}

// The kinds found are kept in a mutable map, which lets this stay const. Failures are not kept, so
// the file is tried again at the next call.
std::optional<std::vector<std::string>> ContentLibrary::rootKinds(std::string_view path, std::string& problem) const {
	const std::string relative = templateFile(path);
	const std::string id = key(relative);
	if (const auto it = m_rootKinds.find(id); it != m_rootKinds.end()) {
		return it->second;
	}
	// Only the root's kinds are needed here; the template itself is checked when it is read.
	const auto text = readContentText(relative, problem);
	if (!text) {
		problem = relative + " " + problem;
		return std::nullopt;
	}
	const auto json = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
	const auto root = json.is_object() ? json.find("template") : json.end();
	if (!json.is_object() || root == json.end() || !root->is_object()) {
		problem = relative + " is not a template file";
		return std::nullopt;
	}
	auto kinds = componentKinds(*root);
	m_rootKinds.emplace(id, kinds);
	return kinds;
}

GameObject* TemplateLibrary::load(std::string_view path, std::string& problem) {
	const std::string key(path);
	// A Ref that no longer yields an object falls through, and the template is built anew.
	if (const auto it = m_built.find(key); it != m_built.end()) {
		if (GameObject* built = it->second.get()) {
			return built;
		}
	}
	// The mark stands while buildTemplate runs, so a load of the same path from within that build
	// is refused instead of recursing. If building a asks for b and building b asks for a, the
	// second load of a stops here.
	if (m_building[key]) {
		problem = "the template '" + key + "' refers back to itself through other templates";
		return nullptr;
	}
	auto document = ContentLibrary::instance().templateDocument(path);
	if (!document) {
		problem = document.error().text();
		return nullptr;
	}
	// Set after the document has been obtained, so a failed read leaves no mark behind.
	m_building[key] = true;
	GameObject& root = buildTemplate(m_world, *document.value());
	m_building[key] = false;
	m_built[key] = Ref<GameObject>(&root);
	return &root;
}

GameObject* TemplateLibrary::load(std::string_view path) {
	std::string problem;
	GameObject* root = load(path, problem);
	if (root == nullptr) {
		logError("template '" + std::string(path) + "': " + problem);
	}
	return root;
}

// Built templates belong to a world, so the root returned depends on which world is current at the
// call.
GameObject* loadTemplate(std::string_view path) {
	return World::current().system<TemplateLibrary>().load(path);
}

} // namespace platform
