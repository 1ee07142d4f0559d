#include "battle/flow/game_manager.h"

#include "battle/battle_links.h"
#include "battle/squad/camera_target.h"
#include "battle/world/weather_manager.h"
#include "core/common/link_ref.h"
#include "core/data/data_loader.h"
#include "core/data/static_constants.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/storage/prefs.h"

namespace {

using platform::field;

const platform::RegisterKind<GameManager>
	kGameManager("GameManager",
				 {
					 field("healingFxTemplate", &GameManager::healingFxTemplate),
					 field("takeDamageSurvivorTemplate", &GameManager::takeDamageSurvivorTemplate),
					 field("takeDamageZombieTemplate", &GameManager::takeDamageZombieTemplate),
					 field("zombieBloodTemplate", &GameManager::zombieBloodTemplate),
					 field("takeDamageZombieBossTemplate", &GameManager::takeDamageZombieBossTemplate),
					 field("rareGlowFxTemplate", &GameManager::rareGlowFxTemplate),
					 field("bafFxTemplate", &GameManager::bafFxTemplate),
					 field("flyEndFxTemplate", &GameManager::flyEndFxTemplate),
					 field("critFxTemplate", &GameManager::critFxTemplate),
					 field("zombieTrailTemplate", &GameManager::zombieTrailTemplate),
					 field("protestingZombieFxTemplate", &GameManager::protestingZombieFxTemplate),
					 field("zombieSpawnFxTemplate", &GameManager::zombieSpawnFxTemplate),
					 field("armageddonFxTemplate", &GameManager::armageddonFxTemplate),
					 field("bossDeathFxTemplate", &GameManager::bossDeathFxTemplate),
					 field("heroDeathFxTemplate", &GameManager::heroDeathFxTemplate),
					 field("inGameUpgrade", &GameManager::inGameUpgrade),
					 field("protectDome", &GameManager::protectDome),
					 field("worldNames", &GameManager::worldNames).length("perWorld"),
					 field("isTutorialNow", &GameManager::isTutorialNow),
					 field("floatingTextTemplate", &GameManager::floatingTextTemplate),
					 field("bossKillsForOpenWorld", &GameManager::bossKillsForOpenWorld).length("perWorld"),
				 });

constexpr float kWaitAfterLoadSeconds = 0.5f;
const std::string kWorldScenePrefix = "World";

std::string worldScene(std::int32_t worldNumber) {
	return kWorldScenePrefix + std::to_string(worldNumber);
}

} // namespace

void GameManager::awake() {
	instance = this;
	currentGameMode = GameModes::Idle;
	cameraTarget = world().findObjectOfType<CameraTarget>();
	// The first-run tutorial runs until it has been completed once.
	if (!platform::prefs().hasKey(StaticConstants::TutorialCompleted)) {
		isTutorialNow = true;
	}
}

void GameManager::start() {
	RefreshCurrentWorldNumber();
	m_sceneChange = true;
	loadPlayScene(worldScene(currentWorldNumber), &GameManager::OpenGame);
}

void GameManager::onDestroy() {
	if (instance.get() == this) {
		instance = nullptr;
	}
}

// Scene changes.

bool GameManager::beginSceneChange(std::string_view entry) {
	if (m_sceneChange) {
		platform::logWarning(std::string(entry) + " refused: a scene change is under way");
		return false;
	}
	m_sceneChange = true;
	return true;
}

void GameManager::loadPlayScene(const std::string& sceneName, FollowUp followUp) {
	operation = world().scenes().loadSceneAsync(sceneName);
	startRoutine(waitingStep(followUp));
}

platform::Routine GameManager::waitingStep(FollowUp followUp) {
	// A later load replaces the handle this step watches.
	while (operation && !operation->isDone()) {
		co_await platform::NextFrame{};
	}
	co_await platform::WaitSeconds{kWaitAfterLoadSeconds};
	RefreshStartPoints();
	// The change is over before its follow-up runs, so that the follow-up may begin the next one.
	m_sceneChange = false;
	(this->*followUp)();
	showLoadingOverlay(false);
	if (WeatherManager* weather = WeatherManager::Instance.get()) {
		weather->EnableRandomWeather();
	}
}

