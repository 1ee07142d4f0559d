/*
 * Places sleeping survivors on the map's survivor points and drops parachuted ones above the
 * squad. StartGame lays out the number listed for the current world and player level and starts a
 * timer that adds one more every dropDelay seconds until StopIt. Kinds are drawn by weight among
 * the opened heroes. Each sleeper placed raises the game manager's newSurvivorsLeft, which
 * NewSurvivor lowers on waking. The lists survivors and chances are parallel: the same index names
 * a template and its weight.
 */
#include "battle/survivors/spawn_manager.h"

#include "battle/flow/game_manager.h"
#include "battle/squad/camera_target.h"
#include "battle/survivors/new_survivor.h"
#include "battle/survivors/parashute.h"
#include "battle/survivors/survivor_spawn.h"
#include "core/data/data_loader.h"
#include "platform/base/log.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <numeric>

void SpawnManager::awake() {
	instance = this;
}

void SpawnManager::StartGame() {
	const GameManager* flow = GameManager::instance.get();
	// The tutorial drops its one survivor itself and ends only once no survivor waits anywhere.
	if (flow != nullptr && flow->isTutorialNow) {
		return;
	}
	// A delay of 0 or less turns timed drops off. Cancelling first keeps a repeated start from
	// leaving two timers running.
	if (dropDelay > 0.0f) {
		cancelInvoke(kDropCageCall);
		invoke(kDropCageCall, dropDelay, [this] { DropCage(); });
	}
	const DataLoader* hub = DataLoader::Instance();
	if (flow == nullptr || hub == nullptr) {
		return;
	}
	// World numbers count from 1 and the table from 0, so world 3 reads row 2. A world outside the
	// table gets no starting survivors, and no error is logged.
	const std::int64_t world = static_cast<std::int64_t>(flow->currentWorldNumber) - 1;
	if (world < 0 || world >= static_cast<std::int64_t>(countRecumbentSurvivorsByLevel.size())) {
		return;
	}
	const std::vector<std::int32_t>& byLevel = countRecumbentSurvivorsByLevel[static_cast<std::size_t>(world)].values;
	const std::int32_t level = hub->GetCurrentPlayerLevel();
	// Unlike the world, the level is the index as it stands: level 1 reads entry 1, and entry 0 is
	// for level 0.
	if (level < 0 || static_cast<std::size_t>(level) >= byLevel.size()) {
		platform::logError("countRecumbentSurvivorsByLevel has no entry for world " +
						   std::to_string(flow->currentWorldNumber) + " at level " + std::to_string(level));
		return;
	}
	for (std::int32_t i = 0; i < byLevel[static_cast<std::size_t>(level)]; ++i) {
		// Candidates are gathered anew for each survivor; a call that finds none logs an error and
		// places nothing.
		OneMoreDrop();
	}
}

void SpawnManager::StopIt() {
	cancelInvoke(kDropCageCall);
}

void SpawnManager::DropCage() {
	OneMoreDrop();
	// Books the next drop itself, whether or not this one found a place, so the chain runs until
	// StopIt cancels the pending call.
	invoke(kDropCageCall, dropDelay, [this] { DropCage(); });
}

// Picks evenly among the ready points farther than minDistance from the squad's centre; a point at
// exactly that distance is left out.
void SpawnManager::OneMoreDrop() {
	const platform::Vec3 centre = squadCentre();
	std::vector<SurvivorSpawn*> candidates;
	for (const auto& entry : survivorSpawns) {
		SurvivorSpawn* point = entry.get();
		if (point != nullptr && point->isReady() &&
			glm::distance(point->transform().position(), centre) > minDistance) {
			candidates.push_back(point);
		}
	}
	if (candidates.empty()) {
		platform::logError(kNoPlacesLine);
		return;
	}
	// The draw's upper end has to be exclusive: three candidates need 0, 1 or 2.
	spawnOn(*candidates[static_cast<std::size_t>(platform::random().range(0, static_cast<int>(candidates.size())))]);
}

// Uses the first point with a world number of 0 or less, without checking readiness or distance as
// OneMoreDrop does.
void SpawnManager::TutorialDrop() {
	for (const auto& entry : survivorSpawns) {
		if (SurvivorSpawn* point = entry.get(); point != nullptr && point->worldNumber <= 0) {
			spawnOn(*point);
			return;
		}
	}
	platform::logError(std::string(kNoPlacesLine) + " (no survivor point in the tutorial area)");
}

// Returns false, with nothing created, when there is no template or no kind can be drawn. Unlike a
// placed sleeper, a parachute does not raise newSurvivorsLeft here.
bool SpawnManager::OneMoreParashute() {
	const platform::GameObject* parachute = parashuteTemplate.get();
	const std::optional<HeroType> kind = GetRandomSurvivorType();
	if (parachute == nullptr || !kind) {
		return false;
	}
	const platform::Vec3 centre = squadCentre();
	const platform::Vec3 start(centre.x, parashuteStartHeight, centre.z);
	// Its kind is in place before it starts (next frame) and makes the hero.
	platform::GameObject& dropped = world().instantiate(*parachute, start, platform::kIdentityRotation);
	if (Parashute* chute = dropped.getComponent<Parashute>()) {
		chute->heroType = *kind;
	}
	return true;
}

