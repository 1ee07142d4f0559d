#pragma once

#include "battle/battle_links.h"
#include "battle/flow/game_manager.h"
#include "battle/points/start_point.h"
#include "battle/squad/camera_target.h"
#include "core/common/transform_parent_manager.h"
#include "core/data/static_constants.h"
#include "core/language/language.h"
#include "core/language/language_manager.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/input/input_system.h"
#include "platform/scene/world.h"
#include "platform/scenefile/template_library.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui.h"
#include "support/analytics_recorder.h"
#include "ui/menu/gui.h"
#include "ui/panels/panel_switch.h"
#include "ui/panels/pop_ups_panel.h"
#include "ui/ui_links.h"

#include "../../core/data/hub_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace menu_test {

/// The battle's parts the menu starts and stops, noting each call by its name.
class FakeBattle : public platform::Component,
				   public WavesLink,
				   public SurvivorSpawnerLink,
				   public CoinSpawnerLink,
				   public MoneyBoxRunLink,
				   public StreakLink,
				   public ArenaLink,
				   public ArenaWavesLink {
public:
	void StartIdle() override { note("waves.StartIdle"); }
	void StartGame() override { note("StartGame"); }
	void StopIt() override { note("StopIt"); }
	void Reset() override { note("Reset"); }
	void TrySpawnBoss() override {}
	void SpawnDailyBoss() override { note("waves.SpawnDailyBoss"); }
	void EndGame() override {}
	void IncreaseStreak() override {}
	void ResetStreak() override {}
	void StartArenaGame() override { note("arena.StartArenaGame"); }
	void UpdateAll() override {}
	void SaveArenaRating(std::int32_t) override {}
	std::int32_t GetAddedWinRating() const override { return 0; }
	std::int32_t winRating() const override { return 0; }
	std::int32_t currentArenaWaveNumber() const override { return 1; }
	void setZombiesLimiterWaveNumber(std::int32_t) override {}
	void StartArenaTimer() override { note("arena.StartArenaTimer"); }
	void StopArenaTimer(bool) override {}

	int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
	void note(const std::string& call) { calls.push_back(call); }
	std::vector<std::string> calls;
};

/// The main scene's menu from content (content/templates/ui/MainMenu.json) over the real data hub, the
/// language manager and the game flow, with small play scenes made in code. Input goes through the world's
/// input system, as the player's does.
class MenuTest : public hub_test::HubTest {
protected:
	static constexpr platform::Vec3 kWorldStart{10, 0, 20};

	MenuTest() : ui(world(), world().system<platform::InputSystem>().input()) {
		registerPlayScenes();
		world().system<platform::InputSystem>().addFeeder([this](platform::Input& in) {
			for (const auto& feed : m_feeds) {
				feed(in);
			}
			m_feeds.clear();
		});
	}
	~MenuTest() override { platform::ContentLibrary::instance().clear(); }

	void SetUp() override {
		hub = &startHub();
		// A returning player unless a test says otherwise: every tutorial done.
		for (const auto key : {StaticConstants::TutorialCompleted, StaticConstants::AbilityTutorialCompleted,
							   StaticConstants::UpgradeTutorialCompleted}) {
			platform::prefs().setInt(key, 1);
		}
		testing_support::AnalyticsRecorder::ensureFacade(world());
		addLanguageManager();
		battle = &add<FakeBattle>("Battle");
		platform::GameObject& parents = world().createObject("Parents");
		parents.addComponent<TransformParentManager>().heroes =
			&world().createObject("Heroes", &parents.transform()).transform();
		add<CameraTarget>("CameraTarget");
	}

	/// The flow, then the menu copied from its template; frames until the first world is in place.
	Dazuzi::GUI& startMenu() {
		platform::GameObject& object = world().createObject("GameManager");
		object.setActive(false);
		GameManager& created = object.addComponent<GameManager>();
		created.bossKillsForOpenWorld = bossKills;
		created.worldNames = {"Suburbs", "Highway", "Military Base", "Beach"};
		object.setActive(true);
		flow = &created;
		std::string problem;
		platform::GameObject* menuTemplate = world().system<platform::TemplateLibrary>().load("ui/MainMenu", problem);
		if (menuTemplate == nullptr) {
			ADD_FAILURE() << problem;
			throw std::runtime_error("the menu does not load");
		}
		canvas = &world().instantiate(*menuTemplate);
		canvas->setName("Canvas");
		settle();
		gui = canvas->getComponent<Dazuzi::GUI>();
		EXPECT_NE(gui, nullptr);
		return *gui;
	}