void GameManager::showLoadingOverlay(bool show) const {
	if (MenuFlowLink* menu = findLink<MenuFlowLink>()) {
		menu->Loading(show);
	}
}

void GameManager::RefreshStartPoints() {
	startPoints.clear();
	for (StartPoint* point : world().findObjectsOfType<StartPoint>()) {
		startPoints.emplace_back(point);
	}
	for (const auto& point : startPoints) {
		if (point->worldNumber <= 0) {
			tutorialStartPoint = &point->transform();
			break;
		}
	}
}

// Worlds.

std::int32_t GameManager::killedBosses() const {
	if (!DataLoader::playerData) {
		return 0;
	}
	return DataLoader::playerData->GetZombieByType(SaveData::ZombieData::ZombieType::BOSS).totalTimesKilled;
}

bool GameManager::IsWorldOpen(std::int32_t worldNumber) const {
	if (worldNumber < 1 || worldNumber > GetWorldsCount()) {
		return false;
	}
	return killedBosses() >= bossKillsForOpenWorld[static_cast<std::size_t>(worldNumber - 1)];
}

std::int32_t GameManager::storedWorldNumber() const {
	const std::int32_t stored = platform::prefs().hasKey(StaticConstants::currentWorld)
									? platform::prefs().getInt(StaticConstants::currentWorld)
									: 1;
	return IsWorldOpen(stored) ? stored : 1;
}

void GameManager::RefreshCurrentWorldNumber() {
	currentWorldNumber = storedWorldNumber();
}

std::int32_t GameManager::dataWorldNumber() const {
	return currentWorldNumber >= 1 ? currentWorldNumber : storedWorldNumber();
}

std::int32_t GameManager::ChangeWorld(std::int32_t direction) {
	const std::int32_t target = currentWorldNumber + direction;
	if (target < 1 || target > GetWorldsCount()) {
		platform::logWarning("ChangeWorld: there is no world " + std::to_string(target));
		return 0;
	}
	if (!IsWorldOpen(target)) {
		return bossKillsForOpenWorld[static_cast<std::size_t>(target - 1)] - killedBosses();
	}
	if (!beginSceneChange("ChangeWorld")) {
		return 0;
	}
	moveToWorld(target);
	return 0;
}

void GameManager::GoToWorld(std::int32_t index) {
	const std::int32_t target = index + 1;
	if (currentWorldNumber == target) {
		return;
	}
	if (!IsWorldOpen(target)) {
		platform::logWarning("GoToWorld: world " + std::to_string(target) + " is not open");
		return;
	}
	if (!beginSceneChange("GoToWorld")) {
		return;
	}
	moveToWorld(target);
}

void GameManager::moveToWorld(std::int32_t worldNumber) {
	showLoadingOverlay(true);
	// No idle wave may come from the old world's points while the new one loads.
	if (WavesLink* waves = findLink<WavesLink>()) {
		waves->StopIt();
	}
	world().scenes().unloadSceneAsync(worldScene(currentWorldNumber));
	currentWorldNumber = worldNumber;
	if (SurvivorSpawnerLink* spawner = findLink<SurvivorSpawnerLink>()) {
		spawner->Reset();
	}
	if (WavesLink* waves = findLink<WavesLink>()) {
		waves->Reset();
	}
	loadPlayScene(worldScene(worldNumber), &GameManager::Reset);
	platform::prefs().setInt(StaticConstants::currentWorld, worldNumber);
	platform::prefs().save();
}

bool GameManager::IsTutorialCompleted() const {
	const platform::Prefs& prefs = platform::prefs();
	return prefs.hasKey(StaticConstants::TutorialCompleted) &&
		   prefs.hasKey(StaticConstants::AbilityTutorialCompleted) &&
		   prefs.hasKey(StaticConstants::UpgradeTutorialCompleted);
}
