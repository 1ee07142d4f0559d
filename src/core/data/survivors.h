#pragma once

#include "core/data/game_kinds.h"

#include <cstdint>
#include <string>
#include <vector>

/// How a hero kind opens: at a player level, or a number of days after the first entry.
enum class HeroOpenType : std::int32_t { Level = 0, Day = 1 };

/// One hero definition of the data hub, one per hero kind, in kind order.
struct Survivors {
	/// One hero level: entry n of `levels` describes level n + 1.
	struct SurvivorLevels {
		float damage = 0.0f;
		/// Gold for the step from the previous level to this one.
		std::int32_t cost = 0;
		/// Ten times the power the menus show.
		float power = 0.0f;
		float hp = 0.0f;
	};

	// Texts are language keys, held by their key names until they are bound to the key list.
	std::string name;
	std::string fullname;
	HeroKind heroType = HeroKind::AUTOMATIC;
	/// Name of the hero's picture.
	std::string icon;
	HeroOpenType heroOpenType = HeroOpenType::Level;
	std::int32_t requiredLevelToOpen = 1;
	std::int32_t daysToOpen = 0;
	std::string heroStory;
	std::string shortDescriptionKey;
	/// Filled from the level tables at start.
	std::vector<SurvivorLevels> levels;
	/// Name of the hero's template object.
	std::string survivorTemplate;
};
