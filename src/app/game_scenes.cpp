#include "app/game_scenes.h"

#include "battle/flow/content_shapes.h"
#include "core/data/data_loader.h"
#include "core/data/time_manager.h"
#include "core/language/language.h"
#include "core/language/language_manager.h"
#include "platform/base/log.h"
#include "platform/scene/loop.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_library.h"
#include "platform/storage/files.h"
#include "services/analytics_manager.h"

#include <map>

namespace app {
namespace {

// The language list is content: a broken one stops the start like a broken table does.
void addLanguageManager(platform::World& world) {
	auto list = loadLanguageList();
	if (!list) {
		platform::logError("The game cannot start: " + list.error().text());
		platform::requestQuit(1);
		return;
	}
	platform::GameObject& object = world.createObject("LanguageManager");
	object.addComponent<LanguageManager>().languages = std::move(list).value();
}

} // namespace

std::optional<std::string> registerGameScenes(platform::SceneManager& scenes) {
	// The list first: the length rules count its world scenes.
	const auto path = platform::contentPath(platform::kSceneListFile);
	const auto text = path ? platform::readTextFile(*path) : std::nullopt;
	if (!text) {
		return std::string(platform::kSceneListFile) + ": cannot be read";
	}
	auto list = platform::readSceneList(*text, std::string(platform::kSceneListFile));
	if (!list) {
		return list.error().text();
	}
	if (auto problem = setContentShapeRules(list.value())) {
		return problem;
	}
	auto checked = platform::checkSceneContent();
	if (!checked) {
		return checked.error().text();
	}
	// The managers kept across scenes are made in code: their start-up order matters and the language
	// list is their own content.
	std::map<std::string, platform::SceneBuilder, std::less<>> extras;
	extras["Loading"] = [](platform::World& world, platform::Scene&) {
		// Kept across scenes from here on, so that every event of the run reaches the facade.
		world.createObject("AnalyticsManager").addComponent<AnalyticsManager>();
		// The clock wakes first, so that the hub's migration can ask it for the first-enter date.
		world.createObject("TimeManager").addComponent<TimeManager>();
		world.createObject("DataLoader").addComponent<DataLoader>();
		// After the hub: a failed save load clears the preferences, and the language choice is written back after.
		addLanguageManager(world);
	};
	platform::registerSceneFiles(scenes, checked.value(), extras);
	return std::nullopt;
}

} // namespace app
