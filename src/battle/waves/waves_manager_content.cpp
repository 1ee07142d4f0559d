/*
 * Loads the boss tables into the waves manager and decides whether its content is fit to run.
 * start() applies the two tables unless ApplyTables has been called already, then adds whatever
 * CheckSettings finds. Problems are gathered as text, each with the path of the faulty entry, so
 * that one start reports them together. If there is at least one, they are logged and the game is
 * asked to quit.
 */
#include "battle/squad/camera_target.h"
#include "battle/units/zombies/boss_zombie.h"
#include "battle/units/zombies/zombie_human.h"
#include "battle/waves/wave_tables.h"
#include "battle/waves/waves_manager.h"
#include "platform/base/log.h"
#include "platform/scene/loop.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/storage/files.h"

#include <algorithm>

namespace {

// Builds one step of a content path: "zombies" with index 2 becomes "zombies[2]".
std::string at(std::string_view list, std::size_t index) {
	return std::string(list) + "[" + std::to_string(index) + "]";
}

// Adds to `problems` and carries on, so one call can report several faults of a rank. Paths grow
// with the nesting, as in "zombies[0]/zombies[1]/variants[2]".
void checkRank(const WavesManager::ZombieRank& rank, const std::string& path, std::vector<std::string>& problems) {
	if (rank.zombies.empty()) {
		problems.push_back(path + ": has no variant group");
	}
	if (rank.chances.size() != rank.zombies.size()) {
		problems.push_back(path + ": " + std::to_string(rank.chances.size()) + " chances for " +
						   std::to_string(rank.zombies.size()) + " variant groups");
	}
	for (std::size_t g = 0; g < rank.zombies.size(); ++g) {
		const auto& group = rank.zombies[g];
		const std::string groupPath = path + "/" + at("zombies", g);
		if (group.variants.empty()) {
			problems.push_back(groupPath + ": has no variant");
		}
		for (std::size_t v = 0; v < group.variants.size(); ++v) {
			const ZombieHuman* kind = group.variants[v].get();
			// A kind without power never uses up a budget.
			if (kind == nullptr || kind->power <= 0.0f) {
				problems.push_back(groupPath + "/" + at("variants", v) + ": " +
								   (kind == nullptr ? "no zombie template" : "the zombie's power is not above 0"));
			}
		}
	}
	// The weighted draw takes a negative weight as 0 without a word, so this is where such a
	// weight shows up.
	if (std::any_of(rank.chances.begin(), rank.chances.end(), [](std::int32_t c) { return c < 0; })) {
		problems.push_back(path + ": a chance is below 0");
	}
}

} // namespace

// Reads and checks both tables before it writes anything, so an error leaves the bosses and start
// points as they were. An empty result means success.
std::optional<TableError> WavesManager::ApplyTables(std::string_view bossInfoText, std::string_view startPointsText) {
	// Set before the reading, so start() does not load the tables again even when this call fails.
	m_tablesApplied = true;
	auto bossRows = readBossInfo(bossInfoText);
	if (!bossRows) {
		return bossRows.error();
	}
	auto startPoints = readStartPointsToGo(startPointsText, bossesByWorld.size());
	if (!startPoints) {
		return startPoints.error();
	}
	// Every row must name a boss of some world; a boss may sit in several worlds' lists.
	for (std::size_t line = 0; line < bossRows.value().size(); ++line) {
		const BossInfoRow& row = bossRows.value()[line];
		bool known = false;
		for (const Bosses& world : bossesByWorld) {
			known = known || std::any_of(world.bosses.begin(), world.bosses.end(), [&row](const Boss& boss) {
						return boss.bossTemplate && boss.bossTemplate->myNameIs == row.name;
					});
		}
		if (!known) {
			return TableError{std::string(kBossInfoTable), static_cast<int>(line) + 1, 1,
							  "no boss of bossesByWorld is named \"" + row.name + "\""};
		}
	}
	// A row is written to every boss entry with its name, in whichever worlds it stands. If two
	// rows share a name, the later one wins.
	for (const BossInfoRow& row : bossRows.value()) {
		for (Bosses& world : bossesByWorld) {
			for (Boss& boss : world.bosses) {
				if (BossZombie* bossTemplate = boss.bossTemplate.get();
					bossTemplate && bossTemplate->myNameIs == row.name) {
					boss.gemsReward = row.gemsReward;
					boss.pointsToGo = row.pointsToGo;
					// Health goes to the template itself, not to the list entry, so worlds that
					// share the template share the value.
					bossTemplate->countHealth = row.health;
				}
			}
		}
	}
	// Entry w holds the lines of world w + 1; the reader was given the number of worlds for this.
	for (std::size_t w = 0; w < bossesByWorld.size(); ++w) {
		bossesByWorld[w].startPointsToGoByLevel = std::move(startPoints).value()[w];
	}
	return std::nullopt;
}

