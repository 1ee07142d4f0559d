/*
 * Keeps the lists of heroes and zombies and spawns the squad. Units enter through the Add methods
 * and leave through the Decrease methods, which also draw the consequences: points and streak for
 * a zombie, the end of the run for the last hero. Bulk removal edits the lists directly and so
 * triggers none of that. The lists hold references that turn empty when a unit is gone, so loops
 * test each entry. m_survivorListChanges rises whenever the hero list may have changed.
 */
#include "battle/battle_links.h"
#include "battle/flow/game_manager.h"
#include "battle/squad/camera_target.h"
#include "battle/units/survivor_human.h"
#include "battle/units/zombies/zombie_human.h"
#include "core/common/link_ref.h"
#include "core/common/transform_parent_manager.h"
#include "core/data/data_loader.h"
#include "platform/base/log.h"
#include "platform/render/effect_components.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/template_library.h"

#include <algorithm>

namespace {

using GameModes = GameManager::GameModes;

constexpr std::string_view kZombieBossTag = "ZombieBoss";
/// Kill-all damage beyond a zombie's maximum health.
constexpr float kKillAllExtraDamage = 10.0f;
/// Heroes stand within this much of the start point on each axis.
constexpr float kSquadScatter = 0.5f;
/// Hero templates live under templates/<this><Survivors.survivorTemplate>.
constexpr std::string_view kHeroTemplateFolder = "heroes/";

/// Adds `unit` unless it is listed; drops entries whose units are gone.
template <class T> void addOnce(std::vector<platform::Ref<T>>& list, T& unit) {
	std::erase_if(list, [](const platform::Ref<T>& entry) { return !entry; });
	if (std::none_of(list.begin(), list.end(),
					 [&unit](const platform::Ref<T>& entry) { return entry.get() == &unit; })) {
		list.emplace_back(&unit);
	}
}

/// Removes `unit`; false when it was not listed. Entries whose units are gone are dropped too.
template <class T> bool removeListed(std::vector<platform::Ref<T>>& list, T& unit) {
	const auto before =
		std::find_if(list.begin(), list.end(), [&unit](const platform::Ref<T>& entry) { return entry.get() == &unit; });
	// Read before the erase below, which invalidates the iterator.
	const bool listed = before != list.end();
	std::erase_if(list, [&unit](const platform::Ref<T>& entry) { return !entry || entry.get() == &unit; });
	return listed;
}

platform::Transform* heroesParent() {
	const TransformParentManager* parents = TransformParentManager::Instance();
	return parents != nullptr ? parents->heroes.get() : nullptr;
}

} // namespace

void GameManager::AddSurvivor(SurvivorHuman& survivor) {
	// Counts calls rather than real changes: adding a hero already listed raises it too.
	++m_survivorListChanges;
	addOnce(survivors, survivor);
}

void GameManager::AddZombie(ZombieHuman& zombie) {
	addOnce(zombies, zombie);
}

// Credits a zombie's death once: a second call for the same zombie finds it unlisted and returns.
// Outside the normal game and the daily boss just the list shrinks.
void GameManager::DecreaseZombie(ZombieHuman& zombie) {
	// removeListed stands first so that the list is updated in the tutorial as well, where nothing
	// is credited.
	if (!removeListed(zombies, zombie) || isTutorialNow) {
		return;
	}
	if (currentGameMode == GameModes::DailyBoss) {
		// The fight is won when no zombie is listed any more, not when one particular zombie dies.
		if (zombies.empty()) {
			DailyBossComplete();
		}
		return;
	}
	if (currentGameMode != GameModes::GamePlay) {
		return;
	}
	// Raised before the waves and the menu are called, so whatever they read from Points includes
	// this kill: with 40 points and power 5 they find 45.
	Points += zombie.power;
	// A boss is credited by its own death step.
	if (zombie.zombieType != SaveData::ZombieData::ZombieType::BOSS) {
		if (DataLoader* hub = DataLoader::Instance()) {
			hub->SaveDeadZombie(zombie.zombieType, zombie.power);
		}
	}
	if (StreakLink* streak = findLink<StreakLink>()) {
		streak->IncreaseStreak();
	}
	if (WavesLink* waves = findLink<WavesLink>()) {
		waves->TrySpawnBoss();
	}
	if (MenuFlowLink* menu = findLink<MenuFlowLink>()) {
		menu->RefreshProgressToBoss();
	}
}