	/// Frames until the flow's scene change is over.
	void settle() {
		for (int i = 0; i < 600 && (flow->sceneChangeInProgress() || !flow->operation || !flow->operation->isDone());
			 ++i) {
			step();
		}
		// And until the loading overlay has faded away.
		for (int i = 0; i < 600 && canvas != nullptr && shown("Canvas/LoadingOverlay"); ++i) {
			step();
		}
		step(5);
	}

	void addLanguageManager() {
		auto list = loadLanguageList();
		ASSERT_TRUE(list) << list.error().text();
		platform::GameObject& object = world().createObject("LanguageManager");
		object.setActive(false);
		object.addComponent<LanguageManager>().languages = std::move(list).value();
		object.setActive(true);
	}

	// Input.
	/// One frame with `feed` writing the frame's input.
	void frameWith(std::function<void(platform::Input&)> feed) {
		m_feeds.push_back(std::move(feed));
		step();
	}
	/// A press and release at the object's centre, as a tap of the input script; false (with the reason
	/// in the failure) when a player could not tap it now.
	bool tap(const std::string& path) {
		std::string problem;
		const auto at = platform::tapPoint(world(), ui, path, problem);
		if (!at) {
			ADD_FAILURE() << "cannot tap " << path << ": " << problem;
			return false;
		}
		frameWith([p = *at](platform::Input& in) {
			in.feedMouseButton(platform::MouseButton::Left, true, p);
			in.feedMouseButton(platform::MouseButton::Left, false, p);
		});
		// A release in the frame of its press is seen one frame later.
		step();
		return true;
	}
	void pressBack() {
		frameWith([](platform::Input& in) { in.feedKey(platform::Key::Escape, true); });
		frameWith([](platform::Input& in) { in.feedKey(platform::Key::Escape, false); });
	}
	/// A drag from `from` to `to` in window pixels over `steps` frames.
	void swipe(platform::Vec2 from, platform::Vec2 to, int steps = 6) {
		frameWith([from](platform::Input& in) { in.feedMouseButton(platform::MouseButton::Left, true, from); });
		for (int i = 1; i <= steps; ++i) {
			const platform::Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
			frameWith([at](platform::Input& in) { in.feedMouseMove(at); });
		}
		frameWith([to](platform::Input& in) { in.feedMouseButton(platform::MouseButton::Left, false, to); });
		step();
	}

	// Looking.
	platform::GameObject* find(const std::string& path) { return platform::findByRootPath(world(), path); }
	bool shown(const std::string& path) {
		const platform::GameObject* object = find(path);
		return object != nullptr && object->activeInHierarchy();
	}
	std::string textOf(const std::string& path) {
		const platform::GameObject* object = find(path);
		const auto* text = object != nullptr ? object->getComponent<platform::Text>() : nullptr;
		return text != nullptr ? text->text() : std::string("<no text>");
	}
	PopUpsPanel& popups() const { return *gui->popUpsPanel.get(); }
	float timeScale() { return world().time().timeScale(); }

	void setBossKills(std::int32_t kills) {
		auto& zombies = *DataLoader::playerData->zombieData;
		zombies[static_cast<std::size_t>(SaveData::ZombieData::ZombieType::BOSS)].totalTimesKilled = kills;
	}

	/// The game always plays through a device; the recording one here.
	platform::HeadlessAudioDevice audio;
	platform::UiSystem ui;
	DataLoader* hub = nullptr;
	FakeBattle* battle = nullptr;
	GameManager* flow = nullptr;
	Dazuzi::GUI* gui = nullptr;
	platform::GameObject* canvas = nullptr;
	std::vector<std::int32_t> bossKills{0, 3, 6, 9};
	testing_support::AnalyticsRecorder analytics;

private:
	static void addStartPoint(platform::World& world, platform::Vec3 at, std::int32_t worldNumber) {
		platform::GameObject& object = world.createObject("Start");
		object.transform().setPosition(at);
		StartPoint& point = object.addComponent<StartPoint>();
		point.worldNumber = worldNumber;
		point.openAtLevel = 1;
	}

	void registerPlayScenes() {
		platform::SceneManager& scenes = world().scenes();
		for (int n = 1; n <= 4; ++n) {
			scenes.registerScene("World" + std::to_string(n), 2 + n, [n](platform::World& w, platform::Scene&) {
				addStartPoint(w, kWorldStart, n);
				addStartPoint(w, kWorldStart, 0);
			});
		}
		for (int n = 1; n <= 5; ++n) {
			scenes.registerScene("Arena" + std::to_string(n), 6 + n,
								 [](platform::World& w, platform::Scene&) { addStartPoint(w, kWorldStart, 1); });
		}
		scenes.registerScene("PVPtestArena", 12, [](platform::World&, platform::Scene&) {});
	}

	std::vector<std::function<void(platform::Input&)>> m_feeds;
};

} // namespace menu_test