// Changes nothing and only collects. The start points it counts come from ApplyTables, so it must
// run after the tables are in; before that, the lists may be reported as too short.
std::vector<std::string> WavesManager::CheckSettings() const {
	std::vector<std::string> problems;
	if (zombies.empty()) {
		problems.push_back("zombies: has no rank");
	}
	if (chances.size() != zombies.size()) {
		problems.push_back("chances: " + std::to_string(chances.size()) + " for " + std::to_string(zombies.size()) +
						   " ranks");
	}
	for (std::size_t r = 0; r < zombies.size(); ++r) {
		checkRank(zombies[r], at("zombies", r), problems);
	}
	// Begins at index 1, so the entry at index 0 is not tested.
	for (std::size_t level = 1; level < spawnDelayByLevel.size(); ++level) {
		if (spawnDelayByLevel[level] <= 0.0f) {
			problems.push_back(at("spawnDelayByLevel", level) + ": must be above 0 seconds");
		}
	}
	const auto levels = platform::KindRegistry::instance().lengthRule("perLevel");
	for (std::size_t w = 0; w < bossesByWorld.size(); ++w) {
		const Bosses& world = bossesByWorld[w];
		for (std::size_t b = 0; b < world.bosses.size(); ++b) {
			const BossZombie* boss = world.bosses[b].bossTemplate.get();
			if (boss == nullptr || boss->myNameIs.empty()) {
				problems.push_back(at("bossesByWorld", w) + "/" + at("bosses", b) + ": " +
								   (boss == nullptr ? "no boss template" : "the boss has no name (myNameIs)"));
			}
		}
		// The count is compared only when a "perLevel" rule is registered; without one the check
		// is left out.
		if (levels && world.startPointsToGoByLevel.size() != levels->count) {
			problems.push_back(std::string(kStartPointsToGoTable) + ": world " + std::to_string(w + 1) + " has " +
							   std::to_string(world.startPointsToGoByLevel.size()) + " lines, needs " +
							   levels->meaning + " (" + std::to_string(levels->count) + ")");
		}
	}
	return problems;
}

void WavesManager::start() {
	// Placed from a template, the manager cannot name the scene's camera target; it takes the scene's own.
	if (!cameraTarget && CameraTarget::instance) {
		cameraTarget = &CameraTarget::instance->transform();
	}
	std::vector<std::string> problems;
	if (!m_tablesApplied) {
		const auto bossInfo = platform::loadTextAsset(kBossInfoTable);
		const auto startPoints = platform::loadTextAsset(kStartPointsToGoTable);
		if (!bossInfo || !startPoints) {
			problems.push_back("the tables '" + std::string(kBossInfoTable) + "' and '" +
							   std::string(kStartPointsToGoTable) + "' must both be readable");
		} else if (auto error = ApplyTables(*bossInfo, *startPoints)) {
			problems.push_back(error->text());
		}
	}
	// Runs even after a table error, so faults in the settings are reported along with it.
	for (const std::string& problem : CheckSettings()) {
		problems.push_back(problem);
	}
	if (problems.empty()) {
		return;
	}
	// Broken wave content is a content error like a broken table: the game does not run on it.
	for (const std::string& problem : problems) {
		platform::logError("The game cannot start: WavesManager " + problem);
	}
	platform::requestQuit(1);
}