void GameManager::DecreaseSurvivor(SurvivorHuman& survivor) {
	++m_survivorListChanges;
	if (!removeListed(survivors, survivor)) {
		return;
	}
	// While a ParachuteLink exists, an empty squad does not end the run. In the idle world
	// GameOver refuses by itself, as no run is active.
	if (survivors.empty() && findLink<ParachuteLink>() == nullptr) {
		GameOver();
	}
}

void GameManager::KillAll() {
	// Each death leaves the list on the way, so the kills go over a copy.
	const std::vector<platform::Ref<ZombieHuman>> listed = zombies;
	for (const auto& entry : listed) {
		ZombieHuman* zombie = entry.get();
		if (zombie == nullptr || zombie->isBeingDestroyed() || zombie->gameObject().compareTag(kZombieBossTag)) {
			continue;
		}
		// More than a zombie can have left: one with a maximum of 50 takes 60, whatever its
		// present health.
		zombie->TakeDamage(zombie->maxCountHealth + kKillAllExtraDamage, false);
	}
	// The effect is made on first use and replayed later; if its object has been destroyed, the
	// reference is empty and a new one is made.
	if (!killAllFx) {
		if (const platform::GameObject* fxTemplate = armageddonFxTemplate.get()) {
			platform::GameObject& fx = world().instantiate(*fxTemplate, fxTemplate->transform().position(),
														   fxTemplate->transform().rotation());
			killAllFx = fx.getComponentInChildren<platform::ParticleEffect>();
		}
	}
	if (platform::ParticleEffect* fx = killAllFx.get()) {
		const platform::Vec3 centre = cameraTarget ? cameraTarget->transform().position() : fx->transform().position();
		platform::Transform& root = fx->transform().root();
		// Moves the effect over the camera target but keeps its own height: target (3, 0, 7) and
		// root height 2 give (3, 2, 7).
		root.setPosition({centre.x, root.position().y, centre.z});
		fx->play();
	}
}

void GameManager::DeleteAllInactiveZombies() {
	// A copy, because removeListed erases from zombies during the loop. Going past DecreaseZombie
	// means that these removals earn no points and complete no boss fight.
	const std::vector<platform::Ref<ZombieHuman>> listed = zombies;
	for (const auto& entry : listed) {
		if (ZombieHuman* zombie = entry.get(); zombie != nullptr && !zombie->isActive) {
			platform::destroy(zombie->gameObject());
			removeListed(zombies, *zombie);
		}
	}
}

// Clears the lists without the Decrease methods, so an emptied squad does not count as a defeat. A
// destroyed unit that still reports itself afterwards is unlisted and earns or ends nothing.
void GameManager::destroyListedUnits() {
	for (const auto& entry : survivors) {
		if (SurvivorHuman* survivor = entry.get()) {
			platform::destroy(survivor->gameObject());
		}
	}
	survivors.clear();
	++m_survivorListChanges;
	for (const auto& entry : zombies) {
		if (ZombieHuman* zombie = entry.get()) {
			platform::destroy(zombie->gameObject());
		}
	}
	zombies.clear();
}

void GameManager::EnableCameraTarget(platform::Vec3 position) {
	if (CameraTarget* target = cameraTarget.get()) {
		// Placed before it is enabled, so the target does not start from its old position.
		target->transform().setPosition(position);
		target->setEnabled(true);
	}
}

