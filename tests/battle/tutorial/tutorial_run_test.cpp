// The first-run tutorial played through on the shipped content: the real main scene and world 1, the
// real data hub, keys and taps from input scripts as a player gives them.
#include "app/game_scenes.h"
#include "battle/flow/game_manager.h"
#include "battle/squad/camera_target.h"
#include "battle/survivors/spawn_manager.h"
#include "battle/survivors/survivor_spawn.h"
#include "battle/tutorial/tutorial.h"
#include "battle/units/zombies/zombie_human.h"
#include "battle/waves/waves_manager.h"
#include "core/common/object_pooler.h"
#include "core/data/data_loader.h"
#include "core/data/static_constants.h"
#include "core/data/time_manager.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene.h"
#include "platform/scenefile/scene_library.h"
#include "platform/scenefile/template_library.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tap.h"
#include "support/headless_world.h"

#include "../../core/data/hub_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace {

using platform::Vec3;

/// The squad walks up to this distance from a zombie, well within every hero's aim.
constexpr float kFiringDistance = 5.0f;

/// The hub's test base gives the shipped content, a fixed device clock and a clean shared state.
class TutorialRunTest : public hub_test::HubTest {
protected:
	TutorialRunTest() {
		platform::ContentLibrary::instance().clear();
		platform::Input& input = world().system<platform::InputSystem>().input();
		ui = std::make_unique<platform::UiSystem>(world(), input);
		world().system<platform::InputSystem>().addFeeder([this](platform::Input& in) {
			if (script) {
				script->feedDue(world().time().unscaledTime(), in);
			}
		});
		const auto problem = app::registerGameScenes(world().scenes());
		EXPECT_FALSE(problem) << *problem;
	}
	/// The game's start as the program does it: the splash, the loading scene with the hub, which loads
	/// the main scene beside it and fades once the squad's camera rests.
	void startGame() {
		world().scenes().loadScene("Splash");
		ASSERT_TRUE(runUntil([] { return static_cast<bool>(GameManager::instance); }, 10.0));
		ASSERT_TRUE(runUntil(
			[&] {
				const platform::Scene* loading = world().scenes().sceneByName("Loading");
				return loading == nullptr || !loading->isLoaded();
			},
			15.0))
			<< "the boot screen goes";
	}

	/// Quits and starts again as a second launch does: everything goes, kept managers too, and the start
	/// reads the save file and the preferences the first one left.
	void restartGame() {
		world().destroySceneObjects(world().scenes().keptScene());
		world().scenes().loadScene("Splash");
		ASSERT_TRUE(runUntil([] { return !GameManager::instance; }, 1.0));
		resetShared();
		startGame();
	}

	/// Plays a script whose times count from now.
	void play(const std::string& text) {
		auto parsed = platform::InputScript::parse(shifted(text), "tutorial script");
		ASSERT_TRUE(parsed.script) << parsed.error;
		script = std::move(*parsed.script);
		script->setTapResolver([this](std::string_view path, std::string& problem) {
			return platform::tapPoint(world(), *ui, path, problem);
		});
	}

