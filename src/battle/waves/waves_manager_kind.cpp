/*
 * Ties the waves manager and its nested records to the field names used in content. Each
 * RecordFields specialisation describes one record type, and the constant at the end registers the
 * manager itself, whose lists hold those records. The specialisations must stay above that
 * registration, because a template has to be specialised before its first use.
 */
#include "battle/units/zombies/boss_zombie.h"
#include "battle/units/zombies/zombie_human.h"
#include "battle/waves/waves_manager.h"
#include "platform/scenefile/kind_registry.h"

// How content writes the waves manager and its records.

template <> struct platform::RecordFields<WavesManager::ZombieVariants> {
	static std::vector<FieldDecl> fields() {
		using Entry = WavesManager::ZombieVariants;
		return {field("variants", &Entry::variants), field("minWave", &Entry::minWave),
				field("readyInIdle", &Entry::readyInIdle)};
	}
};

template <> struct platform::RecordFields<WavesManager::ZombieRank> {
	// The two lists pair up by index, so group 2 is drawn with chance 2. No length rule is set
	// here; checkRank reports lists of unequal length.
	static std::vector<FieldDecl> fields() {
		using Entry = WavesManager::ZombieRank;
		return {field("zombies", &Entry::zombies), field("chances", &Entry::chances)};
	}
};

template <> struct platform::RecordFields<WavesManager::Boss> {
	static std::vector<FieldDecl> fields() {
		// pointsToGo and gemsReward come from "BossInfoCSV".
		using Entry = WavesManager::Boss;
		return {field("bossTemplate", &Entry::bossTemplate), field("reward", &Entry::reward)};
	}
};

template <> struct platform::RecordFields<WavesManager::Bosses> {
	static std::vector<FieldDecl> fields() {
		// startPointsToGoByLevel comes from "StartPointsToGoByLevelCSV".
		using Entry = WavesManager::Bosses;
		return {field("bosses", &Entry::bosses), field("allBossesReward", &Entry::allBossesReward)};
	}
};

template <> struct platform::RecordFields<WavesManager::SFWNBL> {
	// Wraps a single list so that content can nest one list per level inside an outer list.
	static std::vector<FieldDecl> fields() {
		using Entry = WavesManager::SFWNBL;
		return {field("startFromWaveNumberByLevel", &Entry::startFromWaveNumberByLevel).length("perLevel")};
	}
};

namespace {

using platform::field;

// Registration happens when this constant is constructed at static initialisation. The strings are
// the keys content uses: a member can be renamed freely, but a changed string no longer matches
// existing content. "perLevel" is the same rule name that CheckSettings looks up for the start
// points.
const platform::RegisterKind<WavesManager>
	kWavesManager("WavesManager",
				  {
					  field("zombies", &WavesManager::zombies),
					  field("chances", &WavesManager::chances),
					  field("maxCountZombies", &WavesManager::maxCountZombies),
					  field("spawnDelayByLevel", &WavesManager::spawnDelayByLevel).length("perLevel"),
					  field("firstWavePowerByLevel", &WavesManager::firstWavePowerByLevel).length("perLevel"),
					  field("startFromWaveNumberByWorld", &WavesManager::startFromWaveNumberByWorld).length("perWorld"),
					  field("firstWavePower", &WavesManager::firstWavePower),
					  field("scale1", &WavesManager::scale1),
					  field("scale2", &WavesManager::scale2),
					  field("cameraTarget", &WavesManager::cameraTarget),
					  field("staticSpawnDelay", &WavesManager::staticSpawnDelay),
					  field("bossesByWorld", &WavesManager::bossesByWorld).length("perWorld"),
					  field("bossDelayMultiplier", &WavesManager::bossDelayMultiplier),
					  field("dailyBossSpawnPoint", &WavesManager::dailyBossSpawnPoint),
					  field("spawnSmooth", &WavesManager::spawnSmooth),
					  field("minDistance", &WavesManager::minDistance),
				  });

} // namespace