// Picks a start point, sets the dome, creates the heroes and turns the camera target on. It does
// not remove an earlier squad; Reset and leaveWorldFor do that beforehand.
void GameManager::SpawnStartSquad() {
	// 1. Where.
	platform::Vec3 position{0.0f};
	bool placed = false;
	if (isTutorialNow) {
		if (const platform::Transform* tutorial = tutorialStartPoint.get()) {
			position = tutorial->position();
			placed = true;
		} else {
			platform::logError("SpawnStartSquad: the tutorial has no start point of world 0; using the world's own");
		}
	}
	if (!placed) {
		const std::int32_t level = DataLoader::Instance() ? DataLoader::Instance()->GetCurrentPlayerLevel() : 1;
		std::vector<StartPoint*> candidates;
		for (const auto& entry : startPoints) {
			StartPoint* point = entry.get();
			// The arena takes any start point. Elsewhere both level and world must fit: at level 4
			// in world 2, a point of world 2 open at level 3 qualifies, one open at level 5 does
			// not.
			if (point != nullptr && (currentGameMode == GameModes::Arena ||
									 (level >= point->openAtLevel && point->worldNumber == currentWorldNumber))) {
				candidates.push_back(point);
			}
		}
		if (candidates.empty()) {
			// The squad still spawns, at the origin, and startPoint keeps its previous value.
			platform::logError("Compatible places for SpawnStartSquad Not Found!");
		} else {
			StartPoint* chosen =
				candidates[static_cast<std::size_t>(platform::random().range(0, static_cast<int>(candidates.size())))];
			startPoint = chosen;
			position = chosen->transform().position();
		}
	}

	// 2. The dome covers the squad in the menu, never in the tutorial.
	if (platform::Transform* dome = protectDome.get()) {
		if (!isTutorialNow) {
			dome->setPosition(position);
		}
		dome->gameObject().setActive(!isTutorialNow);
	}

	// 3. One hero per opened hero kind; the hub counts them as lost at the end of the run.
	if (DataLoader* hub = DataLoader::Instance()) {
		hub->startSquad.assign(static_cast<std::size_t>(kHeroKindCount), 0);
		for (std::size_t i = 0; i < hub->survivors.size(); ++i) {
			const HeroKind kind = hub->survivors[i].heroType;
			if (!hub->IsHeroOpened(kind)) {
				continue;
			}
			const auto name = hub->GetSurvivorTemplate(kind);
			const platform::GameObject* heroTemplate =
				name ? platform::loadTemplate(std::string(kHeroTemplateFolder) + *name) : nullptr;
			// A hero kind without a template is left out and not counted in startSquad.
			if (heroTemplate == nullptr) {
				continue;
			}
			// Spreads the heroes so that they do not all stand on one spot: a start point at x =
			// 10 gives 9.5 to 10.5.
			const float dx = platform::random().range(-kSquadScatter, kSquadScatter);
			const float dz = platform::random().range(-kSquadScatter, kSquadScatter);
			world().instantiate(*heroTemplate, position + platform::Vec3(dx, 0.0f, dz), platform::kIdentityRotation,
								heroesParent());
			if (i < hub->startSquad.size()) {
				hub->startSquad[i] += 1;
			}
		}
	}

	// 4-5. The camera follows the squad; the menu's idle waves start.
	EnableCameraTarget(position);
	// The arena calls this with its own mode set and gets no idle waves.
	if (!isTutorialNow && currentGameMode == GameModes::Idle) {
		if (WavesLink* waves = findLink<WavesLink>()) {
			waves->StartIdle();
		}
	}
}

// Replaces the whole squad with one hero, who appears where the first hero stood, else at the
// camera target, else at the origin.
void GameManager::SpawnSurvivor(const platform::GameObject& heroTemplate) {
	platform::Transform* parent = heroesParent();
	platform::Vec3 position{0.0f};
	if (parent != nullptr && parent->childCount() > 0) {
		position = parent->child(0).position();
	} else if (cameraTarget) {
		position = cameraTarget->transform().position();
	}
	// Emptied directly, since removing the heroes one by one through DecreaseSurvivor would end
	// the run at the last.
	survivors.clear();
	++m_survivorListChanges;
	platform::GameObject& hero = world().instantiate(heroTemplate, position, platform::kIdentityRotation, parent);
	if (auto* survivor = hero.getComponent<SurvivorHuman>()) {
		// If the hero has already listed itself, addOnce keeps it from appearing twice.
		AddSurvivor(*survivor);
	}
	if (parent == nullptr) {
		return;
	}
	// The new hero is the last child and is spared: of 4 children, 0 to 2 go. The walk by index
	// counts on destroyed objects staying children until the loop is over.
	for (std::size_t i = 0; i + 1 < parent->childCount(); ++i) {
		platform::destroy(parent->child(i).gameObject());
	}
}
