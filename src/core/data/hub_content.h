#pragma once

#include "core/data/game_kinds.h"
#include "core/data/survivors.h"
#include "core/data/table_result.h"

#include <string>
#include <string_view>
#include <vector>

/// One zombie template of the data hub's list, in the order of the zombie table's lines.
struct ZombieTemplateEntry {
	std::string name;
	ZombieKind zombieType = ZombieKind::NORMAL;
	/// "Small", "Middle" or "Big".
	std::string size;
};

/// The lists the data hub carries as content (besides its text tables).
struct HubContent {
	/// One hero definition per hero kind, in kind order; `levels` still empty.
	std::vector<Survivors> survivors;
	/// One entry per achievement; the achievement table fills one record per entry.
	std::vector<std::string> achievementIcons;
	/// The zombie templates that the zombie table fills, line n for entry n.
	std::vector<ZombieTemplateEntry> zombiesTemplates;
};

inline constexpr std::string_view kHubContentFile = "data/data_hub.json";

/// Parses the hub's content file. Every hero kind must have exactly one definition, in kind order.
TableResult<HubContent> readHubContent(std::string_view jsonText);

/// readHubContent of content/data/data_hub.json.
TableResult<HubContent> loadHubContent();
