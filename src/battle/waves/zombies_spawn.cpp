#include "battle/waves/zombies_spawn.h"

#include "battle/units/zombies/zombie_human.h"
#include "battle/waves/wave_context.h"
#include "battle/waves/waves_manager.h"
#include "battle/waves/weighted_index.h"
#include "platform/base/log.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<ZombiesSpawn> kZombiesSpawn("ZombiesSpawn", "PointOnMap",
														 {platform::field("isIdleSpawn", &ZombiesSpawn::isIdleSpawn)});

/// Each zombie stands this far off the point on x and z (uniform, not symmetric), at height 0.
constexpr float kOffsetMin = -1.0f;
constexpr float kOffsetMax = 2.0f;

} // namespace

void ZombiesSpawn::start() {
	if (isIdleSpawn) {
		return;
	}
	if (WavesManager* waves = WavesManager::instance.get()) {
		waves->zombiesSpawns.emplace_back(this);
	}
}

std::int32_t ZombiesSpawn::GetBalanceNum(const std::vector<std::int32_t>& weights) {
	return drawWeightedIndex(weights);
}

void ZombiesSpawn::Spawn() {
	const WavesManager* waves = WavesManager::instance.get();
	if (waves == nullptr || wave_context::listedZombies() >= waves->maxCountZombies) {
		return;
	}
	spawnInactiveZombies = false;
	startRoutine(SpawnRun(waves->maxCurrentWavePower, false));
}

void ZombiesSpawn::Spawn(float power, bool inactiveZombies) {
	spawnInactiveZombies = inactiveZombies;
	startRoutine(SpawnRun(power, inactiveZombies));
}

platform::Routine ZombiesSpawn::SpawnRun(float budget, bool inactive) {
	// 1. The run's own state: its mode, its copies of the ranks, what it spent and the room it has.
	const WavesManager* waves = WavesManager::instance.get();
	if (waves == nullptr) {
		co_return;
	}
	const auto mode = wave_context::mode();
	std::vector<WavesManager::ZombieRank> ranks = waves->zombies;
	std::vector<std::int32_t> weights = waves->chances;
	weights.resize(ranks.size(), 0);
	const float smooth = waves->spawnSmooth;
	float spent = 0.0f;
	std::int32_t room = waves->maxCountZombies - wave_context::listedZombies();

	// 2.
	while (spent < budget && (room > 0 || inactive)) {
		// 3. A kind within the rest of the budget, from a rank drawn by weight.
		ZombieHuman* kind = nullptr;
		while (!ranks.empty() && kind == nullptr) {
			const auto index = static_cast<std::size_t>(GetBalanceNum(weights));
			kind = ranks[index].GetZombie(budget - spent);
			if (kind == nullptr) {
				ranks.erase(ranks.begin() + static_cast<std::ptrdiff_t>(index));
				weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(index));
			}
		}
		if (kind == nullptr) {
			co_return;
		}
		// 4-5. Beside the point, on the ground, unrotated.
		const platform::Vec3 own = transform().position();
		const platform::Vec3 position(own.x + platform::random().range(kOffsetMin, kOffsetMax), 0.0f,
									  own.z + platform::random().range(kOffsetMin, kOffsetMax));
		platform::GameObject& copy = world().instantiate(kind->gameObject(), position, platform::kIdentityRotation,
														 wave_context::zombiesParent());
		ZombieHuman* zombie = copy.getComponent<ZombieHuman>();
		if (zombie == nullptr || zombie->power <= 0.0f) {
			// Without power the budget would never be spent (a content error reported at start).
			co_return;
		}
		zombie->isActive = !inactive;
		// 6.
		spent += zombie->power;
		--room;
		// 7-8.
		co_await platform::WaitSeconds{smooth};
		if (wave_context::mode() != mode) {
			co_return;
		}
	}
}
