#pragma once

#include <cstdint>
#include <string>

/// One achievement definition, filled at start from the achievement table (one per list entry).
struct Achievements {
	std::int32_t ID = 0;
	/// English texts, localised when shown.
	std::string name;
	std::string description;
	/// The goal.
	std::int32_t count = 0;
	/// Gems.
	std::int32_t reward = 0;
	/// What the progress counts.
	std::int32_t type = 0;
	/// Name of the achievement's picture.
	std::string icon;
};
