#include "battle/units/zombies/protesting_zombie.h"

#include "battle/flow/game_manager.h"
#include "battle/waves/waves_manager.h"
#include "core/common/transform_parent_manager.h"
#include "platform/base/log.h"
#include "platform/render/effect_components.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <optional>

namespace {

using platform::field;

const platform::RegisterKind<ProtestingZombie>
	kProtestingZombie("ProtestingZombie", "ZombieHuman",
					  {
						  field("spawnDistance", &ProtestingZombie::spawnDistance),
						  field("spawnDelay", &ProtestingZombie::spawnDelay),
						  field("waitTime", &ProtestingZombie::waitTime),
						  field("spawnCount", &ProtestingZombie::spawnCount),
					  });

/// Each summon may cost this much power: the first rank's kinds are never too strong.
constexpr float kSummonPower = 99999.0f;
/// Summons stand around the protester within these offsets on x and z, metres.
constexpr float kSummonOffsetMin = -0.5f;
constexpr float kSummonOffsetMax = 0.6f;

platform::Transform* zombiesParent() {
	const TransformParentManager* parents = TransformParentManager::Instance();
	return parents != nullptr ? parents->zombies.get() : nullptr;
}

} // namespace

void ProtestingZombie::PhysicsStep() {
	ZombieHuman::PhysicsStep();
	if (target() == nullptr || !readyToSpawn || targetDistance() > spawnDistance) {
		return;
	}
	readyToSpawn = false;
	invoke("ReadyToSpawn", spawnDelay, [this] { ReadyToSpawn(); });
	startRoutine(rally());
}

void ProtestingZombie::ReadyToSpawn() {
	readyToSpawn = true;
}

platform::Routine ProtestingZombie::rally() {
	if (!protestingZombieFx) {
		const GameManager* flow = GameManager::instance.get();
		if (const platform::GameObject* fx = flow != nullptr ? flow->protestingZombieFxTemplate.get() : nullptr) {
			platform::GameObject& copy =
				world().instantiate(*fx, transform().position(), transform().rotation(), &transform());
			protestingZombieFx = copy.getComponentInChildren<platform::ParticleEffect>(true);
		}
	}
	if (platform::ParticleEffect* fx = protestingZombieFx.get()) {
		fx->play();
	}
	// It stands while it rallies.
	const float speed = defaultSpeed;
	defaultSpeed = 0.0f;
	co_await platform::WaitSeconds{waitTime * 0.5f};

	summonFromFirstRank();
	co_await platform::WaitSeconds{waitTime * 0.5f};
	defaultSpeed = speed;
}

void ProtestingZombie::summonFromFirstRank() {
	// The draws go on one copy of the first rank: a group it turns down stays out for the next summons.
	const WavesManager* waves = WavesManager::instance.get();
	std::optional<WavesManager::ZombieRank> rank;
	if (waves != nullptr && !waves->zombies.empty()) {
		rank = waves->zombies.front();
	}
	std::int32_t raised = 0;
	while (rank && raised < spawnCount) {
		const ZombieHuman* kind = rank->GetZombie(kSummonPower);
		if (kind == nullptr) {
			break;
		}
		summon(kind->gameObject());
		++raised;
	}
	// The first rank may have no kind for the mode or wave: the missing summons are left out.
	if (raised < spawnCount) {
		platform::logWarning("ProtestingZombie: the first zombie rank gave " + std::to_string(raised) + " of " +
							 std::to_string(spawnCount) + " summons");
	}
}

void ProtestingZombie::summon(const platform::GameObject& zombieTemplate) {
	const platform::Vec3 offset{platform::random().range(kSummonOffsetMin, kSummonOffsetMax), 0.0f,
								platform::random().range(kSummonOffsetMin, kSummonOffsetMax)};
	platform::GameObject& zombie =
		world().instantiate(zombieTemplate, transform().position() + offset, transform().rotation(), zombiesParent());
	const GameManager* flow = GameManager::instance.get();
	if (const platform::GameObject* fx = flow != nullptr ? flow->zombieSpawnFxTemplate.get() : nullptr) {
		platform::GameObject& copy =
			world().instantiate(*fx, zombie.transform().position(), zombie.transform().rotation(), &zombie.transform());
		if (auto* effect = copy.getComponentInChildren<platform::ParticleEffect>(true)) {
			effect->play();
		}
	}
}
