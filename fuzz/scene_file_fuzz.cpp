// The scene and template reader on arbitrary text, with the shipped templates to refer to: a document
// or one error naming the file, never a crash; a template that reads builds without one.

#include "fuzz_support.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/scenefile/scene_library.h"
#include "platform/scenefile/template_library.h"
#include "platform/storage/files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::quietLogs();
	platform::setContentFolder(ZG_CONTENT_DIR);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string_view text = fuzz::text(data, size);
	const platform::TemplateLookup& templates = platform::ContentLibrary::instance();
	const auto scene = platform::readSceneText(text, "fuzz.json", &templates);
	if (!scene) {
		fuzz::check(scene.error().text().find("fuzz.json") != std::string::npos, "an error names the file");
	}
	platform::readSceneList(text, "scenes.json");
	const auto templateDocument = platform::readTemplateText(text, "fuzz/template.json", &templates);
	if (templateDocument) {
		platform::World world;
		platform::buildTemplate(world, templateDocument.value());
	}
	return 0;
}
