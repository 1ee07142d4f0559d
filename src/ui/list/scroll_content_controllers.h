#pragma once

#include "platform/scene/object.h"

/// The menu's lists. Each field is the object of one list panel (a ScrollPanelBase on it); a list that
/// does not exist yet is left empty.
struct ScrollContentControllers {
	platform::Ref<platform::GameObject> survivorsController;
	platform::Ref<platform::GameObject> achievementsController;
	platform::Ref<platform::GameObject> perkController;
	platform::Ref<platform::GameObject> dailyController;
	platform::Ref<platform::GameObject> wantedListController;
	platform::Ref<platform::GameObject> ratingContoller;
	platform::Ref<platform::GameObject> passiveAbilitiesController;
	platform::Ref<platform::GameObject> leaderboardController;
	platform::Ref<platform::GameObject> bottomScrollController;

	/// Builds every list once, in this order: perks, achievements, hero upgrades, daily bonus, wanted list,
	/// league ladder, passive abilities, bottom tab list. The leaderboard builds its own.
	void CreateAllCells() const;
};
