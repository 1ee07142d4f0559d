#pragma once

#include "battle/battle_links.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <vector>

class MoneyCoinSpawn;

/// Scatters the coins of a story run over the usable coin points of the current world and fixes what
/// one coin is worth for the run.
class MoneyCoinManager : public platform::Component, public CoinSpawnerLink {
public:
	/// Coins per player level, for one world.
	struct CCBL {
		/// Indexed by player level.
		std::vector<std::int32_t> values;
	};

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The manager, set when it wakes.
	static inline platform::Ref<MoneyCoinManager> instance;

	void awake() override;

	// CoinSpawnerLink.
	/// Places the run's coins and fixes their value.
	void StartGame() override;
	/// Removes every coin.
	void EndGame() override;

	/// coinMoney = 1.35^(level - 1) x coinMultyplier x (1 + gold bonus), in single precision, rounded to
	/// the nearest whole number (halves to even).
	void UpdateCoinMoney();

	/// Every coin point of the loaded scenes, collected at run start.
	std::vector<platform::Ref<MoneyCoinSpawn>> places;
	/// Per world (index world - 1).
	std::vector<CCBL> countCoinsByLevel;
	platform::Ref<platform::GameObject> coinTemplate;
	/// Base value of a coin.
	std::int32_t coinMultyplier = 30;
	/// Growth of a coin's value per player level.
	float coinLevelGrowth = 1.35f;
	/// A coin taken pays coinMoney x (1 + gold bonus) x this.
	double pickUpFactor = 1.5;
	/// What one coin is worth in this run.
	double coinMoney = 0.0;

	static constexpr const char* kNoPlacesLine = "Compatible places for spawn MoneyCoins Not Found!";

private:
	/// The number of coins for this world and level; 0 (with an error line) when the table has none.
	std::int32_t coinCount() const;
};