	/// Runs frames until `done` holds; false after `seconds` of real time without it.
	bool runUntil(const std::function<bool()>& done, double seconds) {
		for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
			if (done()) {
				return true;
			}
			step();
			if (script && script->error()) {
				ADD_FAILURE() << *script->error();
				return false;
			}
		}
		return done();
	}

	Tutorial* tutorial() { return world().findObjectOfType<Tutorial>(); }
	GameManager& flow() { return *GameManager::instance; }
	platform::GameObject* find(const char* path) { return platform::findByRootPath(world(), path); }
	bool shown(const char* path) {
		const platform::GameObject* object = find(path);
		return object != nullptr && object->activeInHierarchy();
	}
	platform::Button& okButton() { return *find("Tutorial/Canvas/ButtonOK")->getComponent<platform::Button>(); }
	std::string okText() { return find("Tutorial/Canvas/ButtonOK/Text")->getComponent<platform::Text>()->text(); }
	float timeScale() { return world().time().timeScale(); }
	SurvivorSpawn* tutorialSurvivorPoint() {
		for (const auto& point : SpawnManager::instance->survivorSpawns) {
			if (point && point->worldNumber <= 0) {
				return point.get();
			}
		}
		return nullptr;
	}

	/// One pause: the explanation shows and the game stops; the OK button counts down before it takes a
	/// press; pressing it runs the game on.
	void passPause(const char* explanation) {
		ASSERT_TRUE(runUntil([&] { return shown(explanation); }, 3.0)) << explanation;
		EXPECT_EQ(timeScale(), 0.0f);
		ASSERT_TRUE(shown("Tutorial/Canvas/ButtonOK"));
		EXPECT_FALSE(okButton().interactable()) << "counting down";
		EXPECT_EQ(okText(), "3");
		// A press during the countdown does nothing.
		play("0 tap Tutorial/Canvas/ButtonOK");
		advance(0.2);
		EXPECT_TRUE(shown(explanation));
		EXPECT_EQ(timeScale(), 0.0f);
		ASSERT_TRUE(runUntil([&] { return okButton().interactable(); }, 3.0));
		EXPECT_EQ(okText(), "OK");
		play("0 tap Tutorial/Canvas/ButtonOK");
		advance(0.2);
		EXPECT_FALSE(shown(explanation));
		EXPECT_FALSE(shown("Tutorial/Canvas/ButtonOK"));
		EXPECT_EQ(timeScale(), 1.0f);
	}

	/// Steers the squad toward the nearest zombie while it is beyond the heroes' reach; stands still (and
	/// lets them fire) once it is within.
	void steerTowardNearestZombie() {
		const Vec3 squad = CameraTarget::instance->transform().position();
		Vec3 nearest(0.0f);
		float distance = std::numeric_limits<float>::max();
		for (const auto& zombie : flow().zombies) {
			if (zombie) {
				const Vec3 to = zombie->transform().position() - squad;
				if (glm::length(Vec3(to.x, 0.0f, to.z)) < distance) {
					nearest = Vec3(to.x, 0.0f, to.z);
					distance = glm::length(nearest);
				}
			}
		}
		const Vec3 way = distance > kFiringDistance && distance < std::numeric_limits<float>::max() ? nearest / distance
																									: Vec3(0.0f);
		play("0 axis Horizontal " + std::to_string(way.x) + "\n0 axis Vertical " + std::to_string(way.z));
	}

	/// Projectiles the heroes' guns have made so far.
	static std::size_t projectilesMade() {
		std::size_t made = 0;
		if (const ObjectPooler* pools = ObjectPooler::Instance()) {
			for (const auto& pool : pools->pvpBulletStorage) {
				made += pool.list.size();
			}
		}
		return made;
	}

	std::unique_ptr<platform::UiSystem> ui;
	std::optional<platform::InputScript> script;

private:
	std::string shifted(const std::string& text) {
		const double now = world().time().unscaledTime();
		std::string out;
		std::size_t start = 0;
		while (start < text.size()) {
			const std::size_t end = std::min(text.find('\n', start), text.size());
			const std::string line = text.substr(start, end - start);
			const std::size_t space = line.find(' ');
			out += std::to_string(now + std::stod(line.substr(0, space))) + line.substr(space) + "\n";
			start = end + 1;
		}
		return out;
	}
};

