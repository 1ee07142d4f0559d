#pragma once

#include "battle/battle_links.h"
#include "core/data/hub_links.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <string>
#include <vector>

class MoneyBoxSpawn;

/// Places the run's money box on a usable money-box point and keeps the state of the daily secret box:
/// whether today's is still due, and the hint the secret panel shows.
class MoneyBoxManager : public platform::Component, public MoneyBoxRunLink, public MoneyBoxLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The manager, set when it wakes.
	static inline platform::Ref<MoneyBoxManager> instance;

	void awake() override;

	// MoneyBoxRunLink.
	/// Places the run's box on a random usable point.
	void StartGame() override;
	/// Removes every money box in the loaded scenes.
	void EndGame() override;

	// MoneyBoxLink.
	/// Does nothing (asked after a secret box is taken and when popups close).
	void TrySpawnBox() override {}

	/// Whether the daily secret box may be taken today: never in the tutorial, never while the clock does
	/// not know the date, and not on the day stamped by the last one taken.
	bool CanSpawnBox() const;
	/// The secret panel's hint and the menu's secret marker, from CanSpawnBox.
	void UpdateSecret();

	/// Every money-box point found at run start.
	std::vector<platform::Ref<MoneyBoxSpawn>> places;
	platform::Ref<platform::GameObject> boxTemplate;
	/// The run's box is worth this many coins.
	double coinsPerBox = 10.0;
	/// The daily secret box was found already taken today.
	bool moneyBoxPicked = false;
	/// Index into places of the point chosen for this run; -1 before any.
	std::int32_t randomPlace = -1;
	/// The hint the secret panel shows.
	std::string currentHelpText;

	static constexpr const char* kNoPlacesLine = "Compatible places for spawn MoneyBox Not Found!";
	static constexpr const char* kAlreadyTodayLine = "You already got MoneyBox today";
};
