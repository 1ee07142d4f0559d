#include "battle/battle_links.h"
#include "battle/units/zombies/zombie_human.h"
#include "battle/waves/wave_context.h"
#include "battle/waves/waves_manager.h"
#include "battle/waves/weighted_index.h"
#include "core/common/link_ref.h"
#include "platform/scene/random.h"

ZombieHuman* WavesManager::ZombieVariants::GetVariant() const {
	if (variants.empty()) {
		return nullptr;
	}
	const int index = platform::random().range(0, static_cast<int>(variants.size()));
	return variants[static_cast<std::size_t>(index)].get();
}

WavesManager::KindFilter WavesManager::KindFilter::Current() {
	KindFilter filter;
	filter.mode = wave_context::mode();
	filter.inGameWavesActive = WavesManager::inGameWavesActive;
	if (const WavesManager* waves = WavesManager::instance.get()) {
		filter.currentWave = waves->currentWave;
	}
	if (const ArenaWavesLink* arena = findLink<ArenaWavesLink>()) {
		filter.arenaLimiter = arena->zombiesLimiterWaveNumber();
	}
	if (const PvpLink* pvp = findLink<PvpLink>()) {
		filter.pvpLimiter = pvp->zombiesLimiterWaveNumber();
	}
	return filter;
}

bool WavesManager::KindFilter::Allows(const ZombieVariants& group) const {
	switch (mode) {
		case GameModes::Idle:
			return group.readyInIdle;
		case GameModes::GamePlay:
			return !inGameWavesActive || currentWave >= group.minWave;
		case GameModes::Arena:
			return arenaLimiter >= group.minWave;
		case GameModes::PVP:
			return pvpLimiter >= group.minWave;
		case GameModes::DailyBoss:
			return true;
	}
	return true;
}

ZombieHuman* WavesManager::ZombieRank::GetZombie(float power) {
	return GetZombie(power, KindFilter::Current());
}

ZombieHuman* WavesManager::ZombieRank::GetZombie(float power, const KindFilter& filter) {
	// A weight list of another length than the groups is a content error (reported at start); here a
	// group without a weight never wins and a weight without a group goes.
	chances.resize(zombies.size(), 0);
	while (!zombies.empty()) {
		const auto index = static_cast<std::size_t>(GetBalanceNum());
		const ZombieVariants& group = zombies[index];
		// The one template drawn decides: a group goes when it is too strong, even if another would fit.
		ZombieHuman* kind = group.GetVariant();
		if (kind != nullptr && filter.Allows(group) && kind->power <= power) {
			return kind;
		}
		zombies.erase(zombies.begin() + static_cast<std::ptrdiff_t>(index));
		chances.erase(chances.begin() + static_cast<std::ptrdiff_t>(index));
	}
	return nullptr;
}

std::int32_t WavesManager::ZombieRank::GetBalanceNum() const {
	return drawWeightedIndex(chances);
}
