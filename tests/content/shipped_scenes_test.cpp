// Every scene and template the game ships reads and builds, and the generated worlds are current.
#include "battle/flow/content_shapes.h"
#include "battle/points/start_point.h"
#include "battle/waves/zombies_spawn.h"
#include "platform/scene/world.h"
#include "platform/scenefile/scene_file.h"
#include "platform/scenefile/scene_library.h"
#include "platform/scenefile/template_library.h"
#include "platform/storage/files.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class ShippedScenes : public testing_support::HeadlessWorldTest {
protected:
	// The content library is one shared instance, so it is emptied after the folder changes;
	// documents read by an earlier test can't stand in for the shipped ones.
	ShippedScenes() {
		platform::setContentFolder(fs::path(ZG_SOURCE_DIR) / "content");
		platform::ContentLibrary::instance().clear();
	}
};

TEST_F(ShippedScenes, EverySceneAndTemplateReadsAndBuilds) {
	const auto path = platform::contentPath(platform::kSceneListFile);
	const auto text = platform::readTextFile(*path);
	ASSERT_TRUE(text);
	auto list = platform::readSceneList(*text, "scenes/scenes.json");
	ASSERT_TRUE(list.ok()) << list.error().text();
	// A false result means the rules were accepted. They come from the scene list and are set
	// before checkSceneContent goes through the content.
	ASSERT_FALSE(setContentShapeRules(list.value()));
	auto checked = platform::checkSceneContent();
	ASSERT_TRUE(checked.ok()) << checked.error().text();

	// An index of -1 means that only the scene's presence is checked; just Splash and Loading must
	// hold a fixed place.
	const std::pair<const char*, int> expected[] = {
		{"Splash", 0},	{"Loading", 1}, {"MainScene", -1}, {"World1", -1},		 {"World2", -1},	 {"World3", -1},
		{"World4", -1}, {"Arena1", -1}, {"Arena5", -1},	   {"PVPtestArena", -1}, {"SampleScene", -1}};
	for (const auto& [name, index] : expected) {
		const auto it = std::find_if(checked.value().begin(), checked.value().end(),
									 [&](const platform::SceneEntry& e) { return e.name == name; });
		ASSERT_NE(it, checked.value().end()) << name;
		if (index >= 0) {
			EXPECT_EQ(it->buildIndex, index) << name;
		}
	}
	// World1 to World4 count as worlds; the arenas and the other scenes don't.
	EXPECT_EQ(countWorldScenes(checked.value()), 4u);

	for (const platform::SceneEntry& entry : checked.value()) {
		SCOPED_TRACE(entry.name);
		const auto document = platform::ContentLibrary::instance().scene(entry.file);
		ASSERT_TRUE(document.ok());
		// Cleared for each scene, so that an error found below belongs to the one just built.
		log().clear();
		const auto top = platform::buildScene(world(), *document.value());
		EXPECT_FALSE(top.empty());
		// A scene can yield objects and still have logged errors on the way, so a non-empty result
		// alone isn't enough.
		for (const auto& line : log().lines()) {
			EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
		}
		// The scenes are all built into one world, so each is taken down, with a step to finish,
		// before the next.
		for (platform::GameObject* object : top) {
			platform::destroy(*object);
		}
		step();
	}

	const fs::path templates = fs::path(ZG_SOURCE_DIR) / "content" / "templates";
	for (const auto& file : fs::recursive_directory_iterator(templates)) {
		if (file.path().extension() != ".json") {
			continue;
		}
		// The name is the path below the templates folder without its extension: a/b.json loads as
		// a/b. The generic form keeps forward slashes on every platform.
		const std::string name = fs::relative(file.path(), templates).replace_extension().generic_string();
		SCOPED_TRACE(name);
		const platform::GameObject* built = platform::loadTemplate(name);
		ASSERT_NE(built, nullptr);
		// A copy may remove itself in its first frame (a parachute already on the ground lands).
		const platform::Ref<platform::GameObject> copy =
			&world().instantiate(*built, platform::Vec3(0.0f), platform::kIdentityRotation);
		step();
		// The Ref gives null if the copy has already removed itself, so only a surviving copy is
		// destroyed.
		if (platform::GameObject* left = copy.get()) {
			platform::destroy(*left);
		}
		step();
	}
}

// Each world can be played: a story start at level 1, story groups, and (whatever the world, since the
// daily fight is played in the one loaded) a world-0 start with groups, one of them beyond the 20 m a
// group keeps from the squad.
TEST_F(ShippedScenes, EveryWorldHasItsStoryStartAndACornerForTheDailyFight) {
	constexpr float kGroupDistance = 20.0f;
	for (int number = 1; number <= 4; ++number) {
		const std::string name = "World" + std::to_string(number);
		SCOPED_TRACE(name);
		const auto document = platform::ContentLibrary::instance().scene(name + ".json");
		ASSERT_TRUE(document.ok()) << document.error().text();
		const auto top = platform::buildScene(world(), *document.value());
		step();

		int storyStarts = 0;
		const StartPoint* daily = nullptr;
		for (const StartPoint* point : world().findObjectsOfType<StartPoint>()) {
			// The conditional covers both tests, so a start counts when it belongs to this world
			// and opens at level 1 or lower.
			storyStarts += point->worldNumber == number && point->openAtLevel <= 1 ? 1 : 0;
			if (point->worldNumber == 0) {
				// Fails when a second world-0 start turns up, since the first has already filled
				// the pointer.
				EXPECT_EQ(daily, nullptr) << "one world-0 start";
				daily = point;
			}
		}
		EXPECT_GE(storyStarts, 1);
		// The loop below measures distances from this point, so the test can't go on without it.
		ASSERT_NE(daily, nullptr);
		int storySpawns = 0;
		int dailySpawns = 0;
		bool dailyFar = false;
		for (const ZombiesSpawn* spawn : world().findObjectsOfType<ZombiesSpawn>()) {
			// Idle points are left out before the world numbers are compared, or they would swell
			// both counts.
			if (spawn->isIdleSpawn) {
				continue;
			}
			storySpawns += spawn->worldNumber == number ? 1 : 0;
			if (spawn->worldNumber == 0) {
				++dailySpawns;
				// Once true it stays true: a single group farther than 20 from the daily start is
				// enough.
				dailyFar |=
					glm::distance(spawn->transform().position(), daily->transform().position()) > kGroupDistance;
			}
		}
		EXPECT_GE(storySpawns, 3);
		EXPECT_GE(dailySpawns, 3);
		EXPECT_TRUE(dailyFar);
		// Objects left behind would be found again in the next round, where their world-0 start
		// would count as a second one.
		for (platform::GameObject* object : top) {
			platform::destroy(*object);
		}
		step();
	}
}

TEST(GeneratedPickups, AreCurrent) {
	// Needs python3 on the path. The quotes keep a source folder with spaces in its name as one
	// shell argument.
	const std::string command =
		"python3 '" + (fs::path(ZG_SOURCE_DIR) / "tools" / "gen-pickups").string() + "' --check";
	EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/gen-pickups and commit its output";
}

TEST(GeneratedWorlds, AreCurrent) {
	const std::string command = "python3 '" + (fs::path(ZG_SOURCE_DIR) / "tools" / "gen-worlds").string() + "' --check";
	// A nonzero status fails the test, whether the check itself reports a difference or the script
	// can't be run.
	EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/gen-worlds and commit its output";
}

} // namespace