TEST_F(TutorialRunTest, AFirstRunPlaysTheTutorialToItsRewardAndTheNextStartGoesToTheMenu) {
	startGame();
	ASSERT_TRUE(flow().isTutorialNow) << "no GameplayTutorialComplete on a first run";
	ASSERT_NE(tutorial(), nullptr);
	const double goldBefore = DataLoader::playerData->money;

	// -1 -> 0: the squad stands at the tutorial point and the run begins with the first hint.
	ASSERT_TRUE(runUntil([&] { return tutorial()->tutorialStage == 0; }, 10.0));
	EXPECT_EQ(flow().currentGameMode, GameManager::GameModes::GamePlay);
	EXPECT_TRUE(shown("Tutorial/Canvas/FirstMove"));
	const Vec3 tutorialPoint = flow().tutorialStartPoint->position();
	EXPECT_LT(glm::distance(CameraTarget::instance->transform().position(), tutorialPoint), 1.0f);
	EXPECT_FALSE(WavesManager::inGameWavesActive) << "only the tutorial's own wave comes";

	// 0 -> 1: walking north drops the survivor at once and after 7 m brings the fight and its pause.
	play("0 key down W");
	ASSERT_TRUE(runUntil([&] { return tutorial()->grumblerSpawned; }, 2.0));
	EXPECT_FALSE(shown("Tutorial/Canvas/FirstMove"));
	ASSERT_NE(tutorialSurvivorPoint(), nullptr);
	EXPECT_TRUE(tutorialSurvivorPoint()->newSurvivor);
	ASSERT_TRUE(runUntil([&] { return tutorial()->tutorialStage == 1; }, 4.0));
	EXPECT_GT(tutorial()->movedDistance, 7.0f);
	play("0 key up W");
	passPause("Tutorial/Canvas/KillZombies");

	// 1 -> 2: the heroes shoot the wave down; the player walks toward a zombie still out of their reach.
	ASSERT_FALSE(flow().zombies.empty()) << "the tutorial's wave came";
	for (int leg = 0; leg < 60 && tutorial()->tutorialStage == 1; ++leg) {
		steerTowardNearestZombie();
		runUntil([&] { return tutorial()->tutorialStage == 2; }, 0.5);
	}
	play("0 axis Horizontal 0\n0 axis Vertical 0");
	ASSERT_EQ(tutorial()->tutorialStage, 2) << "the heroes cleared the wave";
	EXPECT_GT(projectilesMade(), 0u) << "the kills were the heroes' shots";
	passPause("Tutorial/Canvas/FindSurv");

	// 2 -> 3 -> 4: walking on to the survivor wakes it; the reward, the game over and the key follow.
	ASSERT_NE(tutorialSurvivorPoint(), nullptr);
	const Vec3 survivorAt = tutorialSurvivorPoint()->transform().position();
	for (int leg = 0; leg < 20 && tutorial() != nullptr; ++leg) {
		// The player steers toward the waiting survivor, as its marker shows the way.
		const Vec3 to = survivorAt - CameraTarget::instance->transform().position();
		const Vec3 way = glm::length(to) > 0.01f ? glm::normalize(to) : Vec3(0.0f);
		play("0 axis Horizontal " + std::to_string(way.x) + "\n0 axis Vertical " + std::to_string(way.z));
		runUntil([&] { return tutorial() == nullptr; }, 0.5);
	}
	ASSERT_EQ(tutorial(), nullptr) << "the tutorial ends and removes itself";
	play("0 axis Horizontal 0\n0 axis Vertical 0");
	step();
	EXPECT_EQ(flow().survivors.size(), 2u) << "the rescued survivor joined";
	EXPECT_EQ(DataLoader::Instance()->GetCurrentPlayerLevel(), 2);
	EXPECT_GE(DataLoader::playerData->money, goldBefore + 200.0);
	EXPECT_TRUE(platform::prefs().hasKey(StaticConstants::TutorialCompleted));
	EXPECT_FALSE(flow().isTutorialNow);

	// The next start goes straight to the menu: no tutorial, the squad in its dome, the idle world.
	restartGame();
	EXPECT_FALSE(flow().isTutorialNow);
	ASSERT_TRUE(runUntil([&] { return !flow().survivors.empty(); }, 10.0));
	step(2);
	EXPECT_EQ(tutorial(), nullptr);
	EXPECT_EQ(flow().currentGameMode, GameManager::GameModes::Idle);
	EXPECT_GT(glm::distance(CameraTarget::instance->transform().position(), flow().tutorialStartPoint->position()),
			  10.0f)
		<< "the squad stands at a start point of world 1, not at the tutorial's";
	for (const auto& line : log().lines()) {
		EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
	}
}

} // namespace