// Draws by weight over the whole list, opened or not. A result of 0 can also mean that no weight
// is positive.
std::int32_t SpawnManager::GetNumRandSurv() const {
	return static_cast<std::int32_t>(drawIndex([](std::size_t) { return true; }).value_or(0));
}

const platform::GameObject* SpawnManager::GetNewSurvivor() const {
	const std::optional<std::size_t> entry = drawOpenedEntry();
	return entry ? survivors[*entry].get() : nullptr;
}

std::optional<SpawnManager::HeroType> SpawnManager::GetRandomSurvivorType() const {
	const std::optional<std::size_t> entry = drawOpenedEntry();
	return entry ? kindOf(*entry) : std::nullopt;
}

std::optional<std::size_t> SpawnManager::drawOpenedEntry() const {
	const DataLoader* hub = DataLoader::Instance();
	// Drawing among the opened kinds only gives what redrawing until an opened kind comes up would, and
	// ends when none can come up.
	const std::optional<std::size_t> entry = drawIndex([&](std::size_t i) {
		// An entry without a template or without a NewSurvivor on it is not eligible, and with no
		// data loader none is.
		const std::optional<HeroType> kind = kindOf(i);
		return kind && hub != nullptr && hub->IsHeroOpened(*kind);
	});
	if (!entry) {
		platform::logError("No opened hero kind has a positive weight among the new survivors; nothing is dropped");
	}
	return entry;
}

// Weighted draw in two passes: the first sums the eligible weights, the second returns the entry
// whose running sum first exceeds the roll. With weights 5, 3, 2 and the middle entry not eligible
// the total is 7; rolls 0 to 4 give entry 0, rolls 5 and 6 entry 2. The filter must answer the
// same in both passes.
std::optional<std::size_t> SpawnManager::drawIndex(const std::function<bool(std::size_t)>& eligible) const {
	// Cut to the shorter list, so a template without a weight, or a weight without a template, is
	// not drawn.
	const std::size_t count = std::min(survivors.size(), chances.size());
	std::int64_t total = 0;
	for (std::size_t i = 0; i < count; ++i) {
		if (chances[i] > 0 && eligible(i)) {
			total += chances[i];
		}
	}
	// With nothing eligible there is no range to roll in; callers get an empty result instead.
	if (total <= 0) {
		return std::nullopt;
	}
	const auto roll = static_cast<std::int64_t>(platform::random().range(0, static_cast<int>(total)));
	std::int64_t running = 0;
	for (std::size_t i = 0; i < count; ++i) {
		if (chances[i] > 0 && eligible(i)) {
			running += chances[i];
			if (running > roll) {
				return i;
			}
		}
	}
	return std::nullopt;
}

// Reads the kind from the template's own NewSurvivor, so no separate list of kinds has to be kept
// in step.
std::optional<SpawnManager::HeroType> SpawnManager::kindOf(std::size_t entry) const {
	const platform::GameObject* sleeper = entry < survivors.size() ? survivors[entry].get() : nullptr;
	const NewSurvivor* kind = sleeper != nullptr ? sleeper->getComponent<NewSurvivor>() : nullptr;
	return kind != nullptr ? std::optional<HeroType>(kind->heroType) : std::nullopt;
}

// The assigned target comes first, then the shared CameraTarget; with neither, distances are
// measured from the world origin.
platform::Vec3 SpawnManager::squadCentre() const {
	if (const platform::Transform* target = cameraTarget.get()) {
		return target->position();
	}
	const CameraTarget* shared = CameraTarget::instance.get();
	return shared != nullptr ? shared->transform().position() : platform::Vec3(0.0f);
}

bool SpawnManager::spawnOn(SurvivorSpawn& point) {
	const platform::GameObject* sleeper = GetNewSurvivor();
	if (sleeper == nullptr) {
		return false;
	}
	point.Spawn(*sleeper);
	// Counted only after a sleeper was drawn and handed to the point, so a failed draw does not
	// leave the count waiting for a survivor that nobody can wake.
	if (GameManager* flow = GameManager::instance.get()) {
		flow->newSurvivorsLeft += 1;
	}
	return true;
}

// Has to stand before the registration below, which uses it to describe the rows of
// countRecumbentSurvivorsByLevel.
template <> struct platform::RecordFields<SpawnManager::CRSB> {
	static std::vector<FieldDecl> fields() { return {field("values", &SpawnManager::CRSB::values).length("perLevel")}; }
};

namespace {

const platform::RegisterKind<SpawnManager> kSpawnManager(
	"SpawnManager",
	{platform::field("countRecumbentSurvivorsByLevel", &SpawnManager::countRecumbentSurvivorsByLevel)
		 .length("perWorld"),
	 platform::field("dropDelay", &SpawnManager::dropDelay), platform::field("survivors", &SpawnManager::survivors),
	 platform::field("chances", &SpawnManager::chances),
	 platform::field("parashuteTemplate", &SpawnManager::parashuteTemplate),
	 platform::field("cameraTarget", &SpawnManager::cameraTarget),
	 platform::field("parashuteStartHeight", &SpawnManager::parashuteStartHeight),
	 platform::field("minDistance", &SpawnManager::minDistance)});

} // namespace
